// Registration of the framework's window classes.
#pragma once
#include <string>
#include "vcl/controls.h"

// Registers Params.WindowClass under Params.WinClassName once, as a Unicode class, and returns the
// name to create the window with. A name already registered with another class style gets a distinct name for this
// style, so that a subclass asking for CS_OWNDC really gets a class with CS_OWNDC. The name stays
// valid as long as the module is loaded.
const char* RegisterWindowClass(const TCreateParams& params);

// The module the framework registers its classes in.
HINSTANCE FrameworkInstance();
