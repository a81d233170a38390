/*
 * Answers wglGetProcAddress from a map of test functions, falling back to the real lookup.
 */
#include "tools/instrument/extension_functions.h"

namespace hooks {

ExtensionFunctions::ExtensionFunctions(HMODULE module, std::map<std::string, PROC> functions, CallLog* log)
    : FFunctions(std::move(functions)), FHook(module, "OPENGL32.dll", log) {
    FHook.Replace([this](LPCSTR name) -> PROC {
        // An ordinal or null name is no readable string, so it skips the map.
        auto found = IS_INTRESOURCE(name) ? FFunctions.end() : FFunctions.find(name);
        return found != FFunctions.end() ? found->second : FHook.CallReal(name);
    });
}

} // namespace hooks
