// The recorder read as live counts: the device contexts, rendering contexts, palettes, fonts and
// window classes that modules made and have not released, counted at their import tables for as
// long as this exists (GetGuiResources is a stub under Wine and returns 0). One at a time: it
// hooks the functions that make and release them.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "tools/instrument/handle_recorder.h"

namespace hooks {

class LiveHandles {
public:
    // Counts what `modules` make: device contexts from GetDC, GetWindowDC and CreateCompatibleDC
    // less ReleaseDC and DeleteDC, contexts from wglCreateContext less wglDeleteContext, palettes
    // and fonts less DeleteObject of them, and the classes named in `classNames` registered less
    // unregistered. Calls that fail change nothing.
    LiveHandles(const std::vector<HMODULE>& modules, std::vector<std::string> classNames);
    ~LiveHandles();
    LiveHandles(const LiveHandles&) = delete;
    LiveHandles& operator=(const LiveHandles&) = delete;

    long Count(HandleKind kind) const { return FRecorder.Live(kind); }

private:
    struct Hooks;
    HandleRecorder FRecorder;
    std::vector<std::string> FClassNames;
    // Last, so that the hooks go first: no call may reach the recorder once it is gone.
    std::unique_ptr<Hooks> FHooks;
};

} // namespace hooks
