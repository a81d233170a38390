// What every example does around its own content: the main form.
#pragma once
#include "vcl/forms.h"

// Initialises the application and creates its main form with the caption and client size given.
TForm* CreateExampleForm(const char* caption, int clientWidth, int clientHeight);
