/*
 * Takes the byte-order mark and first line end from one text and applies them to another written
 * with bare LF.
 */
#include "rtl/form_text_layout.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

TFormTextLayout FormTextLayout(const std::string& text) {
    TFormTextLayout layout;
    layout.ByteOrderMark = text.compare(0, 3, kByteOrderMark) == 0;
    const std::size_t end = text.find_first_of("\r\n");
    // In "a\r\nb" end is 1, the CR, so the character after it tells CR LF from CR.
    if (end != std::string::npos)
        layout.LineEnd = text[end] == '\n' ? "\n" : text.compare(end, 2, "\r\n") == 0 ? "\r\n" : "\r";
    return layout;
}

std::string LaidOut(const std::string& written, const TFormTextLayout& layout) {
    std::string out = layout.ByteOrderMark ? kByteOrderMark : "";
    out.reserve(written.size() + written.size() / 16);
    for (const char c : written) {
        // Expects bare LF ends, since a CR already in written is copied through.
        if (c == '\n') out += layout.LineEnd;
        else out += c;
    }
    return out;
}
