/*
 * Takes snapshots of what the process holds and compares two of them. Now() combines handle counts
 * kept by FHandles, an enumeration of the thread's windows, and walks over the heaps and the
 * address space. The handle counts cover only the lifetime of FHandles, so both snapshots given to
 * NotFlat should come from the same TObjectAccounting.
 */
#include "live_objects.h"

namespace {

constexpr char kProbeClassName[] = "MultiSampleOpenGLClass";

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

// EnumChildWindows already descends to grandchildren, so CountChild must not recurse, or deeper
// windows would be counted more than once. Returning TRUE keeps the enumeration going.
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
    // GetProcessHeaps may return more than the array holds; the second bound keeps the index
    // inside it.
    for (DWORD i = 0; i < count && i < 256; ++i) {
        // The lock keeps other threads from changing the heap during the walk; a heap that cannot
        // be locked adds nothing to the count.
        if (!HeapLock(heaps[i])) continue;
        // HeapWalk starts at the heap's first entry only when lpData is null, hence a zeroed entry
        // for each heap.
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
    // Each step goes to the end of the region just described: base 0x10000 with size 0x3000 leads
    // to 0x13000. VirtualQuery fails beyond the user address range, which ends the loop.
    for (auto* address = static_cast<const char*>(nullptr);
         VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
        // An empty region would leave the address unchanged and the loop would never end.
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

TObjectAccounting::TObjectAccounting(const std::vector<HMODULE>& modules) : FHandles(modules, {kProbeClassName}) {}

TLiveObjects TObjectAccounting::Now() const {
    using hooks::HandleKind;
    TLiveObjects now;
    now.DeviceContexts = FHandles.Count(HandleKind::DeviceContext);
    now.RenderingContexts = FHandles.Count(HandleKind::RenderingContext);
    now.Palettes = FHandles.Count(HandleKind::Palette);
    now.Fonts = FHandles.Count(HandleKind::Font);
    now.ProbeClasses = FHandles.Count(HandleKind::WindowClass);
    now.Windows = ThreadWindows();
    now.HeapBlocks = BusyHeapBlocks();
    now.PrivateBytes = PrivateBytes();
    now.GuiGdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    now.GuiUserObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return now;
}

// Handle and window counts must match exactly, so a fall is reported as well as a rise.
std::vector<std::string> NotFlat(const TLiveObjects& start, const TLiveObjects& end, std::size_t heapBlockSlack,
                                 std::size_t privateByteSlack) {
    std::vector<std::string> grown;
    if (end.DeviceContexts != start.DeviceContexts) grown.push_back("live DCs");
    if (end.RenderingContexts != start.RenderingContexts) grown.push_back("contexts");
    if (end.Palettes != start.Palettes) grown.push_back("palettes");
    if (end.Fonts != start.Fonts) grown.push_back("fonts");
    if (end.Windows != start.Windows) grown.push_back("windows");
    if (end.ProbeClasses != start.ProbeClasses) grown.push_back("probe classes");
    // Only growth beyond the slack counts: from 1000 blocks with a slack of 50, 1050 passes and
    // 1051 is reported.
    if (end.HeapBlocks > start.HeapBlocks + heapBlockSlack) grown.push_back("heap blocks");
    if (end.PrivateBytes > start.PrivateBytes + privateByteSlack) grown.push_back("private memory");
    return grown;
}
