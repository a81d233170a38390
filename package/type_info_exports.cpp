// The type information the package exports (as TypeInfo_TYPE, see OpenGLWrel.def): pointers to
// it, since TAlign's lives in vcl160 and the event signatures' in rtl160.
#include "panel/type_infos.h"
#include "vcl/controls.h"

extern "C" {
extern const TTypeInfo* const PackageTypeInfo_TPFDPixelTypes = &TypeInfo_TPFDPixelTypes;
extern const TTypeInfo* const PackageTypeInfo_TOpenGLSwapBuffers = &TypeInfo_TOpenGLSwapBuffers;
extern const TTypeInfo* const PackageTypeInfo_TOpenGLPrintScale = &TypeInfo_TOpenGLPrintScale;
extern const TTypeInfo* const PackageTypeInfo_TFont3DFormat = &TypeInfo_TFont3DFormat;
extern const TTypeInfo* const PackageTypeInfo_TPFDFlags = &TypeInfo_TPFDFlags;
extern const TTypeInfo* const PackageTypeInfo_TNotifyEvent = &TypeInfo_TNotifyEvent;
extern const TTypeInfo* const PackageTypeInfo_TGetStrProc = &TypeInfo_TGetStrProc;
extern const TTypeInfo* const PackageTypeInfo_TAlign = &TypeInfo_TAlign;
}
