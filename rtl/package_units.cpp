/*
 * Runs a package's unit table forwards to initialise and backwards to finalise, so the last unit
 * started is the first stopped.
 */
#include "rtl/package_units.h"

void InitializeUnits(const TUnitEntry* units, int count) {
    for (int i = 0; i < count; ++i) units[i].Initialization();
}

void FinalizeUnits(const TUnitEntry* units, int count) {
    for (int i = count - 1; i >= 0; --i) units[i].Finalization();
}

namespace {
int RtlUnitCounter = 0;
}

extern "C" void Rtl_Initialization() { --RtlUnitCounter; }
extern "C" void Rtl_Finalization() { ++RtlUnitCounter; }
