// The package must load on Windows 7: every system function the package, the panel's DLL and the
// framework packages they need import at load time is one Windows 7 has. Functions newer than
// that are looked up at run time instead (the panel's DPI).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include "tools/instrument/import_table.h"

namespace {

// The functions the project imports, each with its "minimum supported client" in Microsoft's
// documentation: Windows 2000 or earlier unless a comment says otherwise. A function that is not
// here fails the test until its documentation is looked up and it is added (or looked up at run
// time when it is newer than Windows 7).
const std::set<std::string> kWindows7Functions = {
    // comctl32
    "InitCommonControlsEx", // Windows Vista (the page's floor; comctl32.dll 4.70 has it)
    // gdi32
    "BitBlt",
    "ChoosePixelFormat",
    "CreateCompatibleBitmap",
    "CreateCompatibleDC",
    "CreateFontIndirectA",
    "CreateFontIndirectW",
    "CreatePalette",
    "CreateSolidBrush",
    "DeleteDC",
    "DeleteObject",
    "DescribePixelFormat",
    "GetClipBox",
    "GetDeviceCaps",
    "GetObjectA",
    "GetStockObject",
    "RealizePalette",
    "SelectObject",
    "SelectPalette",
    "SetBkMode",
    "SetPixelFormat",
    "SetTextColor",
    "SwapBuffers",
    // kernel32
    "CloseHandle",
    "CompareStringOrdinal", // Windows Vista
    "CreateEventW",
    "CreateFileW",
    "CreateThread",
    "CreateWaitableTimerExW", // Windows Vista
    "CreateWaitableTimerW",
    "DeleteCriticalSection",
    "DeleteFileW",
    "EnterCriticalSection",
    "FindResourceA",
    "FindResourceW",
    "FormatMessageA",
    "FreeLibrary",
    "GetCommandLineW",
    "GetCurrentThreadId",
    "GetFileAttributesW",
    "GetFileSizeEx",
    "GetFullPathNameW",
    "GetLastError",
    "GetModuleFileNameA",
    "GetModuleFileNameW",
    "GetModuleHandleA",
    "GetModuleHandleExA", // Windows XP
    "GetModuleHandleExW", // Windows XP
    "GetModuleHandleW",
    "GetProcAddress",
    "InitializeCriticalSection",
    "IsDBCSLeadByteEx",
    "LeaveCriticalSection",
    "LoadLibraryA",
    "LoadLibraryExW",
    "LoadLibraryW",
    "LoadResource",
    "LocalFree",
    "LockResource",
    "MoveFileExW",
    "MulDiv",
    "MultiByteToWideChar",
    "QueryPerformanceCounter",
    "QueryPerformanceFrequency",
    "ReadFile",
    "SetEvent",
    "SetLastError",
    "SetWaitableTimer",
    "SizeofResource",
    "Sleep",
    "TlsGetValue",
    "VirtualProtect",
    "VirtualQuery",
    "WaitForMultipleObjects",
    "WaitForSingleObject",
    "WideCharToMultiByte",
    "WriteFile",
    "lstrcpynA",
    "lstrcpynW",
    // opengl32
    "glDeleteLists",
    "glEnable",
    "glFinish",
    "glGenLists",
    "glGetError",
    "glGetIntegerv",
    "glGetString",
    "glPixelStorei",
    "glReadBuffer",
    "glReadPixels",
    "wglCreateContext",
    "wglDeleteContext",
    "wglGetCurrentContext",
    "wglGetCurrentDC",
    "wglGetProcAddress",
    "wglMakeCurrent",
    "wglShareLists",
    "wglUseFontBitmapsA",
    "wglUseFontOutlinesA",
    // shell32
    "CommandLineToArgvW",
    // user32
    "AdjustWindowRectEx",
    "AppendMenuW",
    "BeginPaint",
    "CallWindowProcW",
    "ClientToScreen",
    "CreatePopupMenu",
    "CreateWindowExA",
    "CreateWindowExW",
    "DefWindowProcA",
    "DefWindowProcW",
    "DestroyMenu",
    "DestroyWindow",
    "DispatchMessageA",
    "DrawEdge",
    "DrawFrameControl",
    "DrawTextW",
    "EnableWindow",
    "EndPaint",
    "FillRect",
    "GetActiveWindow",
    "GetAncestor",
    "GetClassInfoW",
    "GetClassLongW",
    "GetClientRect",
    "GetCursorPos",
    "GetDC",
    "GetFocus",
    "GetKeyState",
    "GetParent",
    "GetSysColor",
    "GetSysColorBrush",
    "GetSystemMetrics",
    "GetWindowLongA",
    "GetWindowLongW",
    "GetWindowRect",
    "GetWindowTextLengthW",
    "GetWindowTextW",
    "GetWindowThreadProcessId",
    "InflateRect",
    "InvalidateRect",
    "IsIconic",
    "IsWindowVisible",
    "KillTimer",
    "LoadCursorA",
    "MapWindowPoints",
    "PeekMessageA",
    "PostMessageW",
    "PostThreadMessageA",
    "RedrawWindow",
    "RegisterClassExA",
    "RegisterClassW",
    "RegisterWindowMessageA",
    "ReleaseCapture",
    "ReleaseDC",
    "ScreenToClient",
    "SendMessageA",
    "SendMessageW",
    "SetCapture",
    "SetCursor",
    "SetFocus",
    "SetForegroundWindow",
    "SetParent",
    "SetTimer",
    "SetWindowLongA",
    "SetWindowLongW",
    "SetWindowPos",
    "SetWindowTextW",
    "ShowWindow",
    "TrackMouseEvent",
    "TrackPopupMenu",
    "TranslateMessage",
    "UnregisterClassA",
    "WaitMessage",
    "WindowFromPoint",
    // user32, the 64-bit build's
    "GetClassLongPtrW",
    "GetWindowLongPtrA",
    "GetWindowLongPtrW",
    "SetWindowLongPtrA",
    "SetWindowLongPtrW",
};

// The system's DLLs whose functions the list covers; the C runtime (msvcrt.dll, in every Windows
// since 2000) and the project's own DLLs and the compiler's runtime DLLs it ships are not asked.
bool IsSystemDll(std::string_view dll) {
    for (const char* name : {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll", "advapi32.dll", "shell32.dll",
                             "comctl32.dll", "ole32.dll", "shcore.dll", "dwmapi.dll", "uxtheme.dll"})
        if (hooks::SameDllName(dll, name)) return true;
    return false;
}

} // namespace

TEST(Windows7, ThePackageAndWhatItNeedsImportOnlyWhatWindows7Has) {
    // Mapped as images that run nothing: their import tables as the loader reads them.
    for (const char* module : {"OpenGLWrel.bpl", "openglwrel_panel.dll", "vcl160.bpl", "rtl160.bpl"}) {
        const HMODULE image = LoadLibraryExA(module, nullptr, DONT_RESOLVE_DLL_REFERENCES);
        ASSERT_NE(image, nullptr) << "cannot map " << module << ": error " << GetLastError();
        std::vector<std::string> newer;
        std::size_t asked = 0;
        for (const hooks::ImportSlot& slot : hooks::ImportsByName(image)) {
            if (!IsSystemDll(slot.dll)) continue;
            ++asked;
            if (!kWindows7Functions.count(std::string(slot.function)))
                newer.push_back(std::string(slot.function) + " from " + std::string(slot.dll));
        }
        EXPECT_GT(asked, 0u) << hooks::ModuleName(image);
        EXPECT_TRUE(newer.empty()) << hooks::ModuleName(image) << " imports functions outside Windows 7's list: "
                                   << ::testing::PrintToString(newer);
        FreeLibrary(image);
    }
}
