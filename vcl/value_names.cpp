#include "vcl/value_names.h"
#include "rtl/ustring.h"

namespace {

struct TNamedValue {
    const char* Name;
    std::int64_t Value;
};

// 0x00BBGGRR, and the system's colours with the high byte 0xFF (0xFF0000nn: COLOR_nn).
constexpr TNamedValue kColors[] = {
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
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", static_cast<std::int32_t>(0xFF000000)},
    {"clBackground", static_cast<std::int32_t>(0xFF000001)},
    {"clActiveCaption", static_cast<std::int32_t>(0xFF000002)},
    {"clInactiveCaption", static_cast<std::int32_t>(0xFF000003)},
    {"clMenu", static_cast<std::int32_t>(0xFF000004)},
    {"clWindow", static_cast<std::int32_t>(0xFF000005)},
    {"clWindowFrame", static_cast<std::int32_t>(0xFF000006)},
    {"clMenuText", static_cast<std::int32_t>(0xFF000007)},
    {"clWindowText", static_cast<std::int32_t>(0xFF000008)},
    {"clCaptionText", static_cast<std::int32_t>(0xFF000009)},
    {"clActiveBorder", static_cast<std::int32_t>(0xFF00000A)},
    {"clInactiveBorder", static_cast<std::int32_t>(0xFF00000B)},
    {"clAppWorkSpace", static_cast<std::int32_t>(0xFF00000C)},
    {"clHighlight", static_cast<std::int32_t>(0xFF00000D)},
    {"clHighlightText", static_cast<std::int32_t>(0xFF00000E)},
    {"clBtnFace", static_cast<std::int32_t>(0xFF00000F)},
    {"clBtnShadow", static_cast<std::int32_t>(0xFF000010)},
    {"clGrayText", static_cast<std::int32_t>(0xFF000011)},
    {"clBtnText", static_cast<std::int32_t>(0xFF000012)},
    {"clInactiveCaptionText", static_cast<std::int32_t>(0xFF000013)},
    {"clBtnHighlight", static_cast<std::int32_t>(0xFF000014)},
    {"cl3DDkShadow", static_cast<std::int32_t>(0xFF000015)},
    {"cl3DLight", static_cast<std::int32_t>(0xFF000016)},
    {"clInfoText", static_cast<std::int32_t>(0xFF000017)},
    {"clInfoBk", static_cast<std::int32_t>(0xFF000018)},
    {"clHotLight", static_cast<std::int32_t>(0xFF00001A)},
    {"clGradientActiveCaption", static_cast<std::int32_t>(0xFF00001B)},
    {"clGradientInactiveCaption", static_cast<std::int32_t>(0xFF00001C)},
    {"clMenuHighlight", static_cast<std::int32_t>(0xFF00001D)},
    {"clMenuBar", static_cast<std::int32_t>(0xFF00001E)},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

// The first of two names for one value is the one written (crSizeAll, not the older crSize).
constexpr TNamedValue kCursors[] = {
    {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},    {"crCross", -3},     {"crIBeam", -4},
    {"crSizeNESW", -6},   {"crSizeNS", -7},   {"crSizeNWSE", -8}, {"crSizeWE", -9},    {"crUpArrow", -10},
    {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},  {"crHSplit", -14},   {"crVSplit", -15},
    {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},      {"crAppStart", -19}, {"crHelp", -20},
    {"crHandPoint", -21}, {"crSizeAll", -22}, {"crSize", -22},
};

template <std::size_t N> const char* NameIn(const TNamedValue (&table)[N], std::int64_t value) {
    for (const TNamedValue& v : table)
        if (v.Value == value) return v.Name;
    return nullptr;
}

template <std::size_t N> bool ValueIn(const TNamedValue (&table)[N], const char* name, std::int64_t& value) {
    for (const TNamedValue& v : table)
        if (SameText(v.Name, name)) {
            value = v.Value;
            return true;
        }
    return false;
}

} // namespace

const TIntegerNames ColorNames{[](std::int64_t value) { return NameIn(kColors, value); },
                               [](const char* name, std::int64_t& value) { return ValueIn(kColors, name, value); }};
const TIntegerNames CursorNames{[](std::int64_t value) { return NameIn(kCursors, value); },
                                [](const char* name, std::int64_t& value) { return ValueIn(kCursors, name, value); }};

const char* ColorToIdent(int color) { return ColorNames.Name(color); }

bool IdentToColor(const char* name, int& color) {
    std::int64_t value = 0;
    if (!ColorNames.Value(name, value)) return false;
    color = static_cast<int>(value);
    return true;
}
