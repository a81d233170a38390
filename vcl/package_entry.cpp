// The entry points and the unit of vcl160, a package like any other.
#include "vcl/package_units.h"
#include "rtl/package_units.h"

namespace {
int VclUnitCounter = 0;
const TUnitEntry Units[] = {{"Rtl", &Rtl_Initialization, &Rtl_Finalization},
                            {"Vcl", &Vcl_Initialization, &Vcl_Finalization}};
} // namespace

extern "C" void Vcl_Initialization() { --VclUnitCounter; }
extern "C" void Vcl_Finalization() { ++VclUnitCounter; }

extern "C" void Initialize() { InitializeUnits(Units, 2); }
extern "C" void Finalize() { FinalizeUnits(Units, 2); }
