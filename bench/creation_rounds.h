// Rounds of window creations for the creation figures, each timed from construction until the
// context is made (the panel's OnInit), the destruction untimed.
#pragma once
#include "panel_form.h"
#include "plain_gl_window.h"

// Seconds per creation of a form holding one panel of size pixels.
double PanelCreationRound(int creations, int size, const TPanelSetup& setup);
// Seconds per creation of a plain window of size pixels making its context with steps.
double PlainCreationRound(int creations, int size, const TPlainSteps& steps);
