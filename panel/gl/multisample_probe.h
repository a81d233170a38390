// A hidden window of the panel's device with a context of its own current, for the searches that
// need the ARB pixel-format query before the panel's window has a format: the multisample search
// and the format request. Everything it makes goes before Search returns, on every path.
#pragma once
#include <functional>
#include <windows.h>
#include "panel/gl/context_functions.h"
#include "rtl/ustring.h"

// Where the probe's failures go: `System` with the failed call's prefix (the system's last error
// is still set), `Raised` with the message of an Exception raised while it ran.
struct TProbeErrors {
    std::function<void(const char* prefix)> System;
    std::function<void(const String& message)> Raised;
};

class TMultiSampleProbe {
public:
    // A probe under `owner` (the panel's window) whose format `pfd` chooses.
    TMultiSampleProbe(HWND owner, const PIXELFORMATDESCRIPTOR& pfd, TProbeErrors errors)
        : FOwner(owner), FPfd(pfd), FErrors(std::move(errors)) {}

    // Runs `search` with the probe's context current and that context's functions: its result, or
    // -1 when the probe could not be made.
    int Search(const std::function<int(HDC, TContextFunctions&)>& search) const;

private:
    HWND FOwner;
    PIXELFORMATDESCRIPTOR FPfd;
    TProbeErrors FErrors;
};
