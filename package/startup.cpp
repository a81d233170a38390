// The package's start-up: while it is loaded, applications find TOpenGLWrelPanel by name in the
// class registry (forms name it), without the designer's Register.
// The class registry first: the system header names a window-class call RegisterClass too.
#include "rtl/class_registry.h"
#include "panel/Topenglwrelpanel.h"

#undef RegisterClass // the system header's window-class macro, not the class registry

namespace {
struct TClassRegistration {
    TClassRegistration() { RegisterClass(&TOpenGLWrelPanel::StaticClass); }
    ~TClassRegistration() { UnRegisterClass(&TOpenGLWrelPanel::StaticClass); }
} Registration;
} // namespace
