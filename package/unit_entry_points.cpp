// The package's own two units. Neither has initialisation work: each entry point only counts.
#include "package/Openglwrel.h"

namespace {
int OpenglwrelCounter = 0;
int TopenglwrelpanelCounter = 0;
const TDebuggerUnit Units[] = {{"Openglwrel", &OpenglwrelCounter}, {"Topenglwrelpanel", &TopenglwrelpanelCounter}};
} // namespace

extern "C" const TDebuggerUnitTable DebuggerUnitTable = {2, Units};

extern "C" void Openglwrel_Initialization() { --OpenglwrelCounter; }
extern "C" void Openglwrel_Finalization() { ++OpenglwrelCounter; }
extern "C" void Topenglwrelpanel_Initialization() { --TopenglwrelpanelCounter; }
extern "C" void Topenglwrelpanel_Finalization() { ++TopenglwrelpanelCounter; }
