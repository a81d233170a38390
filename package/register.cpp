// What a design host calls once it has loaded the package: the panel on the palette.
#include "package/Openglwrel.h"
#include "panel/Topenglwrelpanel.h"
#include "vcl/packages.h"

extern "C" void Topenglwrelpanel_Register() {
    TClass classes[] = {&TOpenGLWrelPanel::StaticClass};
    RegisterComponents(OpenGLWrelPalettePage, classes, 1);
}
