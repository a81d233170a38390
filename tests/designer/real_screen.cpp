/*
 * Takes pictures of the X screen by running the host's xwd and convert through functions that Wine
 * exports. xwd dumps the root window to a temporary file, convert turns that into a PNG, cropped
 * if asked, and ReadPng loads it for the callers that want pixels. Where Wine's exports are
 * missing the result is a fault's text or false, not an exception.
 */
#include "real_screen.h"
#include "program_run.h"

namespace {

// Wine's own exports: running a program of the host system, and a file's host path.
using TSpawn = LONG(WINAPI*)(char* const argv[], int wait);
using TUnixName = char*(CDECL*)(LPCWSTR dosName);

// A function of a module by name, of the type the caller knows it to have; null when it is not there.
template <typename T> T Export(const char* module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(module), name)));
}

std::string UnixName(const std::string& path) {
    const auto name = Export<TUnixName>("kernel32.dll", "wine_get_unix_file_name");
    if (!name) return {};
    const std::wstring wide(path.begin(), path.end());
    char* unix = name(wide.c_str());
    if (!unix) return {};
    std::string kept(unix);
    // Wine allocates the name on the process heap and leaves it to the caller to free, so it is
    // copied first.
    HeapFree(GetProcessHeap(), 0, unix);
    return kept;
}

bool Spawn(std::initializer_list<std::string> args) {
    const auto spawn = Export<TSpawn>("ntdll.dll", "__wine_unix_spawnvp");
    if (!spawn) return false;
    // The arguments need writable, null-terminated storage that outlives the call; kept owns it
    // and argv just points into it.
    std::vector<std::string> kept(args);
    std::vector<char*> argv;
    for (std::string& a : kept) argv.push_back(a.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), 1) == 0;
}

// The screen written to png, cropped to crop when given ("WxH+X+Y"); a fault's text, or empty.
std::string WriteScreen(const std::string& png, const std::string& crop) {
    const std::string xwd = BinFolder() + "real_screen.xwd";
    const std::string xwdUnix = UnixName(xwd), pngUnix = UnixName(png);
    if (xwdUnix.empty() || pngUnix.empty()) return "not running under Wine: no host path for the screen's file";
    // GDI may hold drawing calls back in a batch; without this the picture could lack the latest
    // ones.
    GdiFlush();
    // An older picture must not pass for the new one if a tool fails.
    RemoveFile(png);
    const bool taken = Spawn({"/usr/bin/xwd", "-root", "-silent", "-out", xwdUnix}) &&
                       (crop.empty() ? Spawn({"/usr/bin/convert", xwdUnix, pngUnix})
                                     : Spawn({"/usr/bin/convert", xwdUnix, "-crop", crop, "+repage", pngUnix}));
    RemoveFile(xwd);
    return taken ? std::string() : "xwd -root or convert could not be run";
}

} // namespace

TPngImage TakeRealScreen() {
    const std::string png = BinFolder() + "real_screen.png";
    const std::string fault = WriteScreen(png, "");
    TPngImage screen;
    if (fault.empty()) screen = ReadPng(png);
    else screen.Fault = fault;
    RemoveFile(png);
    return screen;
}

bool SaveRealScreenOf(HWND window, const std::string& path) {
    RECT r{};
    GetWindowRect(window, &r);
    // A window from 100,50 to 500,350 gives "400x300+100+50".
    const std::string crop = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                             std::to_string(r.left) + "+" + std::to_string(r.top);
    return WriteScreen(path, crop).empty();
}

TPngImage TakeRealScreenUntil(const std::function<bool(const TPngImage&)>& seen, const std::function<void()>& pump) {
    TPngImage screen;
    // At most 50 takes. A fault ends the loop at once, and pump runs before each take so that
    // pending painting can reach the screen.
    for (int take = 0; take < 50; ++take) {
        pump();
        screen = TakeRealScreen();
        if (!screen.Fault.empty() || seen(screen)) break;
    }
    return screen;
}

std::uint32_t ScreenPixel(const TPngImage& screen, HWND window, POINT p) {
    // p is a copy, so the caller's point stays in client coordinates.
    ClientToScreen(window, &p);
    if (p.x < 0 || p.y < 0 || p.x >= screen.Width || p.y >= screen.Height) return 0xFF000000u;
    return screen.At(p.x, p.y);
}
