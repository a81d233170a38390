// The pair the panel's own wglMakeCurrent calls last made current on the calling thread. A paint
// trusts it instead of asking the system each time; a context made current by anyone else (a host
// calling wglMakeCurrent itself) is seen only by MakeCurrent(), which asks.
#pragma once
#include <windows.h>

// wglMakeCurrent, remembered for the calling thread (nothing is current after a failure).
bool MakeCurrentOnThread(HDC dc, HGLRC rc);
// After a check that the system has `rc` current on `dc`.
void RememberCurrent(HDC dc, HGLRC rc);
// Whether the panel's own last call on this thread made `rc` current on `dc`.
bool MadeCurrentOnThread(HDC dc, HGLRC rc);
// `rc` is being deleted: a later context with its handle value is another.
void ForgetContext(HGLRC rc);
