/*
 * Wraps wglMakeCurrent and records its outcome in one pair per thread, which the checks compare
 * without a system call.
 */
#include "panel/gl/current_context.h"

namespace {

struct TCurrentPair {
    HDC DC = nullptr;
    HGLRC RC = nullptr;
};
thread_local TCurrentPair t_current;

} // namespace

bool MakeCurrentOnThread(HDC dc, HGLRC rc) {
    const bool made = wglMakeCurrent(dc, rc) != FALSE;
    // A failed call leaves no context current on the thread.
    t_current = made ? TCurrentPair{dc, rc} : TCurrentPair{};
    return made;
}

void RememberCurrent(HDC dc, HGLRC rc) { t_current = {dc, rc}; }

// Without the test of `rc`, two null handles would match the empty pair and count as current.
bool MadeCurrentOnThread(HDC dc, HGLRC rc) { return rc && t_current.RC == rc && t_current.DC == dc; }

void ForgetContext(HGLRC rc) {
    if (rc && t_current.RC == rc) t_current = {};
}
