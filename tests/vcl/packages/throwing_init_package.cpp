// A package whose Initialize fails after its required package started, with an exception of the
// kind INIT_THROWS names; the classes are the module's own, gone once it is unloaded.
#include <stdexcept>
#include "package_log.h"
#include "rtl/exceptions.h"

namespace {
struct EPackageRefusal : Exception {
    using Exception::Exception;
};
struct PackageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct NotAnException {
    int Code;
};
} // namespace

extern "C" void Initialize() {
    LogPackageEvent("throwing:Initialize");
#if INIT_THROWS == 1
    throw EPackageRefusal("refused");
#elif INIT_THROWS == 2
    throw PackageError("refused by the C++ library");
#else
    throw NotAnException{7};
#endif
}
extern "C" void Finalize() { LogPackageEvent("throwing:Finalize"); }
