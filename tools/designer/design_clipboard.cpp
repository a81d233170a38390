#include "design_clipboard.h"
#include <cstring>
#include "rtl/ustring.h"
#include "vcl/win32_error.h"

namespace {

// The clipboard opened for the owner, closed on every path.
class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner) {
        if (!OpenClipboard(owner)) throw Win32Error("OpenClipboard");
    }
    ~TOpenClipboard() { CloseClipboard(); }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
};

} // namespace

void PutClipboardText(HWND owner, const std::string& text) {
    const String utf16(text);
    std::u16string wide;
    for (char16_t c : utf16.Data()) {
        if (c == u'\n') wide += u'\r';
        wide += c;
    }
    const std::size_t bytes = (wide.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) throw Win32Error("GlobalAlloc");
    try {
        void* at = GlobalLock(memory);
        if (!at) throw Win32Error("GlobalLock");
        std::memcpy(at, wide.c_str(), bytes);
        GlobalUnlock(memory);
        TOpenClipboard clipboard(owner);
        if (!EmptyClipboard()) throw Win32Error("EmptyClipboard");
        if (!SetClipboardData(CF_UNICODETEXT, memory)) throw Win32Error("SetClipboardData");
    } catch (...) {
        GlobalFree(memory);
        throw;
    }
    // The clipboard owns the memory now.
}

std::string ClipboardText(HWND owner) {
    TOpenClipboard clipboard(owner);
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const auto* at = static_cast<const char16_t*>(GlobalLock(data));
    if (!at) throw Win32Error("GlobalLock");
    std::u16string wide;
    for (; *at; ++at)
        if (*at != u'\r') wide += *at;
    GlobalUnlock(data);
    return String(wide).ToUtf8();
}
