// How a form file lays out its text: a UTF-8 byte-order mark or none, and its line ends. A form
// saved again keeps its file's layout, so that only what was edited changes.
#pragma once
#include <string>

struct TFormTextLayout {
    bool ByteOrderMark = false;
    std::string LineEnd = "\n";
};

// The layout of a file's text: its byte-order mark and the end of its first line (CR LF, LF or
// CR); LF when it has only one line.
TFormTextLayout FormTextLayout(const std::string& text);
// The form writer's text (LF line ends, no mark) in the layout.
std::string LaidOut(const std::string& written, const TFormTextLayout& layout);
