// A package whose Initialize fails with an exception, after its required package started.
#include "package_log.h"
#include "rtl/exceptions.h"
#include "vcl/packages.h"

static const char* const Requires[] = {"test_base_pkg"};
static const TPackageInfo Info = {PackageInfoVersion, "Fails to start", Requires, 1, nullptr, 0};

extern "C" const TPackageInfo* PackageInfo() { return &Info; }
extern "C" void Initialize() {
    LogPackageEvent("throwing:Initialize");
    throw Exception("refused");
}
extern "C" void Finalize() { LogPackageEvent("throwing:Finalize"); }
