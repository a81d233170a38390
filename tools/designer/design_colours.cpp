#include "design_colours.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace {

struct TNamedColour {
    const char* Name;
    std::uint32_t Value;
};

// 0x00BBGGRR, and the system's colours with the high byte 0xFF (0xFF0000nn: COLOR_nn).
constexpr TNamedColour kColours[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

} // namespace

std::string ColourText(int colour) {
    for (const TNamedColour& c : kColours)
        if (static_cast<int>(c.Value) == colour) return c.Name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(colour));
    return text;
}

std::optional<int> ColourValue(const std::string& text) {
    for (const TNamedColour& c : kColours)
        if (text == c.Name) return static_cast<int>(c.Value);
    const bool hex = !text.empty() && text[0] == '$';
    const char* digits = text.c_str() + (hex ? 1 : 0);
    if (!*digits) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value =
        hex ? static_cast<long long>(std::strtoull(digits, &end, 16)) : std::strtoll(digits, &end, 10);
    if (*end || errno == ERANGE || value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
    return static_cast<int>(static_cast<std::uint32_t>(value));
}
