// The OpenGLWrel package (OpenGLWrel.bpl): its entry points and the names a host finds in it.
//
// Exports, exactly these 16 (OpenGLWrel.def). Decorated form: a unit's entry point is
// UNIT_ENTRY, a type's information is TypeInfo_TYPE:
//   Initialize, Finalize                                    the package entry points
//   Openglwrel_Initialization, Openglwrel_Finalization      unit Openglwrel
//   Topenglwrelpanel_Initialization, Topenglwrelpanel_Finalization, Topenglwrelpanel_Register
//   TypeInfo_TPFDPixelTypes, TypeInfo_TOpenGLSwapBuffers, TypeInfo_TOpenGLPrintScale,
//   TypeInfo_TFont3DFormat, TypeInfo_TPFDFlags, TypeInfo_TNotifyEvent, TypeInfo_TGetStrProc,
//   TypeInfo_TAlign                                         each a const TTypeInfo* variable
//   DebuggerUnitTable                                       a TDebuggerUnitTable variable
#pragma once
#include "rtl/type_info.h"

// What a debugger reads to see which of the package's own units are initialised: each unit's
// counter is 0 when it is not, and one less for each initialisation not yet finalised.
struct TDebuggerUnit {
    const char* Name;
    const int* Counter;
};
struct TDebuggerUnitTable {
    int Count;
    const TDebuggerUnit* Units;
};

extern "C" {
// Unit initialisations in unit-table order: the framework packages' units, Openglwrel,
// Topenglwrelpanel; Finalize runs their finalisations in reverse.
void Initialize();
void Finalize();
void Openglwrel_Initialization();
void Openglwrel_Finalization();
void Topenglwrelpanel_Initialization();
void Topenglwrelpanel_Finalization();
// For design hosts only: puts TOpenGLWrelPanel on the palette page OpenGLWrelPalettePage.
void Topenglwrelpanel_Register();
extern const TDebuggerUnitTable DebuggerUnitTable;
}

inline constexpr char OpenGLWrelPalettePage[] = "OpenGL";
