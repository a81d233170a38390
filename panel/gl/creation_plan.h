// One creation of the panel's binding (one WM_CREATE): the descriptor composed once, the requests
// resolved once, what the steps decided, and the device context, palette and context the creation
// took, held here until they are committed into FDC, FPalette and FRC.
#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>
#include <windows.h>
#include "panel/api/context_report.h"
#include "panel/api/context_request.h"
#include "panel/api/format_request.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/context_functions.h"

class TOpenGLWrelPanel;
class TPanelFeatures;

struct TSurfaceHandles {
    HDC DC = nullptr;
    HPALETTE Palette = nullptr;
    HGLRC RC = nullptr;
};

// Which release: a creation that failed before it had a context, the teardown, or the legacy
// context a requested one replaced.
enum class TRelease { FailedCreation, Teardown, ReplacedContext };

// The one release sequence, in reverse order of taking: the current context, the context, the
// palette, the device context, each as far as held. Every part runs even when the host's OnError
// raises on a report; the first such exception is kept in `raised` for the caller to pass on.
void ReleaseSurface(TOpenGLWrelPanel& panel, TSurfaceHandles& held, TRelease release, std::exception_ptr& raised);

class TCreationPlan {
public:
    // Composes the panel's descriptor, lets every step put in its request, then resolves them.
    TCreationPlan(TOpenGLWrelPanel& panel, TPanelFeatures& features);
    TCreationPlan(const TCreationPlan&) = delete;
    TCreationPlan& operator=(const TCreationPlan&) = delete;
    // Whatever is still held goes to the panel's fields, for the teardown (a raise left it here).
    ~TCreationPlan() { Commit(); }

    TOpenGLWrelPanel& Panel;
    // The descriptor of the panel's own window, composed from the properties.
    const PIXELFORMATDESCRIPTOR Composed;
    // The report is collected for this creation.
    const bool ReportWanted;

    // Put in at Prepare by their steps; null when not asked for.
    const TOpenGLFormatRequest* FormatRequest = nullptr;
    const TOpenGLContextRequest* ContextRequest = nullptr;
    // The format request (or none) with every FromProperties replaced by the properties' value.
    TOpenGLFormatRequest Asked;
    // A context of the share group to share objects with, and whether the context made shares.
    HGLRC SharePartner = nullptr;
    bool ContextShared = false;

    // 0 while no step chose a format, -1 when the descriptor is to choose, else the index.
    int Format = 0;
    // The chosen format as the system describes it, once it is set.
    PIXELFORMATDESCRIPTOR Described{};
    // The driver functions of the panel's context, looked up as first used.
    TContextFunctions& Functions;

    // What the steps obtained, for the report to copy as the creation reaches each stage.
    // Every fallback step taken, in order.
    std::vector<String> Notes;
    // The format request's search chose Format, with these traits.
    bool FormatByARB = false;
    TFormatTraits Chosen{};
    // The requested context replaced the legacy one; bit n: row n of kContextFlags was left out
    // of the request (its extension is not listed).
    bool ContextByAttribs = false;
    std::uint32_t FlagsLeftOut = 0;
    // The swap interval asked for, and as read back once applied.
    std::optional<int> SwapIntervalAsked, SwapInterval;
    // The driver's debug messages of this context, as the debug output step counts them.
    const TOpenGLDebugOutputReport* DebugOutput = nullptr;

    HDC DC() const { return FHeld.DC; }
    HPALETTE Palette() const { return FHeld.Palette; }
    HGLRC RC() const { return FHeld.RC; }
    void TakeDC(HDC dc) { FHeld.DC = dc; }
    void TakePalette(HPALETTE palette) { FHeld.Palette = palette; }
    void TakeContext(HGLRC rc) { FHeld.RC = rc; }
    // The held context gives way to `made`; the old one goes through the release sequence.
    void ReplaceContext(HGLRC made);

    // The failure of a creation that holds no context yet: the report (none when `prefix` is
    // null: it was made already), the release, and false. The device context's value stays in
    // FDC: the teardown releases it once more.
    bool Fail(const char* prefix);
    // The handles go into FDC, FPalette and FRC.
    void Commit();

private:
    TSurfaceHandles FHeld;
    bool FCommitted = false;
};
