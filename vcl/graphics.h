// Fonts: a description that makes its GDI font on demand.
#pragma once
#include <windows.h>
#include "rtl/closure.h"
#include "rtl/persistent.h"
#include "rtl/set.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, 8>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TColor = int;
using TFontCharset = unsigned char;

constexpr TColor clWindowText = static_cast<TColor>(0xFF000008); // the system colour COLOR_WINDOWTEXT
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);    // COLOR_BTNFACE
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);     // COLOR_WINDOW
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
COLORREF ColorToRGB(TColor color);
extern const TTypeInfo TypeInfo_TColor; // 32-bit signed; system colours have the high byte 0xFF

// Defaults: Name "Tahoma", Height -11 (Size 8 at 96 pixels per inch), Style [], Charset
// DEFAULT_CHARSET (1), Color clWindowText, Pitch fpDefault. Size is -Height * 72 / LOGPIXELSY of the
// screen. Streamed as Charset, Color, Height, Name, Pitch and Style (always, even when empty); Size
// is not stored, Height carries it.
class TFont : public TPersistent {
    RTL_CLASS(TFont)
public:
    TFont();
    ~TFont() override;

    const String& Name() const { return FName; }
    void SetName(const String& name);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Size() const; // points at the screen's logical pixels per inch
    void SetSize(int size);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);

    // The GDI font for the current attributes; made on first use and made anew after a change of
    // an attribute it carries (not Color, which only fires OnChange). The font object owns it.
    HFONT Handle();

    void Assign(TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    void Changed();
    // Stores a new value of an attribute of the GDI font and drops the handle made from the old one.
    template <class T> void Change(T& field, const T& value) {
        if (value == field) return;
        field = value;
        Changed();
    }
    String FName;
    int FHeight;
    TFontStyles FStyle;
    TFontCharset FCharset;
    TColor FColor;
    TFontPitch FPitch;
    HFONT FHandle = nullptr;
};
