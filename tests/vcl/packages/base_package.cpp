// A package that others require; it needs only the runtime libraries.
#include "package_log.h"
#include "vcl/packages.h"

static const char* const Requires[] = {"rtl160", "vcl160"};
static const TPackageInfo Info = {PackageInfoVersion, "Test base package", Requires, 2, nullptr, 0};

extern "C" const TPackageInfo* PackageInfo() { return &Info; }
extern "C" void Initialize() { LogPackageEvent("base:Initialize"); }
extern "C" void Finalize() { LogPackageEvent("base:Finalize"); }
