// clipboard_text.exe: another program at the other end of the system clipboard, as a text
// editor would be. "get" prints the clipboard's CF_UNICODETEXT as UTF-8; "put FILE" puts the
// UTF-8 file's text there. Exit code 0 when done, 1 when the clipboard refused.
#include <windows.h>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int Get() {
    if (!OpenClipboard(nullptr)) return 1;
    std::string utf8;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
        if (text) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            utf8.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
            if (!utf8.empty()) utf8.pop_back();
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // The text's own line ends, not the C runtime's.
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}

int Put(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string utf8 = bytes.str();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(n) * sizeof(wchar_t));
    if (!memory) return 1;
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, static_cast<wchar_t*>(GlobalLock(memory)), n);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return 1;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!put) GlobalFree(memory);
    return put ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "get") == 0) return Get();
    if (argc == 3 && std::strcmp(argv[1], "put") == 0) return Put(argv[2]);
    std::fputs("usage: clipboard_text get | put FILE\n", stderr);
    return 2;
}
