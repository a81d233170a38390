// A package that only reports its entry points, as PACKAGE_LOG_NAME; what it requires is in its
// package information.
#include "package_log.h"

extern "C" void Initialize() { LogPackageEvent(PACKAGE_LOG_NAME ":Initialize"); }
extern "C" void Finalize() { LogPackageEvent(PACKAGE_LOG_NAME ":Finalize"); }
