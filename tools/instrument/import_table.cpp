/*
 * Reads the import and export tables of a module already loaded in memory and swaps entries of its
 * import address table. The headers are checked first, then the imports made by name are listed as
 * slots, and filters on DLL and function name pick the ones wanted. ImportPatch stores a
 * replacement in the picked slots, keeps each former entry and puts it back when destroyed. Names
 * in the slots point into the image, so they last only while the module stays loaded.
 */
#include "tools/instrument/import_table.h"

#include <cctype>
#include <cstdio>

namespace hooks {
namespace {

// The module's import descriptors; the module is of this process's own width (PE32 on i686,
// PE32+ on x86_64), which the optional header's magic confirms.
const IMAGE_IMPORT_DESCRIPTOR* ImportDescriptors(HMODULE module) {
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The null test comes first so that no header is read through a null handle. Otherwise the
    // handle is the image's base address, to which the tables' relative addresses are added.
    if (!module || dos->e_magic != IMAGE_DOS_SIGNATURE)
        throw std::invalid_argument("import table: module handle is not a loaded image");
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        throw std::invalid_argument("import table: " + ModuleName(module) +
                                    " is not a PE image of this process's width");
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without imports is not an error: the loops over descriptors test for null and yield
    // an empty list.
    if (dir.VirtualAddress == 0) return nullptr;
    return reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
}

// The table may lie in a read-only page, so the page is made writable for this one store and then
// gets its former protection back. If it cannot be made writable, this throws and the slot is
// unchanged.
void WriteSlot(void** slot, void* value) {
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
        throw std::runtime_error("import table: VirtualProtect failed with error " + std::to_string(GetLastError()));
    *slot = value;
    // VirtualProtect fails when its last argument is null, so `old` is passed again just to
    // receive a value.
    VirtualProtect(slot, sizeof *slot, old, &old);
}

} // namespace

std::string ModuleName(HMODULE module) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // The returned length bounds the copy, so a failed call, which returns 0, gives an empty name.
    // For "C:\app\hook_tests.exe" the last separator is at 6 and the result starts at 7.
    std::string name(path, length);
    size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::vector<std::string> ImportedDlls(HMODULE module) {
    auto* base = reinterpret_cast<const char*>(module);
    std::vector<std::string> dlls;
    for (auto* desc = ImportDescriptors(module); desc && desc->Name != 0; ++desc) dlls.emplace_back(base + desc->Name);
    return dlls;
}

std::vector<std::string> ExportedNames(HMODULE module) {
    auto* base = reinterpret_cast<const BYTE*>(module);
    ImportDescriptors(module); // checks that the module is an image of this process's width
    auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (dir.VirtualAddress == 0) return names;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char*>(base + nameRvas[i]));
    return names;
}

bool SameDllName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<ImportSlot> ImportsByName(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    std::vector<ImportSlot> slots;
    for (auto* desc = ImportDescriptors(module); desc && desc->Name != 0; ++desc) {
        // Without this separate name table the names cannot be read back: the loader has
        // overwritten the other one with addresses.
        if (desc->OriginalFirstThunk == 0) continue;
        const char* dll = reinterpret_cast<const char*>(base + desc->Name);
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        // The two arrays run in parallel: `names` still tells what was imported, while `entries`
        // holds the addresses the loader filled in. They must advance together, and a zero name
        // entry ends both.
        for (; names->u1.AddressOfData != 0; ++names, ++entries) {
            // An import by ordinal carries a number instead of a name, so there is nothing to
            // match.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            slots.push_back(
                {dll, reinterpret_cast<const char*>(byName->Name), reinterpret_cast<void**>(&entries->u1.Function)});
        }
    }
    return slots;
}

std::vector<void**> FindImportSlots(HMODULE module, std::string_view dll, std::string_view function) {
    std::vector<void**> slots;
    for (const ImportSlot& slot : ImportsByName(module))
        if (slot.function == function && SameDllName(slot.dll, dll)) slots.push_back(slot.address);
    // Throwing here means a returned list has at least one slot, which ImportPatch::Original()
    // relies on when it takes the first.
    if (slots.empty())
        throw ImportNotFound(ModuleName(module) + " does not import " + std::string(function) + " from " +
                             std::string(dll));
    return slots;
}

std::vector<HMODULE> ModulesImporting(const std::vector<HMODULE>& modules, std::string_view dll,
                                      std::string_view function) {
    std::vector<HMODULE> importing;
    for (HMODULE module : modules)
        for (const ImportSlot& slot : ImportsByName(module))
            if (slot.function == function && SameDllName(slot.dll, dll)) {
                importing.push_back(module);
                // One match is enough: a module with several slots for the function is listed
                // once, and a patch on it finds all of them itself.
                break;
            }
    return importing;
}

ImportPatch::ImportPatch(HMODULE module, std::string_view dll, std::string_view function, void* replacement) {
    // The destructor does not run for an object whose constructor threw, so slots already recorded
    // are restored here before the exception goes on.
    try {
        for (void** slot : FindImportSlots(module, dll, function)) {
            void* original = *slot;
            WriteSlot(slot, replacement);
            FSlots.push_back({slot, original});
        }
    } catch (...) {
        Restore();
        throw;
    }
}

// The source must end up with no slots, or its destructor would undo the patch now owned by this
// object. HookCore's vector of patches moves them when it grows.
ImportPatch::ImportPatch(ImportPatch&& other) noexcept : FSlots(std::move(other.FSlots)) { other.FSlots.clear(); }

ImportPatch::~ImportPatch() { Restore(); }

void ImportPatch::Restore() noexcept {
    // Each slot has its own try, so one that cannot be written is reported and the rest are still
    // restored. Nothing may escape, as this also runs from the destructor.
    for (const Slot& slot : FSlots) {
        try {
            WriteSlot(slot.address, slot.original);
        } catch (const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); }
    }
    FSlots.clear();
}

} // namespace hooks
