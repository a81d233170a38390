// Packages: DLLs that carry components, loaded by absolute path, with their information and entry points.
//
// A package exports, unmangled (extern "C"):
//   const TPackageInfo* PackageInfo();   what the package is and needs
//   void Initialize();                   called once it and its required packages are loaded
//   void Finalize();                     called before it is freed
#pragma once
#include <functional>
#include <windows.h>
#include "rtl/object.h"
#include "rtl/ustring.h"

// A unit of a package and the procedure that registers its components with a design host.
struct TPackageUnit {
    const char* Name;
    void (*Register)();   // null for a unit without components
};

constexpr unsigned PackageInfoVersion = 1;

struct TPackageInfo {
    unsigned Version;              // PackageInfoVersion
    const char* Description;
    // Module names of the required packages (without ".bpl"), loaded in this order from the
    // package's own folder. A required module without PackageInfo is a runtime library: loaded, no
    // entry points called.
    const char* const* Requires;
    int RequiresCount;
    const TPackageUnit* Units;
    int UnitCount;
};

using TPackageInfoProc = const TPackageInfo* (*)();

// Loads a package by absolute path (never through the DLL search path), its required packages
// first, and calls its Initialize. Loading one already loaded counts one more load. On any fault an
// Exception names the file and the fault, and nothing the call loaded stays loaded.
HMODULE LoadPackage(const String& path);
// Calls the package's Finalize, frees it, then the required packages its load brought in. A
// Finalize that fails still lets all of them go; then an Exception names the package and the fault.
void UnloadPackage(HMODULE package);
// The information of a loaded package; an Exception for a module that is none.
const TPackageInfo& GetPackageInfo(HMODULE package);
// Calls the Register procedure of each of the package's units, in order.
void RegisterPackage(HMODULE package);

// Component registration: RegisterComponents hands the classes to the hook a design host
// installed; without one it does nothing.
using TRegisterComponentsHook = std::function<void(const String& page, TClass const* classes, int count)>;
void SetRegisterComponentsHook(TRegisterComponentsHook hook);
void RegisterComponents(const String& page, TClass const* classes, int count);
