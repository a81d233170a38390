// The framework's text type: UTF-16 code units, with conversions to ANSI and UTF-8.
#pragma once
#include <cstddef>
#include <string>

class String {
public:
    String() = default;
    String(const char16_t* text) : FData(text ? text : u"") {}
    String(std::u16string text) : FData(std::move(text)) {}
    // Narrow literals are taken as UTF-8 (plain ASCII in practice).
    String(const char* utf8);
    String(const std::string& utf8);

    static String FromAnsi(const char* text); // process ANSI code page
    static String FromAnsi(const std::string& text);
    static String FromUtf8(const std::string& text);
    std::string ToAnsi() const;
    std::string ToUtf8() const;

    const std::u16string& Data() const { return FData; }
    const char16_t* c_str() const { return FData.c_str(); }
    std::size_t Length() const { return FData.size(); }
    bool IsEmpty() const { return FData.empty(); }
    char16_t operator[](std::size_t i) const { return FData[i]; }

    String& operator+=(const String& other) {
        FData += other.FData;
        return *this;
    }
    friend String operator+(String a, const String& b) {
        a += b;
        return a;
    }
    friend bool operator==(const String& a, const String& b) { return a.FData == b.FData; }
    friend bool operator!=(const String& a, const String& b) { return a.FData != b.FData; }
    friend bool operator<(const String& a, const String& b) { return a.FData < b.FData; }

private:
    std::u16string FData;
};

// Where the first byte of text that begins no well-formed UTF-8 character is, or npos.
std::size_t FindInvalidUtf8(const std::string& text);

// Case-insensitive comparison of ASCII letters, as identifiers in forms compare.
bool SameText(const String& a, const String& b);
bool SameText(const char* a, const char* b);

// Printing for test diagnostics.
#include <ostream>
inline std::ostream& operator<<(std::ostream& os, const String& s) { return os << s.ToUtf8(); }
