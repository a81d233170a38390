/*
 * Keeps a short list of paths as numbered string values under one key of the user's registry, 1
 * being the newest. Reading walks the numbers upward until one cannot be read as a string; adding
 * reads the list, puts the path in front and writes the whole list back under new numbers.
 */
#include "design_recent_files.h"
#include <windows.h>
#include <algorithm>
#include "designer.h"
#include "design_user_key.h"
#include "vcl/win32_error.h"

std::vector<std::string> TRecentFiles::Files() const {
    const TUserKey key = TUserKey::Read(FKey);
    if (!key.Get()) return {};
    std::vector<std::string> files;
    for (int i = 1; i <= kMost; ++i) {
        wchar_t value[MAX_PATH * 2] = L"";
        DWORD bytes = sizeof value - sizeof(wchar_t), type = 0;
        if (RegQueryValueExW(key.Get(), std::to_wstring(i).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &bytes) != ERROR_SUCCESS ||
            type != REG_SZ)
            break;
        // The byte count includes the stored terminator: "C:\a" takes 10 bytes and gives 5
        // characters, the last a zero, which is dropped below.
        const std::wstring path(value, bytes / sizeof(wchar_t));
        files.push_back(String(std::u16string(path.begin(), path.end())).ToUtf8());
        if (!files.back().empty() && files.back().back() == '\0') files.back().pop_back();
    }
    return files;
}

void TRecentFiles::Add(const std::string& path) {
    std::vector<std::string> files = Files();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    // With six kept, a new path makes seven and the oldest falls off.
    if (files.size() > kMost) files.resize(kMost);
    const TUserKey key = TUserKey::Write(FKey);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::wstring value = FilePath(files[i]).wstring();
        const LONG set = RegSetValueExW(key.Get(), std::to_wstring(i + 1).c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        if (set != ERROR_SUCCESS) throw Win32Error("RegSetValueExW", static_cast<DWORD>(set));
    }
}
