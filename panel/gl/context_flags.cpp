/*
 * Lays out as constant data how each flag of a context request is asked for and read back. The
 * request step walks the rows to build its attribute list, and the report walks them for its
 * words. A row's index is also its bit in the step's 32-bit left-out mask, so 32 rows is the
 * limit. The two Robust rows must stay adjacent, since the report compares a row's field with the
 * row above.
 */
#include "panel/gl/context_flags.h"
#include <GL/glext.h>
#include <GL/wglext.h>

namespace {

using R = TOpenGLContextRequest;
constexpr char kWithout[] = "the context is without it";

// Mesa takes robust access and the reset strategy without listing WGL_ARB_create_context_robustness:
// those rows need no listed extension, and the read-back says what was given.
constexpr TContextFlag kRows[] = {
    {&R::Debug, "debug", WGL_CONTEXT_DEBUG_BIT_ARB, 0, 0, nullptr, GL_CONTEXT_FLAG_DEBUG_BIT, 0, 0, "debug", kWithout},
    {&R::ForwardCompatible, "forward-compatible", WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB, 0, 0, nullptr,
     GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, 0, 0, "forward-compatible", kWithout},
    {&R::Robust, "robust", WGL_CONTEXT_ROBUST_ACCESS_BIT_ARB, 0, 0, nullptr, GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT, 0, 0,
     "robust access", kWithout},
    {&R::Robust, "(lost on reset)", 0, WGL_CONTEXT_RESET_NOTIFICATION_STRATEGY_ARB, WGL_LOSE_CONTEXT_ON_RESET_ARB,
     nullptr, 0, GL_RESET_NOTIFICATION_STRATEGY, GL_LOSE_CONTEXT_ON_RESET, "lost context on reset",
     "the driver gives no reset notification"},
    {&R::NoError, "no-error", 0, WGL_CONTEXT_OPENGL_NO_ERROR_ARB, 1, "WGL_ARB_create_context_no_error",
     GL_CONTEXT_FLAG_NO_ERROR_BIT, 0, 0, "no-error", kWithout},
    {&R::NoFlushOnRelease, "no flush on release", 0, WGL_CONTEXT_RELEASE_BEHAVIOR_ARB,
     WGL_CONTEXT_RELEASE_BEHAVIOR_NONE_ARB, "WGL_ARB_context_flush_control", 0, GL_CONTEXT_RELEASE_BEHAVIOR, GL_NONE,
     "no flush on release", kWithout},
};

} // namespace

// The header's extern declaration gives this const external linkage; the span views kRows, which
// lives as long as the program.
const std::span<const TContextFlag> kContextFlags{kRows};
