// The entry points that make rtl160 a package like any other.
#include "rtl/package_units.h"

namespace {
const TUnitEntry Units[] = {{"Rtl", &Rtl_Initialization, &Rtl_Finalization}};
}

extern "C" void Initialize() { InitializeUnits(Units, 1); }
extern "C" void Finalize() { FinalizeUnits(Units, 1); }
