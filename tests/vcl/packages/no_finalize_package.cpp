// A package without its Finalize entry point.
#include "package_log.h"

extern "C" void Initialize() { LogPackageEvent("nofinalize:Initialize"); }
