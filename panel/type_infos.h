// Type information of the panel's own types, as the package exports it for hosts.
#pragma once
#include "rtl/type_info.h"

extern const TTypeInfo TypeInfo_TPFDPixelTypes;
extern const TTypeInfo TypeInfo_TOpenGLSwapBuffers;
extern const TTypeInfo TypeInfo_TOpenGLPrintScale;
extern const TTypeInfo TypeInfo_TFont3DFormat;
extern const TTypeInfo TypeInfo_TPFDFlags; // the element type of the PFDFlags set
