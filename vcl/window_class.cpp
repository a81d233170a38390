#include "vcl/window_class.h"
#include <cstdio>
#include <map>
#include <string>
#include "vcl/win32_error.h"

HINSTANCE FrameworkInstance() {
    static const HINSTANCE instance = [] {
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&FrameworkInstance), &module);
        return module;
    }();
    return instance;
}

std::string RegisterWindowClass(const TCreateParams& params) {
    // Class names this module registered, with the style each was registered with.
    static std::map<std::string, UINT> registered;
    const UINT style = params.WindowClass.style;
    std::string base = params.WinClassName;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = base;
        if (attempt > 0) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".%X.%d", style, attempt);
            name += suffix;
        }
        auto it = registered.find(name);
        if (it != registered.end()) {
            if (it->second == style) return name;
            continue;
        }
        // Registered as a Unicode class, so that its windows keep captions the ANSI code page
        // cannot hold; the class name itself is ASCII.
        const WNDCLASSA& a = params.WindowClass;
        std::wstring wideName(name.begin(), name.end());
        WNDCLASSW wc{a.style, a.lpfnWndProc, a.cbClsExtra, a.cbWndExtra, a.hInstance, a.hIcon, a.hCursor,
                     a.hbrBackground, nullptr, wideName.c_str()};
        if (RegisterClassW(&wc)) {
            registered[name] = style;
            return name;
        }
        DWORD error = GetLastError();
        if (error != ERROR_CLASS_ALREADY_EXISTS) throw Win32Error("RegisterClassW", error);
        // Someone else's class of that name: its style is not ours to rely on.
    }
    throw Exception(String("RegisterClassW failed: no free class name for ") + String(base.c_str()));
}
