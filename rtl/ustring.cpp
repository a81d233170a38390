/*
 * Converts between UTF-8 and the UTF-16 units a String holds, and compares text ignoring ASCII
 * case. DecodeUtf8 reads one character at a time and reports how many bytes to step over; FromUtf8
 * and FindInvalidUtf8 both walk the text with it, so they agree on what is malformed. Conversion
 * never fails: whatever cannot be decoded or paired becomes U+FFFD, so a damaged text does not
 * come back unchanged.
 */
#include "rtl/ustring.h"

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length is at least 1 even when Valid is false, which keeps the callers' loops moving; CodePoint
// counts only when Valid is true.
struct TUtf8Unit {
    std::size_t Length; // bytes taken: 1 for a byte that leads nowhere
    bool Valid;
    char32_t CodePoint;
};

// The character that starts at text[i].
TUtf8Unit DecodeUtf8(const std::string& text, std::size_t i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char c = s[i];
    char32_t cp;
    int extra;
    if (c < 0x80) {
        cp = c;
        extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else {
        return {1, false, 0};
    }
    for (int k = 1; k <= extra; ++k) {
        // A cut or broken sequence gives up only its lead byte, so the byte that broke it is read
        // again: E2 41 yields U+FFFD, then "A".
        if (i + k >= n || (s[i + k] & 0xC0) != 0x80) return {1, false, 0};
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    const std::size_t length = static_cast<std::size_t>(extra) + 1;
    // An overlong form (C0 80 for NUL) hides a character behind another spelling: refused.
    static constexpr char32_t shortest[] = {0, 0x80, 0x800, 0x10000};
    // The sequence is complete here, so it is skipped whole and C0 80 yields one U+FFFD. Surrogate
    // values are refused because UTF-16 keeps them for pairs.
    if (cp < shortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {length, false, 0};
    return {length, true, cp};
}

char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

} // namespace

String::String(const char* utf8) : String(FromUtf8(utf8 ? std::string(utf8) : std::string())) {}
String::String(const std::string& utf8) : String(FromUtf8(utf8)) {}

String String::FromAnsi(const char* text) { return FromAnsi(std::string(text ? text : "")); }

String String::FromUtf8(const std::string& text) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Unit unit = DecodeUtf8(text, i);
        i += unit.Length;
        if (!unit.Valid) {
            out += u'\uFFFD';
        } else if (unit.CodePoint >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
            const char32_t cp = unit.CodePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(unit.CodePoint);
        }
    }
    return String(std::move(out));
}

std::size_t FindInvalidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Unit unit = DecodeUtf8(text, i);
        if (!unit.Valid) return i;
        i += unit.Length;
    }
    return std::string::npos;
}

std::string String::ToUtf8() const {
    std::string out;
    out.reserve(FData.size());
    for (std::size_t i = 0; i < FData.size(); ++i) {
        char32_t c = FData[i];
        // A high surrogate joins only a low one right after it; any other surrogate becomes U+FFFD
        // below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < FData.size() && FData[i + 1] >= 0xDC00 && FData[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (FData[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

bool SameText(const String& a, const String& b) {
    // Folding replaces unit for unit, so different lengths can never match.
    if (a.Length() != b.Length()) return false;
    for (std::size_t i = 0; i < a.Length(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

bool SameText(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char16_t x = FoldAscii(static_cast<unsigned char>(*a)), y = FoldAscii(static_cast<unsigned char>(*b));
        if (x != y) return false;
        // Both characters are equal here, so a zero ends both strings at once. Neither pointer may
        // be null.
        if (!x) return true;
    }
}
