// The package entry points the host's package loader calls.
#include "package/Openglwrel.h"
#include "rtl/package_units.h"
#include "vcl/package_units.h"

namespace {
// Both entry points pass this one table, so a row added here reaches start-up and shutdown alike;
// Rtl and Vcl stand ahead of the package's own units.
const TUnitEntry Units[] = {
    {"Rtl", &Rtl_Initialization, &Rtl_Finalization},
    {"Vcl", &Vcl_Initialization, &Vcl_Finalization},
    {"Openglwrel", &Openglwrel_Initialization, &Openglwrel_Finalization},
    {"Topenglwrelpanel", &Topenglwrelpanel_Initialization, &Topenglwrelpanel_Finalization},
};
// Taken from the array itself, 4 for these rows, so it follows any change.
constexpr int UnitCount = sizeof Units / sizeof Units[0];
} // namespace

extern "C" void Initialize() { InitializeUnits(Units, UnitCount); }
extern "C" void Finalize() { FinalizeUnits(Units, UnitCount); }
