/*
 * Hands arguments and results through unchanged, so whatever a patched import entry returns
 * reaches the test as it is.
 */
#include "tests/hooks/hook_target.h"

LONG HookTargetGetWindowLongA(HWND window, int index) { return GetWindowLongA(window, index); }
HGDIOBJ HookTargetGetStockObject(int object) { return GetStockObject(object); }
GLboolean HookTargetIsEnabled(GLenum capability) { return glIsEnabled(capability); }
int HookTargetMulDiv(int number, int numerator, int denominator) { return MulDiv(number, numerator, denominator); }
