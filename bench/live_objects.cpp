#include "live_objects.h"
#include <stdexcept>
#include <cstring>
#include <string_view>

namespace {

constexpr char kProbeClassName[] = "MultiSampleOpenGLClass";

TLiveObjects gLive;
bool gAccounting = false;

// The real functions, taken before any entry is replaced.
struct TReal {
    decltype(&::GetDC) GetDC;
    decltype(&::GetWindowDC) GetWindowDC;
    decltype(&::ReleaseDC) ReleaseDC;
    decltype(&::CreateCompatibleDC) CreateCompatibleDC;
    decltype(&::DeleteDC) DeleteDC;
    decltype(&::wglCreateContext) wglCreateContext;
    decltype(&::wglDeleteContext) wglDeleteContext;
    decltype(&::CreatePalette) CreatePalette;
    decltype(&::CreateFontIndirectA) CreateFontIndirectA;
    decltype(&::CreateFontIndirectW) CreateFontIndirectW;
    decltype(&::CreateFontA) CreateFontA;
    decltype(&::DeleteObject) DeleteObject;
    decltype(&::RegisterClassExA) RegisterClassExA;
    decltype(&::RegisterClassA) RegisterClassA;
    decltype(&::UnregisterClassA) UnregisterClassA;
} gReal;

bool IsProbeClass(LPCSTR name) { return name && !IS_INTRESOURCE(name) && std::strcmp(name, kProbeClassName) == 0; }

HDC WINAPI TrackGetDC(HWND window) {
    HDC dc = gReal.GetDC(window);
    if (dc) ++gLive.DeviceContexts;
    return dc;
}
HDC WINAPI TrackGetWindowDC(HWND window) {
    HDC dc = gReal.GetWindowDC(window);
    if (dc) ++gLive.DeviceContexts;
    return dc;
}
int WINAPI TrackReleaseDC(HWND window, HDC dc) {
    const int released = gReal.ReleaseDC(window, dc);
    if (released) --gLive.DeviceContexts;
    return released;
}
HDC WINAPI TrackCreateCompatibleDC(HDC dc) {
    HDC made = gReal.CreateCompatibleDC(dc);
    if (made) ++gLive.DeviceContexts;
    return made;
}
BOOL WINAPI TrackDeleteDC(HDC dc) {
    const BOOL deleted = gReal.DeleteDC(dc);
    if (deleted) --gLive.DeviceContexts;
    return deleted;
}
HGLRC WINAPI TrackCreateContext(HDC dc) {
    HGLRC rc = gReal.wglCreateContext(dc);
    if (rc) ++gLive.RenderingContexts;
    return rc;
}
BOOL WINAPI TrackDeleteContext(HGLRC rc) {
    const BOOL deleted = gReal.wglDeleteContext(rc);
    if (deleted) --gLive.RenderingContexts;
    return deleted;
}
HPALETTE WINAPI TrackCreatePalette(const LOGPALETTE* palette) {
    HPALETTE made = gReal.CreatePalette(palette);
    if (made) ++gLive.Palettes;
    return made;
}
HFONT WINAPI TrackCreateFontIndirectA(const LOGFONTA* font) {
    HFONT made = gReal.CreateFontIndirectA(font);
    if (made) ++gLive.Fonts;
    return made;
}
HFONT WINAPI TrackCreateFontIndirectW(const LOGFONTW* font) {
    HFONT made = gReal.CreateFontIndirectW(font);
    if (made) ++gLive.Fonts;
    return made;
}
HFONT WINAPI TrackCreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                              DWORD underline, DWORD strikeOut, DWORD charset, DWORD precision, DWORD clip,
                              DWORD quality, DWORD pitch, LPCSTR face) {
    HFONT made = gReal.CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                   charset, precision, clip, quality, pitch, face);
    if (made) ++gLive.Fonts;
    return made;
}
BOOL WINAPI TrackDeleteObject(HGDIOBJ object) {
    const DWORD type = GetObjectType(object);
    const BOOL deleted = gReal.DeleteObject(object);
    if (deleted && type == OBJ_PAL) --gLive.Palettes;
    if (deleted && type == OBJ_FONT) --gLive.Fonts;
    return deleted;
}
ATOM WINAPI TrackRegisterClassExA(const WNDCLASSEXA* windowClass) {
    const ATOM atom = gReal.RegisterClassExA(windowClass);
    if (atom && IsProbeClass(windowClass->lpszClassName)) ++gLive.ProbeClasses;
    return atom;
}
ATOM WINAPI TrackRegisterClassA(const WNDCLASSA* windowClass) {
    const ATOM atom = gReal.RegisterClassA(windowClass);
    if (atom && IsProbeClass(windowClass->lpszClassName)) ++gLive.ProbeClasses;
    return atom;
}
BOOL WINAPI TrackUnregisterClassA(LPCSTR name, HINSTANCE instance) {
    const BOOL unregistered = gReal.UnregisterClassA(name, instance);
    if (unregistered && IsProbeClass(name)) --gLive.ProbeClasses;
    return unregistered;
}

struct TTracked {
    const char* Dll;
    const char* Function;
    void* Replacement;
};

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, &CountChild, count);
    return TRUE;
}

long ThreadWindows() {
    long count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindowAndChildren, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::size_t BusyHeapBlocks() {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    std::size_t busy = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
        HeapUnlock(heaps[i]);
    }
    return busy;
}

// Committed private pages of the address space (PrivateUsage of GetProcessMemoryInfo is 0 under Wine).
std::size_t PrivateBytes() {
    std::size_t bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* address = static_cast<const char*>(nullptr);
         VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
        if (region.RegionSize == 0) break;
    }
    return bytes;
}

} // namespace

void TLiveObjects::Print(std::FILE* out, const char* label) const {
    std::fprintf(out,
                 "%s\n      live DCs %ld, contexts %ld, palettes %ld, fonts %ld, windows %ld, probe classes %ld"
                 "\n      heap blocks %zu, private memory %.1f MiB; GetGuiResources: GDI %lu, USER %lu\n",
                 label, DeviceContexts, RenderingContexts, Palettes, Fonts, Windows, ProbeClasses, HeapBlocks,
                 PrivateBytes / 1048576.0, static_cast<unsigned long>(GuiGdiObjects),
                 static_cast<unsigned long>(GuiUserObjects));
}

TObjectAccounting::TObjectAccounting(const std::vector<HMODULE>& modules) {
    if (gAccounting) throw std::logic_error("object accounting: one at a time");
    gReal = {::GetDC,
             ::GetWindowDC,
             ::ReleaseDC,
             ::CreateCompatibleDC,
             ::DeleteDC,
             ::wglCreateContext,
             ::wglDeleteContext,
             ::CreatePalette,
             ::CreateFontIndirectA,
             ::CreateFontIndirectW,
             ::CreateFontA,
             ::DeleteObject,
             ::RegisterClassExA,
             ::RegisterClassA,
             ::UnregisterClassA};
    const TTracked tracked[] = {
        {"user32.dll", "GetDC", reinterpret_cast<void*>(&TrackGetDC)},
        {"user32.dll", "GetWindowDC", reinterpret_cast<void*>(&TrackGetWindowDC)},
        {"user32.dll", "ReleaseDC", reinterpret_cast<void*>(&TrackReleaseDC)},
        {"gdi32.dll", "CreateCompatibleDC", reinterpret_cast<void*>(&TrackCreateCompatibleDC)},
        {"gdi32.dll", "DeleteDC", reinterpret_cast<void*>(&TrackDeleteDC)},
        {"opengl32.dll", "wglCreateContext", reinterpret_cast<void*>(&TrackCreateContext)},
        {"opengl32.dll", "wglDeleteContext", reinterpret_cast<void*>(&TrackDeleteContext)},
        {"gdi32.dll", "CreatePalette", reinterpret_cast<void*>(&TrackCreatePalette)},
        {"gdi32.dll", "CreateFontIndirectA", reinterpret_cast<void*>(&TrackCreateFontIndirectA)},
        {"gdi32.dll", "CreateFontIndirectW", reinterpret_cast<void*>(&TrackCreateFontIndirectW)},
        {"gdi32.dll", "CreateFontA", reinterpret_cast<void*>(&TrackCreateFontA)},
        {"gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&TrackDeleteObject)},
        {"user32.dll", "RegisterClassExA", reinterpret_cast<void*>(&TrackRegisterClassExA)},
        {"user32.dll", "RegisterClassA", reinterpret_cast<void*>(&TrackRegisterClassA)},
        {"user32.dll", "UnregisterClassA", reinterpret_cast<void*>(&TrackUnregisterClassA)},
    };
    for (HMODULE module : modules)
        for (const TTracked& t : tracked) {
            try {
                FPatches.emplace_back(module, t.Dll, t.Function, t.Replacement);
            } catch (const hooks::ImportNotFound&) {
                // This module makes no such call.
            }
        }
    gLive = {};
    gAccounting = true;
}

TObjectAccounting::~TObjectAccounting() {
    FPatches.clear();
    gAccounting = false;
}

TLiveObjects TObjectAccounting::Now() const {
    TLiveObjects now = gLive;
    now.Windows = ThreadWindows();
    now.HeapBlocks = BusyHeapBlocks();
    now.PrivateBytes = PrivateBytes();
    now.GuiGdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    now.GuiUserObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return now;
}

std::vector<std::string> NotFlat(const TLiveObjects& start, const TLiveObjects& end, std::size_t heapBlockSlack,
                                 std::size_t privateByteSlack) {
    std::vector<std::string> grown;
    if (end.DeviceContexts != start.DeviceContexts) grown.push_back("live DCs");
    if (end.RenderingContexts != start.RenderingContexts) grown.push_back("contexts");
    if (end.Palettes != start.Palettes) grown.push_back("palettes");
    if (end.Fonts != start.Fonts) grown.push_back("fonts");
    if (end.Windows != start.Windows) grown.push_back("windows");
    if (end.ProbeClasses != start.ProbeClasses) grown.push_back("probe classes");
    if (end.HeapBlocks > start.HeapBlocks + heapBlockSlack) grown.push_back("heap blocks");
    if (end.PrivateBytes > start.PrivateBytes + privateByteSlack) grown.push_back("private memory");
    return grown;
}
