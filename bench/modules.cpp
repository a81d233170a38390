#include "modules.h"
#include <psapi.h>
#include <string>
#include "tests/support/import_table.h"

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    if (text.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - s.size() + i])) != s[i]) return false;
    return true;
}

} // namespace

std::vector<HMODULE> OurModules() {
    std::vector<HMODULE> modules{GetModuleHandleA(nullptr)};
    HMODULE loaded[512];
    DWORD bytes = 0;
    if (!EnumProcessModules(GetCurrentProcess(), loaded, sizeof loaded, &bytes)) return modules;
    const DWORD count = bytes / sizeof(HMODULE);
    for (DWORD i = 0; i < count && i < 512; ++i)
        if (EndsWith(hooks::ModuleName(loaded[i]), ".bpl")) modules.push_back(loaded[i]);
    return modules;
}

std::vector<HMODULE> RuntimeModules() {
    std::vector<HMODULE> modules;
    for (const char* name : {"libstdc++-6.dll", "libgcc_s_dw2-1.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"})
        if (HMODULE module = GetModuleHandleA(name)) modules.push_back(module);
    return modules;
}

HMODULE ModuleOf(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}
