// A package whose Finalize fails with an exception of a class of its own, which is gone once the
// package is unloaded.
#include "package_log.h"
#include "rtl/exceptions.h"

namespace {
struct EPackageFault : Exception {
    using Exception::Exception;
};
} // namespace

extern "C" void Initialize() { LogPackageEvent("throwingfini:Initialize"); }
extern "C" void Finalize() {
    LogPackageEvent("throwingfini:Finalize");
    throw EPackageFault("cannot stop");
}
