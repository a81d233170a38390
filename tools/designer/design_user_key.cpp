#include "design_user_key.h"
#include "designer.h"
#include "vcl/win32_error.h"

TUserKey TUserKey::Read(const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, FilePath(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        opened = nullptr;
    return TUserKey(opened);
}

TUserKey TUserKey::Write(const std::string& key) {
    HKEY created = nullptr;
    const LONG made =
        RegCreateKeyExW(HKEY_CURRENT_USER, FilePath(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr);
    if (made != ERROR_SUCCESS) throw Win32Error("RegCreateKeyExW", static_cast<DWORD>(made));
    return TUserKey(created);
}
