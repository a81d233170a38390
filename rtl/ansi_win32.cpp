// ANSI conversions through the process's ANSI code page.
#include <windows.h>
#include "rtl/ustring.h"

// MultiByteToWideChar runs twice: without a buffer it only reports the length needed, then it
// fills a string of that size.
String String::FromAnsi(const std::string& text) {
    // Empty text returns early because the API treats a source length of zero as an error.
    if (text.empty()) return String();
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(&out[0]), n);
    return String(std::move(out));
}

std::string String::ToAnsi() const {
    if (FData.empty()) return std::string();
    auto* wide = reinterpret_cast<const wchar_t*>(FData.data());
    int len = static_cast<int>(FData.size());
    int n = WideCharToMultiByte(CP_ACP, 0, wide, len, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    // Characters the code page lacks come out as its default character.
    WideCharToMultiByte(CP_ACP, 0, wide, len, &out[0], n, nullptr, nullptr);
    return out;
}
