// The modules whose calls the benchmarks count: the program and the framework's packages, and the
// C++ runtime that allocates on their behalf.
#pragma once
#include <windows.h>
#include <vector>

// The executable and the modules loaded from its folder but the C++ runtime: the program, the
// framework's packages and the panel.
std::vector<HMODULE> OurModules();
// The C++ runtime's DLLs that are loaded (operator new allocates in libstdc++).
std::vector<HMODULE> RuntimeModules();
// The module holding `address`.
HMODULE ModuleOf(const void* address);
