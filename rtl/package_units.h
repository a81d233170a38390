// The units of a package as its Initialize and Finalize run them. A unit's entry points only count
// their calls on the unit's own counter (initialisation subtracts one, finalisation adds one).
#pragma once

struct TUnitEntry {
    const char* Name;
    void (*Initialization)();
    void (*Finalization)();
};

// Initialisations in table order.
void InitializeUnits(const TUnitEntry* units, int count);
// Finalisations in the reverse order.
void FinalizeUnits(const TUnitEntry* units, int count);

// The run-time library package's one unit, run first by every package that uses it.
extern "C" void Rtl_Initialization();
extern "C" void Rtl_Finalization();
