#include "vcl/packages.h"
#include <cctype>
#include <exception>
#include <string>
#include <vector>
#include "rtl/exceptions.h"
#include "vcl/win32_error.h"

namespace {

struct LoadedModule {
    HMODULE Module;
    std::string Path;
    const TPackageInfo* Info;        // null for a runtime library
    std::vector<HMODULE> Required;   // what this module's load brought in, in load order
    int Loads;
};

std::vector<LoadedModule>& Loaded() {
    static std::vector<LoadedModule> modules;
    return modules;
}

LoadedModule* Find(HMODULE module) {
    for (LoadedModule& m : Loaded())
        if (m.Module == module) return &m;
    return nullptr;
}

LoadedModule* FindPath(const std::string& path) {
    for (LoadedModule& m : Loaded())
        if (SameText(m.Path.c_str(), path.c_str())) return &m;
    return nullptr;
}

// An exported function of a module, or null.
template <class F> F ExportOf(HMODULE module, const char* name) {
    // Through void (*)(), the generic function pointer type, which any function pointer casts from.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool IsAbsolute(const std::string& path) {
    bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                 (path[2] == '\\' || path[2] == '/');
    bool unc = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    return drive || unc;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

[[noreturn]] void Fail(const std::string& path, const String& fault) {
    throw Exception(String::FromAnsi(path) + String(": ") + fault);
}

void Release(HMODULE module);

// Releases what a failed load brought in, newest first.
void ReleaseAll(std::vector<HMODULE>& modules) {
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) Release(*it);
    modules.clear();
}

HMODULE Acquire(const std::string& path, bool required) {
    if (LoadedModule* m = FindPath(path)) {
        ++m->Loads;
        return m->Module;
    }
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) Fail(path, String("cannot load the package: ") + SystemErrorText(GetLastError()));
    auto infoProc = ExportOf<TPackageInfoProc>(module, "PackageInfo");
    if (!infoProc && required) {
        Loaded().push_back(LoadedModule{module, path, nullptr, {}, 1});
        return module;
    }
    const TPackageInfo* info = infoProc ? infoProc() : nullptr;
    auto init = ExportOf<void (*)()>(module, "Initialize");
    auto fini = ExportOf<void (*)()>(module, "Finalize");
    String fault;
    if (!infoProc) fault = "not a package (it exports no PackageInfo)";
    else if (!info || info->Version != PackageInfoVersion) fault = "its package information has an unknown version";
    else if (!init) fault = "the package entry point Initialize is missing";
    else if (!fini) fault = "the package entry point Finalize is missing";
    if (!fault.IsEmpty()) {
        FreeLibrary(module);
        Fail(path, fault);
    }
    std::vector<HMODULE> requiredModules;
    try {
        for (int i = 0; i < info->RequiresCount; ++i) {
            std::string requiredPath = FolderOf(path) + info->Requires[i] + ".bpl";
            if (GetFileAttributesA(requiredPath.c_str()) == INVALID_FILE_ATTRIBUTES)
                Fail(path, String("the required package ") + String(info->Requires[i]) + String(" is not at ") +
                               String::FromAnsi(requiredPath));
            requiredModules.push_back(Acquire(requiredPath, true));
        }
        init();
    } catch (...) {
        ReleaseAll(requiredModules);
        FreeLibrary(module);
        throw;
    }
    Loaded().push_back(LoadedModule{module, path, info, std::move(requiredModules), 1});
    return module;
}

void Release(HMODULE module) {
    LoadedModule* m = Find(module);
    if (!m || --m->Loads > 0) return;
    LoadedModule gone = std::move(*m);
    Loaded().erase(Loaded().begin() + (m - Loaded().data()));
    std::exception_ptr failure;
    if (gone.Info) {
        try {
            ExportOf<void (*)()>(gone.Module, "Finalize")();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    FreeLibrary(gone.Module);
    ReleaseAll(gone.Required);
    if (failure) std::rethrow_exception(failure);
}

TRegisterComponentsHook& Hook() {
    static TRegisterComponentsHook hook;
    return hook;
}

} // namespace

HMODULE LoadPackage(const String& path) {
    std::string file = path.ToAnsi();
    if (!IsAbsolute(file)) Fail(file, "a package is loaded by absolute path only");
    return Acquire(file, false);
}

void UnloadPackage(HMODULE package) {
    LoadedModule* m = Find(package);
    if (!m || !m->Info) throw Exception("UnloadPackage: the module is not a loaded package");
    Release(package);
}

const TPackageInfo& GetPackageInfo(HMODULE package) {
    LoadedModule* m = Find(package);
    if (!m || !m->Info) throw Exception("GetPackageInfo: the module is not a loaded package");
    return *m->Info;
}

void RegisterPackage(HMODULE package) {
    const TPackageInfo& info = GetPackageInfo(package);
    for (int i = 0; i < info.UnitCount; ++i)
        if (info.Units[i].Register) info.Units[i].Register();
}

void SetRegisterComponentsHook(TRegisterComponentsHook hook) { Hook() = std::move(hook); }

void RegisterComponents(const String& page, TClass const* classes, int count) {
    if (Hook()) Hook()(page, classes, count);
}
