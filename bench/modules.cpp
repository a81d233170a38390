/*
 * Sorts the loaded modules into those built with the program and those of the C++ runtime, and
 * finds the module that holds an address. A module counts as the program's own when its folder
 * matches the executable's; runtime DLLs are taken out by name even when they lie in that folder.
 * The two lists therefore do not overlap, and a caller may join them without counting a module
 * twice.
 */
#include "modules.h"
#include <psapi.h>
#include <string>
#include "tools/instrument/import_table.h"

namespace {

constexpr const char* kRuntimeDlls[] = {"libstdc++-6.dll", "libgcc_s_dw2-1.dll", "libgcc_s_seh-1.dll",
                                        "libwinpthread-1.dll"};

// Gives the path up to but without its last separator, so C:\b\x.exe yields C:\b, and an empty
// string when the path has no separator.
std::string Folder(HMODULE module) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    std::string folder(path, length);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool IsRuntime(HMODULE module) {
    const std::string name = hooks::ModuleName(module);
    for (const char* runtime : kRuntimeDlls)
        if (hooks::SameDllName(name, runtime)) return true;
    return false;
}

} // namespace

// Built together, they sit in the executable's folder: the packages and the panel's library.
std::vector<HMODULE> OurModules() {
    const HMODULE program = GetModuleHandleA(nullptr);
    std::vector<HMODULE> modules{program};
    const std::string folder = Folder(program);
    HMODULE loaded[512];
    DWORD bytes = 0;
    if (!EnumProcessModules(GetCurrentProcess(), loaded, sizeof loaded, &bytes)) return modules;
    const DWORD count = bytes / sizeof(HMODULE);
    // EnumProcessModules reports the bytes needed for the whole list, which can exceed the array,
    // so the index also stops at 512.
    for (DWORD i = 0; i < count && i < 512; ++i)
        if (loaded[i] != program && !IsRuntime(loaded[i]) && hooks::SameDllName(Folder(loaded[i]), folder))
            modules.push_back(loaded[i]);
    return modules;
}

std::vector<HMODULE> RuntimeModules() {
    std::vector<HMODULE> modules;
    for (const char* name : kRuntimeDlls)
        if (HMODULE module = GetModuleHandleA(name)) modules.push_back(module);
    return modules;
}

HMODULE ModuleOf(const void* address) {
    HMODULE module = nullptr;
    // The flag leaves the reference count alone, so the caller must not free the handle. An
    // address outside every module leaves it null.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}
