// The design window's settings kept in the user's registry between sessions, one value each.
#pragma once
#include <string>
#include "design_settings.h"

class TKeptSettings {
public:
    // key: under HKEY_CURRENT_USER.
    explicit TKeptSettings(std::string key) : FKey(std::move(key)) {}
    const std::string& Key() const { return FKey; }
    void SetKey(std::string key) { FKey = std::move(key); }
    // What was kept; a value missing or malformed is the default's.
    TDesignSettings Read() const;
    // A Win32Error naming the call when the registry refuses.
    void Write(const TDesignSettings& settings) const;

private:
    std::string FKey;
};
