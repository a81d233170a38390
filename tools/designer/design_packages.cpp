/*
 * Loads design packages and gathers the component classes they register into palette pages, which
 * it can then search by class name or print. The registration hook set by the constructor is what
 * fills the pages, so it has to be in place before any package is registered. The destructor takes
 * the hook away first and then unloads the packages.
 */
#include <cstdio>
#include <filesystem>
#include "designer.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "vcl/packages.h"

TDesignPackages::TDesignPackages() {
    SetRegisterComponentsHook([this](const String& page, TClass const* classes, int count) {
        const std::string name = page.ToUtf8();
        auto it = FPalette.begin();
        while (it != FPalette.end() && it->Name != name) ++it;
        // A page is made the first time its name is registered, so pages stand in order of first
        // use and a later package adds its classes to the same page.
        if (it == FPalette.end()) it = FPalette.insert(it, TPalettePage{name, {}});
        it->Classes.insert(it->Classes.end(), classes, classes + count);
    });
}

TDesignPackages::~TDesignPackages() {
    // The hook holds this object's address, so it goes before the object does.
    SetRegisterComponentsHook(nullptr);
    // In reverse order, as a later package may use an earlier one. Each failure is caught by
    // itself, so the rest are still unloaded and nothing escapes the destructor.
    for (auto it = FLoaded.rbegin(); it != FLoaded.rend(); ++it) {
        try {
            UnloadPackage(*it);
        } catch (const Exception& e) { std::fprintf(stderr, "designer: %s\n", e.Message().ToUtf8().c_str()); }
    }
}

namespace {} // namespace

std::filesystem::path DesignerFolder() {
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return std::filesystem::path(std::wstring(exe, n)).parent_path();
}

void TDesignPackages::Load(const std::string& path) {
    const std::filesystem::path given = FilePath(path);
    if (given.is_absolute()) return Load(given);
    std::error_code none;
    const std::filesystem::path here = std::filesystem::absolute(given, none);
    // A relative path is tried in the current folder first; when nothing is there, the designer's
    // own folder is taken without a further check.
    Load(std::filesystem::exists(here, none) ? here : DesignerFolder() / given);
}

void TDesignPackages::Load(const std::filesystem::path& file) {
    const std::wstring wide = file.wstring();
    const String path(std::u16string(wide.begin(), wide.end()));
    HMODULE package = LoadPackage(path);
    // Recorded before the check below, so that a refused run-time only package is still unloaded
    // at the end. FFiles gets only the accepted ones.
    FLoaded.push_back(package);
    if (!GetPackageInfo(package).DesignTime)
        throw Exception(path + String(": a run-time only package has nothing for a designer"));
    RegisterPackage(package);
    FFiles.push_back(file);
}

void TDesignPackages::LoadInstalled() { Load(DesignerFolder() / "OpenGLWrel.bpl"); }

TClass TDesignPackages::PaletteClass(const std::string& name) const {
    for (const TPalettePage& page : FPalette)
        for (TClass cls : page.Classes)
            if (SameText(cls->Name, name.c_str())) return cls;
    throw Exception(String("class '") + String(name) + String("' is on no palette page of the loaded packages"));
}

void PrintPalette(const std::vector<TPalettePage>& palette, std::ostream& out) {
    for (const TPalettePage& page : palette) {
        out << page.Name << "\n";
        for (TClass cls : page.Classes) out << "  " << cls->Name << "\n";
    }
}
