// The visual component package's one unit, run after the run-time library's by every package that
// uses it.
#pragma once

extern "C" void Vcl_Initialization();
extern "C" void Vcl_Finalization();
