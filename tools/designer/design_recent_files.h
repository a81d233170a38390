// The forms the design window opened or saved last, newest first, kept in the user's registry.
#pragma once
#include <string>
#include <vector>

class TRecentFiles {
public:
    static constexpr int kMost = 6;
    // key: under HKEY_CURRENT_USER.
    explicit TRecentFiles(std::string key) : FKey(std::move(key)) {}
    const std::string& Key() const { return FKey; }
    void SetKey(std::string key) { FKey = std::move(key); }
    // None when nothing was kept yet.
    std::vector<std::string> Files() const;
    // The path first, once; a Win32Error naming the call when the registry refuses.
    void Add(const std::string& path);

private:
    std::string FKey;
};
