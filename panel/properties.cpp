/*
 * Publishes the panel to the run-time type system, so that forms and designers can reach its
 * properties, events and Dispatch by name. The name arrays feed the enumeration types, these type
 * the entries of the property table, and the class record at the end ties that table, the method
 * table and the parent class together. Apart from filling these tables the file runs no logic:
 * reads and writes go to the fields or setters that each entry names.
 */
#include "panel/Topenglwrelpanel.h"
#include "rtl/object.h"
#include "vcl/control_props.h"
#include "panel/type_infos.h"

namespace {

using P = TOpenGLWrelPanel;

// In this and the arrays below, a name's position is the ordinal of its enumeration value:
// "Manual" at index 1 names the value 1. Reordering an array without its enumeration would make
// forms load the wrong value.
const char* const kPixelTypeNames[] = {"f_PFD_TYPE_RGBA", "f_PFD_TYPE_COLORINDEX"};
const char* const kSwapBuffersNames[] = {"Auto", "Manual"};
const char* const kPrintScaleNames[] = {"pglNone", "pglPrintToFit", "pglProportional"};
const char* const kFont3DFormatNames[] = {"f_WGL_FONT_LINES", "f_WGL_FONT_POLYGONS"};
// In the order of TPFDFlags, not of the Win32 bits: f_PFD_SUPPORT_GDI is element 2 here.
// pixel_format.cpp makes the translation to the descriptor's flags.
const char* const kPFDFlagNames[] = {"f_PFD_DRAW_TO_WINDOW", "f_PFD_DRAW_TO_BITMAP",      "f_PFD_SUPPORT_GDI",
                                     "f_PFD_SUPPORT_OPENGL", "f_PFD_GENERIC_ACCELERATED", "f_PFD_GENERIC_FORMAT",
                                     "f_PFD_NEED_PALETTE",   "f_PFD_NEED_SYSTEM_PALETTE", "f_PFD_DOUBLEBUFFER",
                                     "f_PFD_STEREO",         "f_PFD_SUPPORT_COMPOSITION", "f_PFD_SWAP_LAYER_BUFFERS"};

} // namespace

// The last argument is the number of names and has to follow the array: a new name in
// kPFDFlagNames, for instance, turns the 12 below into 13.
const TTypeInfo TypeInfo_TPFDPixelTypes = MakeEnumType("TPFDPixelTypes", kPixelTypeNames, 2);
const TTypeInfo TypeInfo_TOpenGLSwapBuffers = MakeEnumType("TOpenGLSwapBuffers", kSwapBuffersNames, 2);
const TTypeInfo TypeInfo_TOpenGLPrintScale = MakeEnumType("TOpenGLPrintScale", kPrintScaleNames, 3);
const TTypeInfo TypeInfo_TFont3DFormat = MakeEnumType("TFont3DFormat", kFont3DFormatNames, 2);
const TTypeInfo TypeInfo_TPFDFlags = MakeEnumType("TPFDFlags", kPFDFlagNames, 12);

namespace {

// The set type points at its element type, whose names it shares. It stays local because only the
// property table below needs it.
const TTypeInfo TypeInfo_TPFDFlagSet = MakeSetType("TPFDFlagSet", &TypeInfo_TPFDFlags, 2);

// The signature under which the message map is published.
const TTypeInfo TypeInfo_TMessageMethod = MakeMethodType("TMessageMethod");

} // namespace

// Built at compile time, so the table is complete before any start-up code reads it; it holds the
// type infos by address. The 62 entries are 27 own properties, 5 own events and 30 republished
// ones, so a new own property raises both 27 and 62. An entry naming a field twice writes it
// directly; one naming a setter runs its side effects, as SetPFDFlags does. Streaming skips a
// value equal to its default, so each default has to match the field's initial value. Forms store
// the quoted names, so changing one breaks saved forms.
constinit const std::array<TPropInfo, 62> TOpenGLWrelPanel::PublishedProps = JoinProps(
    TCustomPanelProps::PublishedAgain(),
    // Own properties.
    std::array<TPropInfo, 27>{
        StrProp<&P::Version>("Version"),
        OrdProp<&P::FPixelType, &P::SetPixelType>("PixelType", &TypeInfo_TPFDPixelTypes).WithDefault(f_PFD_TYPE_RGBA),
        // Declared empty, so a form always stores the set.
        OrdProp<&P::FPFDFlags, &P::SetPFDFlags>("PFDFlags", &TypeInfo_TPFDFlagSet).WithDefault(0),
        OrdProp<&P::FColorBits, &P::SetcColorBits>("cColorBits", &TypeInfo_Char8).WithDefault(kDefaultColorBits),
        OrdProp<&P::FDepthBits, &P::SetcDepthBits>("cDepthBits", &TypeInfo_Char8).WithDefault(kDefaultDepthBits),
        OrdProp<&P::FAccBits, &P::SetcAccBits>("cAccBits", &TypeInfo_Char8).WithDefault(kDefaultAccBits),
        OrdProp<&P::FMultiSample, &P::FMultiSample>("MultiSample", &TypeInfo_Boolean).WithDefault(0),
        OrdProp<&P::FMultiSampleSettings, &P::FMultiSampleSettings>("MultiSampleSettings", &TypeInfo_Cardinal)
            .WithDefault(kDefaultMultiSampleSettings),
        OrdProp<&P::FGLSwapBuffers, &P::FGLSwapBuffers>("GLSwapBuffers", &TypeInfo_TOpenGLSwapBuffers)
            .WithDefault(Auto),
        OrdProp<&P::FPixelsPerInch, &P::SetPixelsPerInch>("PixelsPerInch", &TypeInfo_Integer)
            .WithDefault(kDefaultPixelsPerInch),
        OrdProp<&P::FPrintScale, &P::SetPrintScale>("PrintScale", &TypeInfo_TOpenGLPrintScale)
            .WithDefault(kDefaultPrintScale),
        OrdProp<&P::FFont3DEnabled, &P::FFont3DEnabled>("Font3D_Enabled", &TypeInfo_Boolean).WithDefault(0),
        ClassProp<&P::Font3D_Type, &P::SetFont3D_Type>("Font3D_Type", &TypeInfo_TFont),
        OrdProp<&P::FFont3DFirstGlyph, &P::FFont3DFirstGlyph>("Font3D_FirstGylph", &TypeInfo_Integer)
            .WithDefault(kDefaultFirstGlyph),
        OrdProp<&P::FFont3DNumGlyphs, &P::FFont3DNumGlyphs>("Font3D_NumGylph", &TypeInfo_Integer)
            .WithDefault(kDefaultNumGlyphs),
        FloatProp<&P::FFont3DMaxDeviation, &P::FFont3DMaxDeviation>("Font3D_MaxDeviation", &TypeInfo_Single),
        FloatProp<&P::FFont3DExtrusion, &P::FFont3DExtrusion>("Font3D_Extrustion", &TypeInfo_Single),
        OrdProp<&P::FFont3DFormat, &P::SetFont3D_Format>("Font3D_Format", &TypeInfo_TFont3DFormat)
            .WithDefault(kDefaultFont3DFormat),
        OrdProp<&P::FFont2DEnabled, &P::FFont2DEnabled>("Font2D_Enabled", &TypeInfo_Boolean).WithDefault(0),
        ClassProp<&P::Font2D_Type, &P::SetFont2D_Type>("Font2D_Type", &TypeInfo_TFont),
        OrdProp<&P::FFont2DFirstGlyph, &P::FFont2DFirstGlyph>("Font2D_FirstGylph", &TypeInfo_Integer)
            .WithDefault(kDefaultFirstGlyph),
        OrdProp<&P::FFont2DNumGlyphs, &P::FFont2DNumGlyphs>("Font2D_NumGylph", &TypeInfo_Integer)
            .WithDefault(kDefaultNumGlyphs),
        OrdProp<&P::FFpsEnabled, &P::FFpsEnabled>("Fps_Enabled", &TypeInfo_Boolean).WithDefault(0),
        OrdProp<&P::FBorder, &P::SetBorder>("Border", &TypeInfo_Boolean).WithDefault(0),
        OrdProp<&P::FToolWindow, &P::SetToolWindow>("ToolWindow", &TypeInfo_Boolean).WithDefault(0),
        OrdProp<&P::FAllowResize, &P::SetAllowResize>("AllowResize", &TypeInfo_Boolean).WithDefault(0),
        OrdProp<&P::FAllowMoving, &P::FAllowMoving>("AllowMoving", &TypeInfo_Boolean).WithDefault(0),
    },
    TCustomPanelProps::EventsPublishedAgain(),
    // Own events.
    std::array<TPropInfo, 5>{
        EventProp<&P::FOnInit>("OnInit", &TypeInfo_TNotifyEvent),
        EventProp<&P::FOnPreInit>("OnPreInit", &TypeInfo_TNotifyEvent),
        EventProp<&P::FOnError>("OnError", &TypeInfo_TGetStrProc),
        EventProp<&P::FOnResize>("OnResize", &TypeInfo_TNotifyEvent),
        EventProp<&P::FOnPaint>("OnPaint", &TypeInfo_TNotifyEvent),
    });

// Dispatch is published as a method taking one untyped pointer, the message record, which it casts
// to TMessage itself.
const TMethodEntry TOpenGLWrelPanel::PublishedMethods[] = {
    PublishedMethod<TClosure<void*>, &P::Dispatch, P>("Dispatch", &TypeInfo_TMessageMethod),
};

// Links to the parent's record, so a lookup can go on to TCustomPanel, and carries the function
// that creates a panel from its class. Both counts are taken from the tables themselves and follow
// when an entry is added.
const TClassInfo TOpenGLWrelPanel::StaticClass = {
    "TOpenGLWrelPanel",    &TCustomPanel::StaticClass, &CreateInstance<TOpenGLWrelPanel>, PublishedProps.data(),
    PublishedProps.size(), PublishedMethods,           std::size(PublishedMethods)};
