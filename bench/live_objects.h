// What a process holds, for figures that must stay flat: system objects the program's modules
// made and have not released, counted at their import tables (GetGuiResources is a stub under
// Wine and returns 0), the thread's windows as the system lists them, the heap's busy blocks and
// the private memory.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>
#include "tools/instrument/live_handles.h"

struct TLiveObjects {
    long DeviceContexts = 0;    // GetDC, GetWindowDC, CreateCompatibleDC less ReleaseDC, DeleteDC
    long RenderingContexts = 0; // wglCreateContext less wglDeleteContext
    long Palettes = 0;          // CreatePalette less DeleteObject of a palette
    long Fonts = 0;             // CreateFontA, CreateFontIndirectA/W less DeleteObject of a font
    long ProbeClasses = 0;      // "MultiSampleOpenGLClass" registered less unregistered
    long Windows = 0;           // the calling thread's windows and their descendants
    std::size_t HeapBlocks = 0; // busy blocks over all the process's heaps
    std::size_t PrivateBytes = 0;
    // What GetGuiResources says, for comparison (0 under Wine, where it is a stub).
    DWORD GuiGdiObjects = 0, GuiUserObjects = 0;

    // "live DCs 2, contexts 1, ..." on one line.
    void Print(std::FILE* out, const char* label) const;
};

// Counts acquisitions and releases made by `modules` for as long as it exists; one at a time.
class TObjectAccounting {
public:
    explicit TObjectAccounting(const std::vector<HMODULE>& modules);

    TLiveObjects Now() const;

private:
    hooks::LiveHandles FHandles;
};

// The figures of `end` that differ from `start`; heap blocks and private memory may grow by the
// allowance given (caches that fill once, what the system's own calls keep). Empty when flat.
std::vector<std::string> NotFlat(const TLiveObjects& start, const TLiveObjects& end, std::size_t heapBlockSlack,
                                 std::size_t privateByteSlack);
