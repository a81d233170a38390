/*
 * Keeps a running record of handles by hooking the functions that make and release them in the
 * given modules. Each hook calls the real function first, then tells the shared recorder of a
 * handle taken or given back, but only if the call succeeded. Hooks are added for the functions
 * the modules import and stay until the object is destroyed. If adding one throws, those already
 * in place are removed with the members.
 */
#include "tools/instrument/live_handles.h"
#include <algorithm>
#include "tools/instrument/import_hook.h"

namespace hooks {
namespace {

// Each hooked function has its own hook type; this base lets one vector own them all, and its
// virtual destructor is what ends each hook.
struct AnyHook {
    virtual ~AnyHook() = default;
};

// Only counted: the hooks stay for a whole run and keep no calls.
template <class Hook> struct CountingHook final : AnyHook {
    CountingHook(const std::vector<HMODULE>& modules, std::string_view dll) : hook(modules, dll) {
        hook.KeepCalls(false);
    }
    Hook hook;
};

} // namespace

struct LiveHandles::Hooks {
    std::vector<std::unique_ptr<AnyHook>> hooks;

    // Hooks the function where the modules import it; `track(real, args...)` makes the call.
    template <class Hook, class Track>
    void Add(const std::vector<HMODULE>& modules, std::string_view dll, Track track) {
        // A hook throws ImportNotFound for a module that lacks the import, so only the importing
        // modules are passed on, and a function that none imports gets no hook.
        const std::vector<HMODULE> importing = ModulesImporting(modules, dll, Hook::Function());
        if (importing.empty()) return;
        auto counting = std::make_unique<CountingHook<Hook>>(importing, dll);
        // The behaviour replaces the forwarding to the real function, so `track` must call `real`
        // itself and return its result. `real` is the address found before patching; calling
        // through a patched import would come back into the hook.
        counting->hook.Replace([real = counting->hook.Real(), track](auto... args) { return track(real, args...); });
        hooks.push_back(std::move(counting));
    }
};

LiveHandles::LiveHandles(const std::vector<HMODULE>& modules, std::vector<std::string> classNames)
    : FClassNames(std::move(classNames)), FHooks(std::make_unique<Hooks>()) {
    // The hooks refer to the recorder, and through `counted` to this object, by address. That
    // holds because the object cannot be copied and its hooks are destroyed before its other
    // members.
    HandleRecorder& r = FRecorder;
    const auto taken = [&r](HandleKind kind) {
        // Builds the behaviour shared by the functions that return a new handle. A null result
        // means nothing was made, so it is passed back unrecorded.
        return [&r, kind](auto real, auto... args) {
            const auto made = real(args...);
            if (made) r.Take(kind, made);
            return made;
        };
    };
    // A class name argument may be an atom, a small integer in place of a pointer. It must be
    // ruled out before the search, which would read it as text.
    const auto counted = [this](LPCSTR name) {
        return name && !IS_INTRESOURCE(name) &&
               std::find(FClassNames.begin(), FClassNames.end(), name) != FClassNames.end();
    };
    Hooks& h = *FHooks;
    h.Add<WREL_HOOK(GetDC)>(modules, "user32.dll", taken(HandleKind::DeviceContext));
    h.Add<WREL_HOOK(GetWindowDC)>(modules, "user32.dll", taken(HandleKind::DeviceContext));
    h.Add<WREL_HOOK(CreateCompatibleDC)>(modules, "gdi32.dll", taken(HandleKind::DeviceContext));
    h.Add<WREL_HOOK(ReleaseDC)>(modules, "user32.dll", [&r](auto real, HWND window, HDC dc) {
        const int released = real(window, dc);
        if (released) r.Give({HandleKind::DeviceContext}, dc);
        return released;
    });
    h.Add<WREL_HOOK(DeleteDC)>(modules, "gdi32.dll", [&r](auto real, HDC dc) {
        const BOOL deleted = real(dc);
        if (deleted) r.Give({HandleKind::DeviceContext}, dc);
        return deleted;
    });
    h.Add<WREL_HOOK(wglCreateContext)>(modules, "opengl32.dll", taken(HandleKind::RenderingContext));
    h.Add<WREL_HOOK(wglDeleteContext)>(modules, "opengl32.dll", [&r](auto real, HGLRC rc) {
        const BOOL deleted = real(rc);
        if (deleted) r.Give({HandleKind::RenderingContext}, rc);
        return deleted;
    });
    h.Add<WREL_HOOK(CreatePalette)>(modules, "gdi32.dll", taken(HandleKind::Palette));
    h.Add<WREL_HOOK(CreateFontIndirectA)>(modules, "gdi32.dll", taken(HandleKind::Font));
    h.Add<WREL_HOOK(CreateFontIndirectW)>(modules, "gdi32.dll", taken(HandleKind::Font));
    h.Add<WREL_HOOK(CreateFontA)>(modules, "gdi32.dll", taken(HandleKind::Font));
    h.Add<WREL_HOOK(DeleteObject)>(modules, "gdi32.dll", [&r](auto real, HGDIOBJ object) {
        const BOOL deleted = real(object);
        // DeleteObject frees several kinds of object and its argument does not say which, so both
        // kinds counted here are offered to the recorder.
        if (deleted) r.Give({HandleKind::Palette, HandleKind::Font}, object);
        return deleted;
    });
    // A class is counted by its instance: UnregisterClassA names it by name and instance.
    h.Add<WREL_HOOK(RegisterClassExA)>(modules, "user32.dll", [&r, counted](auto real, const WNDCLASSEXA* wc) {
        const ATOM atom = real(wc);
        // The atom is tested first, so `wc` is read only after a successful registration. Classes
        // not listed in `classNames` are left out, here and on unregistering, so that both sides
        // match.
        if (atom && counted(wc->lpszClassName)) r.Take(HandleKind::WindowClass, wc->hInstance);
        return atom;
    });
    h.Add<WREL_HOOK(RegisterClassA)>(modules, "user32.dll", [&r, counted](auto real, const WNDCLASSA* wc) {
        const ATOM atom = real(wc);
        if (atom && counted(wc->lpszClassName)) r.Take(HandleKind::WindowClass, wc->hInstance);
        return atom;
    });
    h.Add<WREL_HOOK(UnregisterClassA)>(modules, "user32.dll",
                                       [&r, counted](auto real, LPCSTR name, HINSTANCE instance) {
                                           const BOOL unregistered = real(name, instance);
                                           if (unregistered && counted(name))
                                               r.Give({HandleKind::WindowClass}, instance);
                                           return unregistered;
                                       });
}

// Defined here because destroying the unique_ptr needs the complete Hooks type, which the header
// only declares.
LiveHandles::~LiveHandles() = default;

} // namespace hooks
