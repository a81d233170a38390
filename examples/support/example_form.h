// What every example does around its own content: the main form, and letting it reach the screen.
#pragma once
#include "vcl/forms.h"

// Initialises the application and creates its main form with the caption and client size given.
TForm* CreateExampleForm(const char* caption, int clientWidth, int clientHeight);
// Lets the form reach the screen and paint everything before a capture.
void SettleForCapture(TForm* form);
