// A package whose second required package does not exist.
#include "package_log.h"
#include "vcl/packages.h"

static const char* const Requires[] = {"test_base_pkg", "test_absent_pkg"};
static const TPackageInfo Info = {PackageInfoVersion, "Needs a missing package", Requires, 2, nullptr, 0};

extern "C" const TPackageInfo* PackageInfo() { return &Info; }
extern "C" void Initialize() { LogPackageEvent("missing:Initialize"); }
extern "C" void Finalize() { LogPackageEvent("missing:Finalize"); }
