// A key of the user's registry (under HKEY_CURRENT_USER), closed on every path: where the design
// window keeps what it remembers between sessions.
#pragma once
#include <string>
#include <windows.h>

class TUserKey {
public:
    // The key opened to read; Get() is null when it is not there.
    static TUserKey Read(const std::string& key);
    // The key opened to write, made when it is not there; a Win32Error naming the call when refused.
    static TUserKey Write(const std::string& key);
    ~TUserKey() {
        if (FKey) RegCloseKey(FKey);
    }
    TUserKey(TUserKey&& other) noexcept : FKey(other.FKey) { other.FKey = nullptr; }
    TUserKey(const TUserKey&) = delete;
    TUserKey& operator=(const TUserKey&) = delete;
    TUserKey& operator=(TUserKey&&) = delete;
    HKEY Get() const { return FKey; }

private:
    explicit TUserKey(HKEY key) : FKey(key) {}
    HKEY FKey;
};
