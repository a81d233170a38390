#include <gtest/gtest.h>
#include "rtl/ustring.h"

TEST(String, Utf8RoundTripKeepsEveryPlane) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, e-acute, euro, emoji
    String s = String::FromUtf8(text);
    EXPECT_EQ(s.Length(), 5u);  // the emoji takes a surrogate pair
    EXPECT_EQ(s[1], u'\u00E9');
    EXPECT_EQ(s.ToUtf8(), text);
}

TEST(String, MalformedUtf8BecomesReplacementCharacters) {
    String s = String::FromUtf8(std::string("a\xC3") + "b\xFF");
    EXPECT_EQ(s.Data(), std::u16string(u"a\uFFFDb\uFFFD"));
}

TEST(String, AnsiRoundTripOfLatinText) {
    const std::string ansi = "Caf\xE9";  // code page 1252 and Latin-1 agree here
    String s = String::FromAnsi(ansi);
    EXPECT_EQ(s.Data(), std::u16string(u"Caf\u00E9"));
    EXPECT_EQ(s.ToAnsi(), ansi);
}

TEST(String, SameTextIgnoresAsciiCase) {
    EXPECT_TRUE(SameText(String("OnPaint"), String("ONPAINT")));
    EXPECT_FALSE(SameText(String("OnPaint"), String("OnPain")));
    EXPECT_TRUE(SameText("tForm", "TFORM"));
}
