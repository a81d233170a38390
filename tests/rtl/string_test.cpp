#include <gtest/gtest.h>
#include "rtl/ustring.h"

TEST(String, Utf8RoundTripKeepsEveryPlane) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A, e-acute, euro, emoji
    String s = String::FromUtf8(text);
    EXPECT_EQ(s.Length(), 5u); // the emoji takes a surrogate pair
    EXPECT_EQ(s[1], u'\u00E9');
    EXPECT_EQ(s.ToUtf8(), text);
}

TEST(String, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {std::string("a\xC3") + "b\xFF", u"a\uFFFDb\uFFFD"}, // cut short, never a lead byte
        {std::string("\xC0\x80", 2) + "\xE0\x80\xAF" + "\xF0\x82\x82\xAC", u"\uFFFD\uFFFD\uFFFD"}, // overlong
        {"\xED\xA0\x80\xF4\x90\x80\x80", u"\uFFFD\uFFFD"}, // a surrogate, beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(String::FromUtf8(c.utf8).Data(), c.utf16);
}

TEST(String, AnsiRoundTripOfLatinText) {
    const std::string ansi = "Caf\xE9"; // code page 1252 and Latin-1 agree here
    String s = String::FromAnsi(ansi);
    EXPECT_EQ(s.Data(), std::u16string(u"Caf\u00E9"));
    EXPECT_EQ(s.ToAnsi(), ansi);
}

TEST(String, SameTextIgnoresAsciiCase) {
    EXPECT_TRUE(SameText(String("OnPaint"), String("ONPAINT")));
    EXPECT_FALSE(SameText(String("OnPaint"), String("OnPain")));
    EXPECT_TRUE(SameText("tForm", "TFORM"));
}
