// A DLL whose import table the hook tests patch: each export calls one system function.
#pragma once
#include <windows.h>
#include <GL/gl.h>

#ifdef HOOK_TARGET_BUILD
#define HOOK_TARGET_API extern "C" __declspec(dllexport)
#else
#define HOOK_TARGET_API extern "C" __declspec(dllimport)
#endif

HOOK_TARGET_API LONG HookTargetGetWindowLongA(HWND window, int index);            // user32
HOOK_TARGET_API HGDIOBJ HookTargetGetStockObject(int object);                     // gdi32
HOOK_TARGET_API GLboolean HookTargetIsEnabled(GLenum capability);                 // opengl32
HOOK_TARGET_API int HookTargetMulDiv(int number, int numerator, int denominator); // kernel32
