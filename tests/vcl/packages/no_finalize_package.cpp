// A package without its Finalize entry point.
#include "package_log.h"
#include "vcl/packages.h"

static const TPackageInfo Info = {PackageInfoVersion, "Lacks Finalize", nullptr, 0, nullptr, 0};

extern "C" const TPackageInfo* PackageInfo() { return &Info; }
extern "C" void Initialize() { LogPackageEvent("nofinalize:Initialize"); }
