#include "vcl/packages.h"
#include <cctype>
#include <exception>
#include <string>
#include <vector>
#include "rtl/exceptions.h"
#include "vcl/win32_error.h"

namespace {

// Paths are kept in UTF-8 and handed to the wide system calls, so that no folder or file name is
// lost to the ANSI code page.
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

// The wide form of a UTF-8 path, alive until the end of the full expression that uses it.
struct WideOf {
    explicit WideOf(const std::string& utf8) : Text(utf8) {}
    operator LPCWSTR() const { return reinterpret_cast<LPCWSTR>(Text.c_str()); }
    String Text;
};

[[noreturn]] void Fail(const std::string& path, const String& fault) {
    throw Exception(String(path) + String(": ") + fault);
}

void Release(HMODULE module);

// Releases modules newest first; one that fails to finalize does not keep the others loaded.
// The first failure is reported once all are released.
void ReleaseAll(std::vector<HMODULE>& modules) {
    std::exception_ptr first;
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        try {
            Release(*it);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    modules.clear();
    if (first) std::rethrow_exception(first);
}

HMODULE Acquire(const std::string& path, bool required) {
    if (LoadedModule* m = FindPath(path)) {
        ++m->Loads;
        return m->Module;
    }
    HMODULE module = LoadLibraryExW(WideOf(path), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
            if (GetFileAttributesW(WideOf(requiredPath)) == INVALID_FILE_ATTRIBUTES)
                Fail(path, String("the required package ") + String(info->Requires[i]) + String(" is not at ") +
                               String(requiredPath));
            requiredModules.push_back(Acquire(requiredPath, true));
        }
        try {
            init();
        } catch (const Exception& e) {
            Fail(path, String("its Initialize failed: ") + e.Message());
        }
    } catch (...) {
        // The load's own failure is the one to report.
        try {
            ReleaseAll(requiredModules);
        } catch (...) {
        }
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
    // A failure is taken down to its message while the module is still there: the exception's
    // class may live in the module and be gone once it is freed.
    bool failed = false;
    String failure;
    if (gone.Info) {
        try {
            ExportOf<void (*)()>(gone.Module, "Finalize")();
        } catch (const Exception& e) {
            failed = true, failure = e.Message();
        } catch (const std::exception& e) {
            failed = true, failure = String(e.what());
        } catch (...) {
            failed = true, failure = "an exception of unknown type";
        }
    }
    FreeLibrary(gone.Module);
    try {
        ReleaseAll(gone.Required);
    } catch (...) {
        if (!failed) throw;
    }
    if (failed) Fail(gone.Path, String("its Finalize failed: ") + failure);
}

TRegisterComponentsHook& Hook() {
    static TRegisterComponentsHook hook;
    return hook;
}

} // namespace

HMODULE LoadPackage(const String& path) {
    std::string file = path.ToUtf8();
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
