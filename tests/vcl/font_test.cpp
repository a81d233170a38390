/*
 * Checks a font object against the GDI font it produces. Attributes are set on the object, then
 * its handle is read back into a LOGFONT to see that GDI received the same values. The handle is
 * kept until an attribute that belongs to the GDI font changes, so tests compare handles as well
 * as values. The last test looks at copying and at the change event instead.
 */
#include <gtest/gtest.h>
#include "rtl/exceptions.h"
#include "vcl/graphics.h"

namespace {

// GetObjectA returns the number of bytes it copied, or 0 for a handle that is no GDI object. A
// dead font is therefore reported here, and the caller goes on with a zeroed structure.
LOGFONTA Read(HFONT font) {
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    return lf;
}

TEST(Font, DefaultsAndTheHandleThatCarriesThem) {
    TFont font;
    EXPECT_EQ(font.Name(), String("Tahoma"));
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8); // at the usual 96 pixels per inch
    EXPECT_TRUE(font.Style().Empty());
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Pitch(), fpDefault);
    LOGFONTA lf = Read(font.Handle());
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

TEST(Font, AChangedAttributeGivesANewHandleWithIt) {
    TFont font;
    HFONT first = font.Handle();
    EXPECT_EQ(font.Handle(), first); // made once until something changes
    font.SetName("Arial");
    font.SetHeight(-9);
    font.SetCharset(ANSI_CHARSET);
    font.SetStyle(TFontStyles() << fsBold << fsItalic << fsUnderline << fsStrikeOut);
    font.SetPitch(fpFixed);
    LOGFONTA lf = Read(font.Handle());
    EXPECT_EQ(GetObjectType(first), 0u); // the old one was deleted
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -9);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic && lf.lfUnderline && lf.lfStrikeOut);
    // The low two bits carry the pitch and the higher ones the font family, so the mask leaves the
    // family out.
    EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
    // The colour is drawn with, not part of the font: the handle stays, maybe selected somewhere.
    HFONT current = font.Handle();
    font.SetColor(clWhite);
    EXPECT_EQ(font.Handle(), current);
    EXPECT_NE(GetObjectType(current), 0u);
    // A face name the ANSI code page cannot hold reaches the font whole.
    const String wide(u"\u6E2C\u8A66 Sans");
    font.SetName(wide);
    LOGFONTW lfw{};
    ASSERT_EQ(GetObjectW(font.Handle(), sizeof lfw, &lfw), static_cast<int>(sizeof lfw));
    EXPECT_EQ(String(reinterpret_cast<const char16_t*>(lfw.lfFaceName)), wide);
}

TEST(Font, SizeAndHeightDescribeTheSameFont) {
    TFont font;
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels, stored as a negative height.
    // The other way, 13 * 72 / 96 = 9.75, which rounds to 10.
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10);
}

TEST(Font, AssignCopiesEveryAttributeAndReportsOneChange) {
    struct Counter {
        int changes = 0;
        void Changed(TObject*) { ++changes; }
    } counter;
    TFont source, dest;
    source.SetName("Courier New");
    source.SetHeight(-20);
    source.SetStyle(TFontStyles() << fsItalic);
    source.SetCharset(SYMBOL_CHARSET);
    source.SetColor(clWhite);
    source.SetPitch(fpVariable);
    // The event keeps a pointer to counter, which is declared before dest and so outlives it.
    dest.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&counter);
    dest.Assign(&source);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(dest.Name(), source.Name());
    EXPECT_EQ(dest.Height(), -20);
    EXPECT_EQ(dest.Style(), source.Style());
    EXPECT_EQ(dest.Charset(), SYMBOL_CHARSET);
    EXPECT_EQ(dest.Color(), clWhite);
    EXPECT_EQ(dest.Pitch(), fpVariable);
    dest.SetHeight(-20); // no change, no event
    dest.SetColor(clBlack);
    EXPECT_EQ(counter.changes, 2);
    TPersistent other;
    EXPECT_THROW(dest.Assign(&other), EConvertError);
}

} // namespace
