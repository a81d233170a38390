// A package whose Finalize fails with an exception of a class of its own, which is gone once the
// package is unloaded.
#include "package_log.h"
#include "rtl/exceptions.h"
#include "vcl/packages.h"

namespace {
struct EPackageFault : Exception {
    using Exception::Exception;
};
} // namespace

static const char* const Requires[] = {"test_base_pkg"};
static const TPackageInfo Info = {PackageInfoVersion, "Fails to stop", Requires, 1, nullptr, 0};

extern "C" const TPackageInfo* PackageInfo() { return &Info; }
extern "C" void Initialize() { LogPackageEvent("throwingfini:Initialize"); }
extern "C" void Finalize() {
    LogPackageEvent("throwingfini:Finalize");
    throw EPackageFault("cannot stop");
}
