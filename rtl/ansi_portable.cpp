// Without a Windows code page the ANSI side is Latin-1, the same as code page 1252 for most text.
#include "rtl/ustring.h"

String String::FromAnsi(const std::string& text) {
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
    return String(std::move(out));
}

std::string String::ToAnsi() const {
    std::string out(FData.size(), '\0');
    for (std::size_t i = 0; i < FData.size(); ++i) out[i] = FData[i] < 0x100 ? static_cast<char>(FData[i]) : '?';
    return out;
}
