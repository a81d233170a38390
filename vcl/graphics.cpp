/*
 * Resolves colours and describes a font whose GDI handle is made only when asked for. Handle
 * builds and caches it from the fields, and Changed deletes it and then fires OnChange. A caller
 * must therefore fetch the handle again after a change rather than keep it.
 */
#include "vcl/graphics.h"
#include "vcl/win32_error.h"

static const char* const FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
static const TTypeInfo TypeInfo_TFontStyle = MakeEnumType("TFontStyle", FontStyleNames, 4);
static const TTypeInfo TypeInfo_TFontStyles = MakeSetType("TFontStyles", &TypeInfo_TFontStyle, 1);
static const char* const FontPitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
static const TTypeInfo TypeInfo_TFontPitch = MakeEnumType("TFontPitch", FontPitchNames, 3, TOrdType::UByte);
static constexpr TTypeInfo MakeCharsetType() {
    TTypeInfo t{TTypeKind::Integer, "TFontCharset"};
    t.OrdType = TOrdType::UByte;
    t.MinValue = 0;
    t.MaxValue = 255;
    return t;
}
static const TTypeInfo TypeInfo_TFontCharset = MakeCharsetType();

// Size is never stored because it is computed from Height; storing both would set the same field
// twice on loading.
static const TPropInfo FontProps[] = {
    OrdProp<&TFont::Charset, &TFont::SetCharset>("Charset", &TypeInfo_TFontCharset),
    OrdProp<&TFont::Color, &TFont::SetColor>("Color", &TypeInfo_TColor),
    OrdProp<&TFont::Height, &TFont::SetHeight>("Height", &TypeInfo_Integer),
    StrProp<&TFont::Name, &TFont::SetName>("Name"),
    OrdProp<&TFont::Pitch, &TFont::SetPitch>("Pitch", &TypeInfo_TFontPitch).WithDefault(fpDefault),
    OrdProp<&TFont::Size, &TFont::SetSize>("Size", &TypeInfo_Integer).NeverStored(),
    // No declared default: the style is written even when empty.
    OrdProp<&TFont::Style, &TFont::SetStyle>("Style", &TypeInfo_TFontStyles),
};

const TClassInfo TFont::StaticClass = {"TFont", &TPersistent::StaticClass, nullptr, FontProps,
                                       sizeof FontProps / sizeof FontProps[0]};

COLORREF ColorToRGB(TColor color) {
    // A negative value carries a system colour index in its low byte: 0x80000005 asks for
    // GetSysColor(5). Other values lose their top byte and are used as they are.
    if (color < 0) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

// Measured once per process, with 96 when there is no screen DC or no usable value.
static int ScreenPixelsPerInch() {
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return ppi;
}

// At 96 pixels per inch, the height of -11 reads back as Size 8.
TFont::TFont() : FName("Tahoma"), FHeight(-11), FCharset(DEFAULT_CHARSET), FColor(clWindowText), FPitch(fpDefault) {}

TFont::~TFont() {
    if (FHandle) DeleteObject(FHandle);
}

// The handle goes before the event, so a handler that calls Handle gets a font with the new
// settings.
void TFont::Changed() {
    if (FHandle) {
        DeleteObject(FHandle);
        FHandle = nullptr;
    }
    if (OnChange) OnChange(this);
}

void TFont::SetName(const String& name) { Change(FName, name); }

void TFont::SetHeight(int height) { Change(FHeight, height); }

// The sign is reversed: a negative Height, which GDI takes as character height, gives a positive
// Size, and a positive Height gives a negative one.
int TFont::Size() const { return -MulDiv(FHeight, 72, ScreenPixelsPerInch()); }

// MulDiv rounds to the nearest whole number: at 96 pixels per inch, size 10 becomes height -13,
// which reads back as 10.
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, ScreenPixelsPerInch(), 72)); }

void TFont::SetStyle(TFontStyles style) { Change(FStyle, style); }

void TFont::SetCharset(TFontCharset charset) { Change(FCharset, charset); }

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    // Text colour is no part of the GDI font: a handle in use stays valid.
    if (OnChange) OnChange(this);
}

void TFont::SetPitch(TFontPitch pitch) { Change(FPitch, pitch); }

// The font keeps ownership of the handle, so callers must not delete it. After a failure FHandle
// stays null and the next call tries again.
HFONT TFont::Handle() {
    if (FHandle) return FHandle;
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    // Wide, so that a face name outside the ANSI code page stays whole.
    lstrcpynW(lf.lfFaceName, reinterpret_cast<LPCWSTR>(FName.c_str()), LF_FACESIZE);
    FHandle = CreateFontIndirectW(&lf);
    if (!FHandle) throw Win32Error("CreateFontIndirectW");
    return FHandle;
}

// Fields are copied directly and Changed is called once, so OnChange fires once rather than for
// each field. The target keeps its own OnChange and handle is rebuilt later; assigning a font to
// itself does nothing.
void TFont::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TFont*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) return;
    FName = other->FName;
    FHeight = other->FHeight;
    FStyle = other->FStyle;
    FCharset = other->FCharset;
    FColor = other->FColor;
    FPitch = other->FPitch;
    Changed();
}
