// Entries of a module's import address table, found by imported DLL name and function name.
#pragma once
#include <windows.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hooks {

// The module does not import the function from that DLL; the message names all three.
class ImportNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file name of a loaded module, without its folder ("hook_tests.exe", "OpenGLWrel.bpl").
std::string ModuleName(HMODULE module);

// The DLLs the module imports from, in import-table order.
std::vector<std::string> ImportedDlls(HMODULE module);

// The names the module exports, in export-table order (sorted by the linker).
std::vector<std::string> ExportedNames(HMODULE module);

// One import-table slot of a module; the names point into the loaded image.
struct ImportSlot {
    std::string_view dll;
    std::string_view function;
    void** address;
};

// Every slot of `module` holding a function imported by name, in table order.
std::vector<ImportSlot> ImportsByName(HMODULE module);

// Every import-table slot of `module` holding `function` imported by name from `dll`; DLL names
// compare without case. Throws ImportNotFound when there is none.
std::vector<void**> FindImportSlots(HMODULE module, std::string_view dll, std::string_view function);

// The modules of `modules` that import `function` by name from `dll`.
std::vector<HMODULE> ModulesImporting(const std::vector<HMODULE>& modules, std::string_view dll,
                                      std::string_view function);

// Whether two DLL names are the same name, compared without case.
bool SameDllName(std::string_view a, std::string_view b);

// Writes `replacement` into every slot of one imported function and puts the former entries back
// when it ends.
class ImportPatch {
public:
    ImportPatch(HMODULE module, std::string_view dll, std::string_view function, void* replacement);
    ImportPatch(ImportPatch&& other) noexcept;
    ImportPatch& operator=(ImportPatch&&) = delete;
    ~ImportPatch();

    // The entry found before patching: the real function.
    void* Original() const { return FSlots.front().original; }

private:
    void Restore() noexcept;

    struct Slot {
        void** address;
        void* original;
    };
    std::vector<Slot> FSlots;
};

} // namespace hooks
