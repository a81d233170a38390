/*
 * Keeps the designer's settings as REG_DWORD values under one user registry key. A single table
 * pairs each switch's value name with its member, so reading and writing go through the same list,
 * while the grid size is handled apart because it has a range. Reading falls back to the default
 * value by value; writing throws at the first refusal.
 */
#include "design_kept_settings.h"
#include "design_user_key.h"
#include "vcl/win32_error.h"

namespace {

// The grid sizes a kept value may give: a larger one would leave the form without dots to place on.
constexpr DWORD kLeastGrid = 2, kMostGrid = 64;

const struct {
    const wchar_t* Name;
    bool TDesignSettings::*Setting;
} kSwitches[] = {
    {L"Live Preview", &TDesignSettings::LivePreview},
    {L"Show Grid", &TDesignSettings::ShowGrid},
    {L"Snap to Grid", &TDesignSettings::SnapToGrid},
    {L"Alignment Guides", &TDesignSettings::Guides},
};
constexpr const wchar_t* kGridSize = L"Grid Size";

bool ReadNumber(HKEY key, const wchar_t* name, DWORD& number) {
    DWORD type = 0, bytes = sizeof number;
    // A value of another type that fits in four bytes is read with success too, so type and size
    // are checked as well.
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &bytes) == ERROR_SUCCESS &&
           type == REG_DWORD && bytes == sizeof number;
}

void WriteNumber(HKEY key, const wchar_t* name, DWORD number) {
    const LONG set = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    if (set != ERROR_SUCCESS) throw Win32Error("RegSetValueExW", static_cast<DWORD>(set));
}

} // namespace

TDesignSettings TKeptSettings::Read() const {
    TDesignSettings settings;
    const TUserKey key = TUserKey::Read(FKey);
    if (!key.Get()) return settings;
    DWORD number = 0;
    for (const auto& s : kSwitches)
        if (ReadNumber(key.Get(), s.Name, number) && number <= 1) settings.*s.Setting = number == 1;
    if (ReadNumber(key.Get(), kGridSize, number) && number >= kLeastGrid && number <= kMostGrid)
        settings.GridSize = static_cast<int>(number);
    return settings;
}

void TKeptSettings::Write(const TDesignSettings& settings) const {
    const TUserKey key = TUserKey::Write(FKey);
    // Values are written one by one, so a throw leaves the earlier ones changed.
    for (const auto& s : kSwitches) WriteNumber(key.Get(), s.Name, settings.*s.Setting ? 1 : 0);
    WriteNumber(key.Get(), kGridSize, static_cast<DWORD>(settings.GridSize));
}
