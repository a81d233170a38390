#include "vcl/packages.h"
#include <cctype>
#include <exception>
#include <string>
#include <vector>
#include "rtl/exceptions.h"
#include "vcl/win32_error.h"

namespace {

// Paths are kept in UTF-8 for messages and handed to the wide system calls, so that no folder or
// file name is lost to the ANSI code page.
struct LoadedModule {
    HMODULE Module;
    std::wstring FullPath; // normalised, to know a file by any spelling of its path
    std::string Path;      // as first asked for
    TPackageInfo Info;
    std::vector<HMODULE> Required; // what this module's load brought in, in load order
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

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

LoadedModule* FindPath(const std::wstring& fullPath) {
    for (LoadedModule& m : Loaded())
        if (SamePath(m.FullPath, fullPath)) return &m;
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

std::wstring WideOf(const std::string& utf8) {
    String text(utf8);
    return std::wstring(text.Data().begin(), text.Data().end());
}

// The path with "." and ".." resolved and every separator a backslash; as given when the system
// cannot tell (the load then reports the fault).
std::wstring FullPathOf(const std::string& path) {
    std::wstring wide = WideOf(path);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(size);
    return full;
}

[[noreturn]] void Fail(const std::string& path, const String& fault) {
    throw Exception(String(path) + String(": ") + fault);
}

// Runs an entry point of a module. Whatever it raises is taken down to its message here, while
// the module is still loaded: the exception's class may live in the module and be gone once it
// is freed. Empty when it ran through.
String Run(void (*entry)()) {
    try {
        entry();
        return String();
    } catch (const Exception& e) { return e.Message(); } catch (const std::exception& e) {
        return String(e.what());
    } catch (...) { return "an exception of unknown type"; }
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

// The packages being loaded, outermost first: a requirement among them is a circle.
using LoadChain = std::vector<std::wstring>;

HMODULE Acquire(const std::string& path, LoadChain& chain);

// Loads the package's requirements in order into required; the fault when one fails.
String AcquireRequirements(const std::string& path, const TPackageInfo& info, LoadChain& chain,
                           std::vector<HMODULE>& required) {
    for (const std::string& name : info.Requires) {
        std::string requiredPath = FolderOf(path) + name + ".bpl";
        std::wstring full = FullPathOf(requiredPath);
        for (const std::wstring& loading : chain)
            if (SamePath(loading, full))
                return String("it requires the package ") + String(name) +
                       String(", which is already being loaded (a circular requirement)");
        if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
            return String("the required package ") + String(name) + String(" is not at ") + String(requiredPath);
        try {
            required.push_back(Acquire(requiredPath, chain));
        } catch (const Exception& e) {
            return String("its required package ") + String(name) + String(" failed to load: ") + e.Message();
        }
    }
    return String();
}

// Reads the module's package information and checks its entry points; the fault when it is no
// package.
String PackageFault(HMODULE module, TPackageInfo& info) {
    String fault;
    if (!ReadPackageInfo(module, info, fault)) return fault;
    if (!ExportOf<void (*)()>(module, "Initialize")) return "the package entry point Initialize is missing";
    if (!ExportOf<void (*)()>(module, "Finalize")) return "the package entry point Finalize is missing";
    return String();
}

HMODULE Acquire(const std::string& path, LoadChain& chain) {
    std::wstring full = FullPathOf(path);
    if (LoadedModule* m = FindPath(full)) {
        ++m->Loads;
        return m->Module;
    }
    HMODULE module = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) Fail(path, String("cannot load the package: ") + SystemErrorText(GetLastError()));
    // The same file under a name the path comparison cannot see through (a link, a short name).
    if (LoadedModule* m = Find(module)) {
        FreeLibrary(module);
        ++m->Loads;
        return module;
    }
    TPackageInfo info;
    String fault = PackageFault(module, info);
    if (fault.IsEmpty()) {
        std::vector<HMODULE> required;
        chain.push_back(full);
        try {
            fault = AcquireRequirements(path, info, chain, required);
        } catch (const std::exception& e) { fault = String("cannot load its required packages: ") + String(e.what()); }
        chain.pop_back();
        if (fault.IsEmpty()) {
            String failure = Run(ExportOf<void (*)()>(module, "Initialize"));
            if (!failure.IsEmpty()) fault = String("its Initialize failed: ") + failure;
        }
        if (fault.IsEmpty()) {
            Loaded().push_back(LoadedModule{module, full, path, std::move(info), std::move(required), 1});
            return module;
        }
        // The load's own fault is the one to report.
        try {
            ReleaseAll(required);
        } catch (...) {}
    }
    FreeLibrary(module);
    Fail(path, fault);
}

void Release(HMODULE module) {
    LoadedModule* m = Find(module);
    if (!m || --m->Loads > 0) return;
    LoadedModule gone = std::move(*m);
    Loaded().erase(Loaded().begin() + (m - Loaded().data()));
    String failure = Run(ExportOf<void (*)()>(gone.Module, "Finalize"));
    FreeLibrary(gone.Module);
    try {
        ReleaseAll(gone.Required);
    } catch (...) {
        if (failure.IsEmpty()) throw;
    }
    if (!failure.IsEmpty()) Fail(gone.Path, String("its Finalize failed: ") + failure);
}

TRegisterComponentsHook& Hook() {
    static TRegisterComponentsHook hook;
    return hook;
}

const LoadedModule& LoadedPackage(HMODULE package, const char* caller) {
    LoadedModule* m = Find(package);
    if (!m) throw Exception(String(caller) + String(": the module is not a loaded package"));
    return *m;
}

} // namespace

HMODULE LoadPackage(const String& path) {
    std::string file = path.ToUtf8();
    if (!IsAbsolute(file)) Fail(file, "a package is loaded by absolute path only");
    LoadChain chain;
    return Acquire(file, chain);
}

void UnloadPackage(HMODULE package) {
    LoadedPackage(package, "UnloadPackage");
    Release(package);
}

const TPackageInfo& GetPackageInfo(HMODULE package) { return LoadedPackage(package, "GetPackageInfo").Info; }

void RegisterPackage(HMODULE package) {
    const LoadedModule& m = LoadedPackage(package, "RegisterPackage");
    for (const std::string& unit : m.Info.Units) {
        auto registerUnit = ExportOf<void (*)()>(package, (unit + "_Register").c_str());
        if (!registerUnit) continue;
        String failure = Run(registerUnit);
        if (!failure.IsEmpty())
            Fail(m.Path, String("the Register of unit ") + String(unit) + String(" failed: ") + failure);
    }
}

void SetRegisterComponentsHook(TRegisterComponentsHook hook) { Hook() = std::move(hook); }

void RegisterComponents(const String& page, TClass const* classes, int count) {
    if (Hook()) Hook()(page, classes, count);
}
