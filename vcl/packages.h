// Packages: DLLs with the .bpl suffix that carry components, loaded by absolute path. What a
// package is and needs is read from its resources (vcl/package_info.h); it exports, unmangled:
//   void Initialize();      called once it and its required packages are loaded
//   void Finalize();        called before it is freed
//   void UNIT_Register();   for each contained unit that registers components (design hosts only)
#pragma once
#include <functional>
#include <windows.h>
#include "rtl/object.h"
#include "rtl/ustring.h"
#include "vcl/package_info.h"

// Loads a package by absolute path (never through the DLL search path), its required packages
// first, and calls its Initialize. Loading one already loaded, by any spelling of its path, counts
// one more load. On any fault an Exception starts with the path as given and names the fault (and
// the required package at fault), and nothing the call loaded stays loaded.
HMODULE LoadPackage(const String& path);
// Calls the package's Finalize, frees it, then the required packages its load brought in. A
// Finalize that fails still lets all of them go; then an Exception names the package and the fault.
void UnloadPackage(HMODULE package);
// The information of a loaded package; an Exception for a module that is none.
const TPackageInfo& GetPackageInfo(HMODULE package);
// Calls the Register procedure of each of the package's units that has one, in unit order.
void RegisterPackage(HMODULE package);

// Component registration: RegisterComponents hands the classes to the hook a design host
// installed; without one it does nothing.
using TRegisterComponentsHook = std::function<void(const String& page, TClass const* classes, int count)>;
void SetRegisterComponentsHook(TRegisterComponentsHook hook);
void RegisterComponents(const String& page, TClass const* classes, int count);
