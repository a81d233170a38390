// Hands out a test's own OpenGL extension functions: a hook on wglGetProcAddress answers the
// given names with the given functions and forwards every other name to the real one.
//
//   ExtensionFunctions ext(module, {{"wglChoosePixelFormatARB", AsProc(&ChooseFormatForTest)}});
#pragma once
#include <windows.h>
#include <map>
#include <string>

#include "tools/instrument/import_hook.h"

namespace hooks {

// Any function pointer as the PROC that wglGetProcAddress returns.
template <class Function> PROC AsProc(Function* function) {
    // Through void(*)(), which converts to every function pointer without a warning.
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(function));
}

class ExtensionFunctions {
public:
    ExtensionFunctions(HMODULE module, std::map<std::string, PROC> functions, CallLog* log = nullptr);

    // The lookups made, answered or forwarded.
    const WREL_HOOK(wglGetProcAddress) & Lookups() const { return FHook; }

private:
    std::map<std::string, PROC> FFunctions;
    WREL_HOOK(wglGetProcAddress) FHook;
};

} // namespace hooks
