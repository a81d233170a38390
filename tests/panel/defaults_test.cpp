/*
 * Checks a panel that was constructed but never got a parent or a window: the values its published
 * properties hold, the names, order and declared defaults in its class's property table, and how
 * it takes over a font. Ord, Float and Prop read properties by name through that table, while
 * getters and TOpenGLWrelPanelAccess reach the rest. The table kOwnDefaults serves both the test
 * of constructed values and the test of declared defaults, so a changed default is edited in one
 * place. Each test builds its own panel, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include "panel_access.h"

namespace {

using P = TOpenGLWrelPanel;
using A = TOpenGLWrelPanelAccess;

// Reads an ordinal property as a 64-bit integer whatever its type, so one table can hold enums,
// sets, booleans and numbers. An unknown name is recorded as a failure and gives 0 instead of a
// null dereference, and the caller's loop goes on to the next property. Where 0 is also the
// expected value, that recorded failure is the one sign of the missing name.
std::int64_t Ord(const P& panel, const char* name) {
    const TPropInfo* prop = P::StaticClass.FindProp(name);
    EXPECT_NE(prop, nullptr) << name;
    return prop ? prop->Access.GetOrd(&panel) : 0;
}

// A renamed property fails the test instead of crashing it.
const TPropInfo& Prop(const char* name) {
    const TPropInfo* prop = P::StaticClass.FindProp(name);
    // A reference cannot be null, so a missing name has to leave by an exception. GoogleTest
    // reports it as a failure and ends the running test there, unlike Ord, which lets the test go
    // on.
    if (!prop) throw std::runtime_error(std::string("no published property ") + name);
    return *prop;
}

double Float(const P& panel, const char* name) { return Prop(name).Access.GetFloat(&panel); }

// The panel's own ordinal properties: the value a new panel holds, which is also the declared
// default that keeps an equal value out of a form. PFDFlags alone differs: its declared default
// is the empty set, so a form always stores the flags.
struct OwnDefault {
    const char* name;
    // Compared with what GetOrd reads from a panel fresh from its constructor.
    std::int64_t constructed;
    // Compared with TPropInfo::Default. An entry in the table also demands that HasDefault is set.
    std::int64_t declared;
};
// For properties whose two figures agree: Same("cDepthBits", 32) gives {"cDepthBits", 32, 32}.
constexpr OwnDefault Same(const char* name, std::int64_t value) { return {name, value, value}; }
// Version, the two fonts and the two floating-point properties are absent on purpose: the property
// table test takes a name missing here, and from its list of base defaults, as one that must
// declare no default. A new property with a default therefore needs an entry.
const OwnDefault kOwnDefaults[] = {
    Same("PixelType", P::f_PFD_TYPE_RGBA),
    {"PFDFlags", P::kConstructedPFDFlags, 0},
    Same("cColorBits", 32),
    Same("cDepthBits", 32),
    Same("cAccBits", 8),
    Same("MultiSample", 0),
    Same("MultiSampleSettings", 4),
    Same("GLSwapBuffers", P::Auto),
    Same("PixelsPerInch", 96),
    Same("PrintScale", P::pglProportional),
    Same("Font3D_Enabled", 0),
    Same("Font3D_FirstGylph", 32),
    Same("Font3D_NumGylph", 96),
    Same("Font3D_Format", P::f_WGL_FONT_POLYGONS),
    Same("Font2D_Enabled", 0),
    Same("Font2D_FirstGylph", 32),
    Same("Font2D_NumGylph", 96),
    Same("Fps_Enabled", 0),
    Same("Border", 0),
    Same("ToolWindow", 0),
    Same("AllowResize", 0),
    Same("AllowMoving", 0),
};

// Both fonts start out alike, so one helper serves them. On a null font ASSERT_NE leaves just this
// helper, and the calling test goes on. A negative height means the height of the characters
// rather than of the whole cell.
void ExpectPanelFont(TFont* font) {
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name(), String("Arial"));
    EXPECT_TRUE(font->Style().Contains(fsBold));
    EXPECT_EQ(font->Height(), -9);
    EXPECT_EQ(font->Charset(), 0);
}

} // namespace

TEST(PanelDefaults, NewPanelHoldsEveryConstructedValue) {
    P panel(nullptr);
    for (const OwnDefault& d : kOwnDefaults) EXPECT_EQ(Ord(panel, d.name), d.constructed) << d.name;
    EXPECT_EQ(Float(panel, "Font3D_MaxDeviation"), 1.0);
    // The value has float precision: 0.1f widened to double is about 0.1000000015, so comparing
    // with the double literal 0.1 would fail.
    EXPECT_EQ(Float(panel, "Font3D_Extrustion"), static_cast<double>(0.1f));
    EXPECT_EQ(Prop("Version").Access.GetStr(&panel), String("1.4.0"));
    // An event without a handler is a method value whose Code is null.
    for (const char* event : {"OnInit", "OnPreInit", "OnError", "OnResize", "OnPaint"})
        EXPECT_EQ(Prop(event).Access.GetMethod(&panel).Code, nullptr) << event;
    ExpectPanelFont(panel.Font3D_Type());
    ExpectPanelFont(panel.Font2D_Type());
    // The fonts must be two objects, or a change to one would show in the other.
    EXPECT_NE(panel.Font3D_Type(), panel.Font2D_Type());

    EXPECT_FALSE(panel.DoubleBuffered());
    // The enum ordinals were checked in the loop above; these are the Windows constants the panel
    // derives from them.
    EXPECT_EQ(A::PFDPixelType(panel), PFD_TYPE_RGBA);
    EXPECT_EQ(A::Font3DWglFormat(panel), WGL_FONT_POLYGONS);
    EXPECT_FALSE(A::ParamsCreated(panel));
    EXPECT_FALSE(A::MultiSampleActive(panel));
    LARGE_INTEGER frequency;
    // Windows fixes this frequency at system start, so the panel's earlier reading and this one
    // must agree.
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(A::PerfFrequency(panel), frequency.QuadPart);
    EXPECT_EQ(panel.Fps(), 0);
    EXPECT_EQ(panel.DC(), nullptr);
    EXPECT_EQ(panel.Font3D(), nullptr);
    EXPECT_EQ(panel.Font2D(), nullptr);
    // Asked last, this also shows that none of the reads above created a window as a side effect.
    EXPECT_FALSE(panel.HandleAllocated());
}

// Forms store properties by these names, so they are part of the stored format.
TEST(PanelDefaults, PublishesItsPropertiesAndEventsInOrderAndDispatchAsMethod) {
    // The vectors are compared whole, so an added, missing, renamed or moved property fails. The
    // spelling counts to the letter: a form saved with Font3D_FirstGylph or Font3D_Extrustion
    // finds its property by just that name.
    const std::vector<std::string> expected = {"Caption",
                                               "Alignment",
                                               "Align",
                                               "DragCursor",
                                               "DragMode",
                                               "Enabled",
                                               "ParentFont",
                                               "ParentShowHint",
                                               "PopupMenu",
                                               "ShowHint",
                                               "TabOrder",
                                               "TabStop",
                                               "Visible",
                                               "Version",
                                               "PixelType",
                                               "PFDFlags",
                                               "cColorBits",
                                               "cDepthBits",
                                               "cAccBits",
                                               "MultiSample",
                                               "MultiSampleSettings",
                                               "GLSwapBuffers",
                                               "PixelsPerInch",
                                               "PrintScale",
                                               "Font3D_Enabled",
                                               "Font3D_Type",
                                               "Font3D_FirstGylph",
                                               "Font3D_NumGylph",
                                               "Font3D_MaxDeviation",
                                               "Font3D_Extrustion",
                                               "Font3D_Format",
                                               "Font2D_Enabled",
                                               "Font2D_Type",
                                               "Font2D_FirstGylph",
                                               "Font2D_NumGylph",
                                               "Fps_Enabled",
                                               "Border",
                                               "ToolWindow",
                                               "AllowResize",
                                               "AllowMoving",
                                               "OnClick",
                                               "OnDblClick",
                                               "OnDragDrop",
                                               "OnDragOver",
                                               "OnStartDrag",
                                               "OnEndDrag",
                                               "OnEnter",
                                               "OnExit",
                                               "OnMouseDown",
                                               "OnMouseMove",
                                               "OnMouseUp",
                                               "OnMouseWheel",
                                               "OnMouseWheelUp",
                                               "OnMouseWheelDown",
                                               "OnMouseActivate",
                                               "OnMouseEnter",
                                               "OnMouseLeave",
                                               "OnInit",
                                               "OnPreInit",
                                               "OnError",
                                               "OnResize",
                                               "OnPaint"};
    std::vector<std::string> own;
    // Props holds what this class publishes itself; GetPropList, further down, adds what the base
    // classes publish.
    for (std::size_t i = 0; i < P::StaticClass.PropCount; ++i) own.push_back(P::StaticClass.Props[i].Name);
    EXPECT_EQ(own, expected);
    // A property equal to its declared default is left out of a form; the others have none.
    // The base classes' declared defaults, then the panel's own.
    std::map<std::string, std::int64_t> declared = {{"Alignment", taCenter}, {"Align", alNone}, {"DragCursor", -12},
                                                    {"DragMode", dmManual},  {"Enabled", 1},    {"ParentFont", 1},
                                                    {"ParentShowHint", 1},   {"ShowHint", 0},   {"TabOrder", -1},
                                                    {"TabStop", 0},          {"Visible", 1}};
    // For PFDFlags this enters the declared 0, not the constructed set.
    for (const OwnDefault& d : kOwnDefaults) declared[d.name] = d.declared;
    for (std::size_t i = 0; i < P::StaticClass.PropCount; ++i) {
        const TPropInfo& prop = P::StaticClass.Props[i];
        const auto it = declared.find(prop.Name);
        // Works in both directions: a default the map does not know fails, and so does a mapped
        // name without one. Caption and OnInit, for example, are not in the map and must have
        // HasDefault false.
        EXPECT_EQ(prop.HasDefault, it != declared.end()) << prop.Name;
        // The second condition keeps an unexpected default, already reported above, from
        // dereferencing the end iterator.
        if (prop.HasDefault && it != declared.end()) { EXPECT_EQ(prop.Default, it->second) << prop.Name; }
    }
    // Behind the 15 that the base classes publish for every control.
    EXPECT_EQ(GetPropList(&P::StaticClass).size(), 15u + expected.size());
    // Without write access the version cannot be set through the property table.
    EXPECT_EQ(Prop("Version").Write, TAccessKind::None);

    // Looked up by name in the class's method table but not called; the test asks for an entry
    // with an address.
    const TMethodEntry* dispatch = P::StaticClass.FindMethod("Dispatch");
    ASSERT_NE(dispatch, nullptr);
    EXPECT_NE(dispatch->Code, nullptr);
}

// The setters must copy the font's values and not keep the pointer. The local given is declared
// after panel and so is destroyed before it; a kept pointer would dangle by the time the panel is
// destroyed.
TEST(PanelFonts, AssigningAFontCopiesItIntoThePanelsOwnObject) {
    P panel(nullptr);
    TFont* own3D = panel.Font3D_Type();
    TFont* own2D = panel.Font2D_Type();
    TFont given;
    // Name, height and style all differ from the constructed Arial, -9 and bold, so a value that
    // was not copied shows up.
    given.SetName("Courier New");
    given.SetHeight(-20);
    given.SetStyle(TFontStyles() << fsItalic);
    panel.SetFont3D_Type(&given);
    panel.SetFont2D_Type(&given);
    // Changed after both assignments: a panel sharing the object would now answer Tahoma.
    given.SetName("Tahoma");
    for (TFont* font : {panel.Font3D_Type(), panel.Font2D_Type()}) {
        EXPECT_EQ(font->Name(), String("Courier New"));
        EXPECT_EQ(font->Height(), -20);
        EXPECT_EQ(font->Style(), TFontStyles() << fsItalic);
    }
    // Pointers fetched before the assignment stay valid, because the setter fills the existing
    // object instead of replacing it.
    EXPECT_EQ(panel.Font3D_Type(), own3D);
    EXPECT_EQ(panel.Font2D_Type(), own2D);
}
