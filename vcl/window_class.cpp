#include "vcl/window_class.h"
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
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

const char* RegisterWindowClass(const TCreateParams& params) {
    // Class names this module registered, with the style each was registered with. Looked up by
    // the name as it stands, so that a class made before costs no string.
    static std::map<std::string, UINT, std::less<>> registered;
    const UINT style = params.WindowClass.style;
    const std::string_view base = params.WinClassName;
    std::string suffixed;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (attempt > 0) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".%X.%d", style, attempt);
            suffixed.assign(base).append(suffix);
        }
        const std::string_view name = attempt == 0 ? base : std::string_view(suffixed);
        if (auto it = registered.find(name); it != registered.end()) {
            if (it->second == style) return it->first.c_str();
            continue;
        }
        // Registered as a Unicode class, so that its windows keep captions the ANSI code page
        // cannot hold; the class name itself is ASCII.
        const WNDCLASSA& a = params.WindowClass;
        std::wstring wideName(name.begin(), name.end());
        WNDCLASSW wc{a.style, a.lpfnWndProc, a.cbClsExtra,    a.cbWndExtra, a.hInstance,
                     a.hIcon, a.hCursor,     a.hbrBackground, nullptr,      wideName.c_str()};
        if (RegisterClassW(&wc)) return registered.emplace(std::string(name), style).first->first.c_str();
        DWORD error = GetLastError();
        if (error != ERROR_CLASS_ALREADY_EXISTS) throw Win32Error("RegisterClassW", error);
        // Someone else's class of that name: its style is not ours to rely on.
    }
    throw Exception(String("RegisterClassW failed: no free class name for ") + String(std::string(base).c_str()));
}
