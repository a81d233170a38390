// The text display lists built at window creation: what the system makes of them, the calls and
// their arguments, the failures, and their freeing in the right context.
#include <gtest/gtest.h>
#include <algorithm>
#include <new>
#include <functional>
#include <optional>
#include "panel_rig.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;
using P = TOpenGLWrelPanel;
using Names = std::vector<std::string>;
using panel_test::kCreateFailed;

// The rig with the font and list calls of the panel's module hooked into its log as well.
// The module's operator new[], whose name carries the width of size_t.
#if defined(__i386__)
using ArrayNewHook = hooks::ImportHook<"_Znaj", void*(std::size_t)>;
#else
using ArrayNewHook = hooks::ImportHook<"_Znay", void*(std::size_t)>;
#endif

// Tests set the panel's font properties, let the rig create the window, then compare the recorded
// calls with the holders that Font3D and Font2D return. The lists are built while the window is
// created, so properties, planned failures and replacements must be in place before MakeWindow.
// Two of the hooks are replaced by versions that still make the real call but also note what the
// call log lacks: the handle of each font made, and the context current at each glDeleteLists.
struct FontRig : PanelRig {
    FontRig()
        : genLists(PanelModule(), "opengl32.dll", &log), deleteLists(PanelModule(), "opengl32.dll", &log),
          getObject(PanelModule(), "gdi32.dll", &log), createFont(PanelModule(), "gdi32.dll", &log),
          selectObject(PanelModule(), "gdi32.dll", &log), outlines(PanelModule(), "opengl32.dll", &log),
          bitmaps(PanelModule(), "opengl32.dll", &log) {
        // The fonts made for the lists, for matching them with their selection and deletion.
        createFont.Replace([this](const LOGFONTA* description) {
            // The real call runs first because its result is the thing to record. A failure
            // planned with FailFrom does not come through here, so madeFonts then stays empty.
            const HFONT font = createFont.CallReal(description);
            madeFonts.push_back(font);
            return font;
        });
        // Which context was current at each freeing of lists.
        deleteLists.Replace([this](GLuint list, GLsizei range) {
            // List names belong to a context, and two contexts may well use the same numbers. The
            // arguments alone therefore cannot show whose lists were freed, so the current context
            // is noted before the real call.
            deletedIn.push_back(wglGetCurrentContext());
            deleteLists.CallReal(list, range);
        });
    }
    void EnableBoth() {
        panel->SetFont3D_Enabled(true);
        panel->SetFont2D_Enabled(true);
    }
    // The calls between the context's making current and OnInit (or the end).
    std::vector<std::string> FontCalls() const {
        // Both end marks are left out of the result. Without a wglMakeCurrent the result is empty,
        // and without an OnInit it runs to the end of the log, so a creation that stops early
        // still shows its calls.
        const std::vector<std::string> all = log.Names();
        const auto first = std::find(all.begin(), all.end(), "wglMakeCurrent");
        if (first == all.end()) return {};
        return {first + 1, std::find(first, all.end(), "OnInit")};
    }
    // The object of each DeleteObject call.
    std::vector<HGDIOBJ> DeletedObjects() const {
        std::vector<HGDIOBJ> objects;
        for (const auto& call : deleteObject.Calls()) objects.push_back(std::get<0>(call));
        return objects;
    }

    WREL_HOOK(glGenLists) genLists;
    WREL_HOOK(glDeleteLists) deleteLists;
    WREL_HOOK(GetObjectA) getObject;
    WREL_HOOK(CreateFontIndirectA) createFont;
    WREL_HOOK(SelectObject) selectObject;
    WREL_HOOK(wglUseFontOutlinesA) outlines;
    WREL_HOOK(wglUseFontBitmapsA) bitmaps;
    // Handles in order of making. With both fonts enabled, index 0 is the outline font and index 1
    // the bitmap font, because the outline lists are built first.
    std::vector<HFONT> madeFonts;
    std::vector<HGLRC> deletedIn;
};

// glIsList asks the current context, so the caller must have the panel's own context current. The
// names checked are base to base + count - 1, and a count of 0 gives true.
bool AllListsExist(GLuint base, int count) {
    for (int i = 0; i < count; ++i)
        if (!glIsList(base + i)) return false;
    return true;
}

int LitPixels(int width, int height) {
    // The cast comes first so that the whole product is computed in size_t. A 64 x 48 area takes
    // 64 * 48 * 4 = 12288 bytes, and rows of four-byte pixels need no padding under the default
    // pack alignment of 4.
    std::vector<GLubyte> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    // The step of 4 looks at the red byte of each RGBA pixel, which is enough for white text on
    // black.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] > 128) ++lit;
    return lit;
}

const GLYPHMETRICSFLOAT& MetricsOf(const OpenGLWrelFont3D& font, char c) {
    // The cast keeps a code above 127 from turning negative where char is signed. With FirstGlyph
    // 32, 'W' (87) reads entry 55. The character must lie within the range the font was built for,
    // as nothing here checks it.
    return font.GlyphMetrics[static_cast<unsigned char>(c) - font.FirstGlyph];
}

} // namespace

TEST(FontLists, DefaultsBuildWorkingOutlineAndBitmapLists) {
    FontRig rig;
    rig.EnableBoth();
    rig.MakeWindow();
    ASSERT_TRUE(rig.errors.empty());
    const OpenGLWrelFont3D* outline = rig.panel->Font3D();
    const OpenGLWrelFont2D* bitmap = rig.panel->Font2D();
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(outline->FirstGlyph, 32);
    EXPECT_EQ(outline->NumGlyphs, 96);
    EXPECT_EQ(outline->Extrusion, 0.1f);
    EXPECT_EQ(bitmap->FirstGlyph, 32);
    EXPECT_EQ(bitmap->NumGlyphs, 96);
    // The list checks below rely on this: creation leaves the panel's context current, and
    // glIsList would otherwise ask the wrong one.
    EXPECT_EQ(wglGetCurrentContext(), A::RC(*rig.panel));
    EXPECT_TRUE(AllListsExist(outline->ListBase, 96));
    EXPECT_TRUE(AllListsExist(bitmap->ListBase, 96));
    // Both ranges live in the same context, so a shared base would mean that the second build had
    // overwritten the first one's lists.
    EXPECT_NE(outline->ListBase, bitmap->ListBase);

    // Metrics the outline call wrote: a wide letter advances further than a narrow one.
    EXPECT_GT(MetricsOf(*outline, 'W').gmfCellIncX, MetricsOf(*outline, 'i').gmfCellIncX);
    EXPECT_GT(MetricsOf(*outline, 'i').gmfCellIncX, 0.0f);
    EXPECT_GT(MetricsOf(*outline, 'W').gmfBlackBoxY, 0.0f);
}

TEST(FontLists, BitmapListsDrawText) {
    FontRig rig;
    rig.panel->SetFont2D_Enabled(true);
    rig.panel->Font2D_Type()->SetHeight(-24);
    // Starting at -1 makes the test fail if the handler never runs or leaves at its ASSERT, which
    // ends only the lambda and not the test.
    int before = -1, after = -1;
    rig.onPaint = [&] {
        const OpenGLWrelFont2D* font = rig.panel->Font2D();
        ASSERT_NE(font, nullptr);
        // The handler may run more than once, so it clears first. Otherwise text from an earlier
        // paint would be counted in before.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        before = LitPixels(64, 48);
        glColor3f(1, 1, 1);
        // The raster position takes over the current colour when it is set, so glColor3f has to
        // come before it. In the other order the glyphs would not be sure to come out white.
        glRasterPos2f(-0.9f, -0.3f);
        // glCallLists adds each character code to the list base. Taking off FirstGlyph makes 'W'
        // (87) call list ListBase + 55, the one built for it, as the first list stands for code
        // 32.
        glListBase(font->ListBase - font->FirstGlyph);
        const char text[] = "WWW";
        glCallLists(3, GL_UNSIGNED_BYTE, text);
        glFinish();
        after = LitPixels(64, 48);
    };
    rig.Show();
    rig.Repaint();
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 20);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(FontLists, CallsCarryThePropertiesAndTheirOwnFont) {
    // The parts of the LOGFONTA passed to CreateFontIndirectA that are compared, in the types that
    // structure uses for them.
    struct FontSeen {
        const char* face;
        LONG height, weight;
        BYTE italic, charset;
    };
    struct Case {
        const char* what;
        std::function<void(P&)> set;
        int first3D, count3D;
        float deviation, extrusion;
        int format;
        int first2D, count2D;
        FontSeen font3D, font2D;
    };
    // What both builds must use when no font has been set on the panel, so the first case names it
    // twice.
    const FontSeen panelFont = {"Arial", -9, FW_BOLD, FALSE, ANSI_CHARSET};
    const Case cases[] = {
        {"defaults", [](P&) {}, 32, 96, 1.0f, 0.1f, WGL_FONT_POLYGONS, 32, 96, panelFont, panelFont},
        {"every property changed",
         [](P& p) {
             // Each value differs from its default and from its counterpart in the other font, so
             // a property that is ignored or read from the wrong font shows up in the arguments.
             p.SetFont3D_Format(P::f_WGL_FONT_LINES);
             p.SetFont3D_MaxDeviation(0.5f);
             p.SetFont3D_Extrustion(0.25f);
             p.SetFont3D_FirstGylph(65);
             p.SetFont3D_NumGylph(26);
             p.SetFont2D_FirstGylph(48);
             p.SetFont2D_NumGylph(10);
             // Two different fonts, so that each list must be built from its own.
             TFont outline;
             // Both TFont objects are gone when this function returns, before MakeWindow builds
             // the lists. The expected descriptions can therefore only come from what the setters
             // took over.
             outline.SetName("Courier New");
             outline.SetHeight(-20);
             outline.SetStyle(TFontStyles() << fsItalic);
             outline.SetCharset(DEFAULT_CHARSET);
             p.SetFont3D_Type(&outline);
             TFont bitmap;
             bitmap.SetName("Tahoma");
             bitmap.SetHeight(-14);
             bitmap.SetStyle(TFontStyles() << fsBold);
             bitmap.SetCharset(ANSI_CHARSET);
             p.SetFont2D_Type(&bitmap);
         },
         65,
         26,
         0.5f,
         0.25f,
         WGL_FONT_LINES,
         48,
         10,
         {"Courier New", -20, FW_NORMAL, TRUE, DEFAULT_CHARSET},
         {"Tahoma", -14, FW_BOLD, FALSE, ANSI_CHARSET}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case starts with default properties and empty call records, so the
        // indexes below count from 0 again.
        FontRig rig;
        rig.EnableBoth();
        c.set(*rig.panel);
        rig.MakeWindow();
        ASSERT_TRUE(rig.errors.empty());
        // The whole sequence is compared, so an extra or missing call fails too. The outline build
        // ends with the deletion of its font before the bitmap build begins, which is why record 0
        // of a shared call belongs to the outlines and record 1 to the bitmaps.
        EXPECT_EQ(rig.FontCalls(),
                  (Names{"glGenLists", "GetObjectA", "CreateFontIndirectA", "SelectObject", "wglUseFontOutlinesA",
                         "DeleteObject", "glGenLists", "GetObjectA", "CreateFontIndirectA", "SelectObject",
                         "wglUseFontBitmapsA", "DeleteObject"}));
        const OpenGLWrelFont3D* outline = rig.panel->Font3D();
        const OpenGLWrelFont2D* bitmap = rig.panel->Font2D();
        ASSERT_NE(outline, nullptr);
        ASSERT_NE(bitmap, nullptr);
        const HDC dc = rig.panel->DC();

        EXPECT_EQ(std::get<0>(rig.genLists.CallAt(0)), c.count3D);
        // The list base and the metrics pointer must be the very ones kept in the holder.
        // Otherwise a host drawing through the holder would call other lists, or read metrics the
        // system never filled.
        EXPECT_EQ(rig.outlines.CallAt(0),
                  (decltype(rig.outlines)::Call{dc, DWORD(c.first3D), DWORD(c.count3D), outline->ListBase, c.deviation,
                                                c.extrusion, c.format, outline->GlyphMetrics}));
        EXPECT_EQ(outline->FirstGlyph, c.first3D);
        EXPECT_EQ(outline->NumGlyphs, c.count3D);
        EXPECT_EQ(outline->Extrusion, c.extrusion);
        EXPECT_EQ(std::get<0>(rig.genLists.CallAt(1)), c.count2D);
        EXPECT_EQ(rig.bitmaps.CallAt(0),
                  (decltype(rig.bitmaps)::Call{dc, DWORD(c.first2D), DWORD(c.count2D), bitmap->ListBase}));
        EXPECT_EQ(bitmap->FirstGlyph, c.first2D);
        EXPECT_EQ(bitmap->NumGlyphs, c.count2D);

        // Each build reads the panel's font, makes a font of its own from it, selects that into the
        // window's device context and deletes it afterwards.
        TFont* const fonts[] = {rig.panel->Font3D_Type(), rig.panel->Font2D_Type()};
        const FontSeen* const seen[] = {&c.font3D, &c.font2D};
        ASSERT_EQ(rig.madeFonts.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "outline" : "bitmap");
            const auto [object, size, buffer] = rig.getObject.CallAt(i);
            EXPECT_EQ(object, fonts[i]->Handle());
            EXPECT_EQ(size, int(sizeof(LOGFONTA)));
            // The record keeps the description by value, so it can still be read after the call
            // that passed it has returned. It sits in an optional, which must be checked before
            // the fields are read.
            const std::optional<LOGFONTA> description = std::get<0>(rig.createFont.CallAt(i));
            ASSERT_TRUE(description.has_value());
            EXPECT_STREQ(description->lfFaceName, seen[i]->face);
            EXPECT_EQ(description->lfHeight, seen[i]->height);
            EXPECT_EQ(description->lfWeight, seen[i]->weight);
            EXPECT_EQ(description->lfItalic, seen[i]->italic);
            EXPECT_EQ(description->lfCharSet, seen[i]->charset);
            EXPECT_NE(rig.madeFonts[i], nullptr);
            EXPECT_EQ(rig.selectObject.CallAt(i), (decltype(rig.selectObject)::Call{dc, rig.madeFonts[i]}));
        }
        // An exact comparison: each font is deleted once, in order of making, and no other object
        // is deleted, the panel's own fonts included.
        EXPECT_EQ(rig.DeletedObjects(), (std::vector<HGDIOBJ>{rig.madeFonts[0], rig.madeFonts[1]}));
    }
}

// Every case must still reach OnInit with no error reported. What varies is whether the holders
// exist and which handles are passed to DeleteObject.
TEST(FontLists, FailuresGoUnreportedAndTheOwnFontIsDeleted) {
    struct Case {
        const char* what;
        std::function<void(FontRig&)> plan;
        bool holders; // both are stored all the same
        // False only where CreateFontIndirectA itself fails. It has no effect in cases without
        // holders, since those do not get as far as making a font.
        bool fontsMade = true;
    };
    // FailFrom(1, ...) fails the first call and those after it, so a call that both builds share
    // fails in both of them. One failing call must not keep the second build from running.
    const Case cases[] = {
        {"font not described", [](FontRig& r) { r.getObject.FailFrom(1, 0, ERROR_INVALID_HANDLE); }, true},
        {"font not made", [](FontRig& r) { r.createFont.FailFrom(1, nullptr, ERROR_INVALID_PARAMETER); }, true, false},
        {"font not selected", [](FontRig& r) { r.selectObject.FailFrom(1, nullptr, ERROR_INVALID_HANDLE); }, true},
        {"outlines not built", [](FontRig& r) { r.outlines.FailFrom(1, FALSE, ERROR_INVALID_PARAMETER); }, true},
        {"bitmaps not built", [](FontRig& r) { r.bitmaps.FailFrom(1, FALSE, ERROR_INVALID_PARAMETER); }, true},
        {"own font not deleted", [](FontRig& r) { r.deleteObject.FailFrom(1, FALSE, ERROR_INVALID_HANDLE); }, true},
        {"no free lists", [](FontRig& r) { r.genLists.FailFrom(1, 0, ERROR_SUCCESS); }, false},
        {"no glyphs",
         [](FontRig& r) {
             // Zero and a negative count stand for the two ways of asking for no glyphs, and each
             // must leave its font without a holder.
             r.panel->SetFont3D_NumGylph(0);
             r.panel->SetFont2D_NumGylph(-5);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontRig rig;
        rig.EnableBoth();
        c.plan(rig);
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_EQ(rig.Names().back(), "OnInit");
        EXPECT_EQ(rig.panel->Font3D() != nullptr, c.holders);
        EXPECT_EQ(rig.panel->Font2D() != nullptr, c.holders);
        // Each build deletes what it made, a failed making's null included.
        std::vector<HGDIOBJ> made(rig.madeFonts.begin(), rig.madeFonts.end());
        // A build whose font could not be made still calls DeleteObject, with the null it got. Two
        // builds give two nulls, which have to be written in here because madeFonts is empty in
        // this case.
        if (c.holders && !c.fontsMade) made.assign(2, nullptr);
        EXPECT_EQ(rig.madeFonts.size(), c.holders && c.fontsMade ? 2u : 0u);
        EXPECT_EQ(rig.DeletedObjects(), made);
        // Without a holder the build stops before it reads the panel's font, so GetObjectA is not
        // called at all.
        if (!c.holders) { EXPECT_EQ(rig.getObject.CallCount(), 0u); }
    }
}

// The outline build reserves its lists, then allocates the metrics and only then makes its font.
// An exception at the allocation thus leaves one glGenLists call and no font, and ends the
// creation before the bitmap build and OnInit.
TEST(FontLists, MetricsThatCannotBeAllocatedFailTheCreation) {
    FontRig rig;
    rig.EnableBoth();
    // A glyph count that no other allocation of the creation asks for.
    constexpr int kGlyphs = 1234;
    rig.panel->SetFont3D_NumGylph(kGlyphs);
    ArrayNewHook allocate(PanelModule(), "libstdc++-6.dll");
    allocate.Replace([&](std::size_t bytes) -> void* {
        // The request is recognised by its size: a GLYPHMETRICSFLOAT is six floats, so 1234 of
        // them take 1234 * 24 = 29616 bytes. Other array allocations go through to the real
        // operator.
        if (bytes == kGlyphs * sizeof(GLYPHMETRICSFLOAT)) throw std::bad_alloc();
        return allocate.CallReal(bytes);
    });
    rig.MakeWindow();
    // The exception does not leave MakeWindow. It arrives as the single creation message.
    EXPECT_EQ(rig.errors, (std::vector<String>{kCreateFailed}));
    EXPECT_EQ(rig.panel->Font3D(), nullptr);
    EXPECT_EQ(rig.panel->Font2D(), nullptr);
    EXPECT_EQ(rig.genLists.CallCount(), 1u);
    EXPECT_EQ(rig.createFont.CallCount(), 0u);
    const Names names = rig.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "OnInit"), 0);
    rig.DropWindow();
    EXPECT_EQ(rig.deleteLists.CallCount(), 0u);
}

TEST(FontLists, EnabledFlagsAndTheContextDecideWhatIsBuilt) {
    struct Case {
        const char* what;
        bool enable3D, enable2D, contextFails;
        bool has3D, has2D;
    };
    // In the last case both flags are set but there is no context for lists to live in, so neither
    // holder may appear.
    const Case cases[] = {
        {"neither", false, false, false, false, false},
        {"outline only", true, false, false, true, false},
        {"bitmap only", false, true, false, false, true},
        {"no context", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontRig rig;
        rig.panel->SetFont3D_Enabled(c.enable3D);
        rig.panel->SetFont2D_Enabled(c.enable2D);
        if (c.contextFails) rig.createContext.FailCall(1, nullptr, ERROR_INVALID_HANDLE);
        rig.MakeWindow();
        EXPECT_EQ(rig.panel->Font3D() != nullptr, c.has3D);
        EXPECT_EQ(rig.panel->Font2D() != nullptr, c.has2D);
        EXPECT_EQ(rig.outlines.CallCount(), c.has3D ? 1u : 0u);
        EXPECT_EQ(rig.bitmaps.CallCount(), c.has2D ? 1u : 0u);
        // One reservation for each holder: a font that is disabled, or has no context, must not
        // reserve names either.
        EXPECT_EQ(rig.genLists.CallCount(), (c.has3D ? 1u : 0u) + (c.has2D ? 1u : 0u));
    }
}

// glDeleteLists works on whichever context is current, so each panel has to make its own current
// before freeing. Two panels on one form show this, because creating the second leaves the first
// one's context not current.
TEST(FontLists, EachPanelFreesItsListsInItsOwnContext) {
    FontRig rig;
    rig.EnableBoth();
    auto* second = new P(rig.form);
    second->SetParent(rig.form);
    second->SetBounds(100, 10, 64, 48);
    second->SetFont3D_Enabled(true);
    second->SetFont2D_Enabled(true);
    rig.MakeWindow();
    second->HandleNeeded();
    ASSERT_TRUE(rig.errors.empty());
    ASSERT_NE(second->Font3D(), nullptr);
    const HGLRC firstRC = A::RC(*rig.panel), secondRC = A::RC(*second);
    // The bases are read now because the holders are gone once the window is dropped.
    const GLuint first3D = rig.panel->Font3D()->ListBase, first2D = rig.panel->Font2D()->ListBase;
    const GLuint second3D = second->Font3D()->ListBase;
    // The second panel's context is the current one when the first panel's window goes.
    ASSERT_EQ(wglGetCurrentContext(), secondRC);

    rig.DropWindow();
    // The outline lists are freed first, then the bitmap lists, each with the full default count
    // of 96.
    EXPECT_EQ(rig.deleteLists.Calls(), (std::vector<decltype(rig.deleteLists)::Call>{{first3D, 96}, {first2D, 96}}));
    EXPECT_EQ(rig.deletedIn, (std::vector<HGLRC>{firstRC, firstRC}));
    EXPECT_EQ(rig.panel->Font3D(), nullptr);
    EXPECT_EQ(rig.panel->Font2D(), nullptr);
    // The other panel's lists are untouched.
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_TRUE(AllListsExist(second3D, 96));

    // The records go on from the first panel's two calls, so two more make 4, and both of the new
    // ones must name the second context.
    second->DestroyHandle();
    EXPECT_EQ(rig.deleteLists.CallCount(), 4u);
    EXPECT_EQ(rig.deletedIn, (std::vector<HGLRC>{firstRC, firstRC, secondRC, secondRC}));
    EXPECT_EQ(second->Font3D(), nullptr);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(FontLists, ARecreatedWindowBuildsFromTheNewValuesAndFreesOnce) {
    FontRig rig;
    rig.EnableBoth();
    rig.MakeWindow();
    const OpenGLWrelFont3D* oldOutline = rig.panel->Font3D();
    ASSERT_NE(oldOutline, nullptr);
    // Kept as plain numbers, since the holder that oldOutline points to does not outlive the
    // window.
    const GLuint old3D = oldOutline->ListBase, old2D = rig.panel->Font2D()->ListBase;
    // Changes after the window exists reach only the next window.
    rig.panel->SetFont3D_NumGylph(10);
    // Turning the flag off does not free the lists that exist. They stay usable until the window
    // goes.
    rig.panel->SetFont2D_Enabled(false);
    EXPECT_EQ(rig.panel->Font3D()->NumGlyphs, 96);
    EXPECT_NE(rig.panel->Font2D(), nullptr);

    rig.DropWindow();
    // The freed counts come from what was built, not from the properties: still 96 although the
    // property now says 10, and the bitmap lists are freed although their flag is off. Using the
    // new count would leave 86 outline lists behind.
    EXPECT_EQ(rig.deleteLists.Calls(), (std::vector<decltype(rig.deleteLists)::Call>{{old3D, 96}, {old2D, 96}}));
    rig.MakeWindow();
    ASSERT_NE(rig.panel->Font3D(), nullptr);
    EXPECT_EQ(rig.panel->Font3D()->NumGlyphs, 10);
    EXPECT_EQ(rig.panel->Font2D(), nullptr);
    EXPECT_TRUE(AllListsExist(rig.panel->Font3D()->ListBase, 10));
    // Still the two calls of the first window: building the second one must not free the old names
    // again.
    EXPECT_EQ(rig.deleteLists.CallCount(), 2u);
    const GLuint new3D = rig.panel->Font3D()->ListBase;

    rig.DropWindow();
    // Records 0 and 1 belong to the first window, so the second window's only call is at index 2.
    EXPECT_EQ(rig.deleteLists.CallAt(2), (decltype(rig.deleteLists)::Call{new3D, 10}));
    EXPECT_EQ(rig.deleteLists.CallCount(), 3u);
    EXPECT_TRUE(rig.errors.empty());
}

// The lists cover character codes 0 to 65535: a range reaching outside builds no holder and reserves
// nothing, with one message naming the properties; an empty range stays silent.
TEST(FontLists, RangesOutsideTheCharacterCodesBuildNothingAndSaySo) {
    struct Case {
        const char* what;
        int first3D, count3D, first2D, count2D;
        // Expected in build order, the message for Font3D before the one for Font2D.
        std::vector<String> errors;
        bool has3D, has2D;
    };
    // The last code is first + count - 1. For 32 and 2147483647 that is 2147483678, more than a
    // 32-bit int holds, so the sum has to be formed in a wider type. 65530 with 7 ends at 65536,
    // one too far, while 65535 with 1 ends exactly on the last code. In the final case the starts
    // are outside as well, but an empty count settles it without a message.
    const Case cases[] = {
        {"a count past the codes",
         32,
         2147483647,
         32,
         96,
         {"Font3D_FirstGylph = 32, Font3D_NumGylph = 2147483647: character codes 32..2147483678 lie outside "
          "0..65535"},
         false,
         true},
        {"a start below 0",
         32,
         96,
         -1,
         10,
         {"Font2D_FirstGylph = -1, Font2D_NumGylph = 10: character codes -1..8 lie outside 0..65535"},
         true,
         false},
        {"both ending past the last code",
         65530,
         7,
         65536,
         1,
         {"Font3D_FirstGylph = 65530, Font3D_NumGylph = 7: character codes 65530..65536 lie outside 0..65535",
          "Font2D_FirstGylph = 65536, Font2D_NumGylph = 1: character codes 65536..65536 lie outside 0..65535"},
         false,
         false},
        {"the first and the last code", 65535, 1, 0, 1, {}, true, true},
        {"empty ranges anywhere", -5, 0, 70000, -1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontRig rig;
        rig.EnableBoth();
        rig.panel->SetFont3D_FirstGylph(c.first3D);
        rig.panel->SetFont3D_NumGylph(c.count3D);
        rig.panel->SetFont2D_FirstGylph(c.first2D);
        rig.panel->SetFont2D_NumGylph(c.count2D);
        rig.MakeWindow();
        EXPECT_EQ(rig.errors, c.errors);
        EXPECT_EQ(rig.Names().back(), "OnInit");
        // The two fonts are judged separately: a refused range for one leaves the other to be
        // built as usual.
        EXPECT_EQ(rig.panel->Font3D() != nullptr, c.has3D);
        EXPECT_EQ(rig.panel->Font2D() != nullptr, c.has2D);
        EXPECT_EQ(rig.outlines.CallCount(), c.has3D ? 1u : 0u);
        EXPECT_EQ(rig.bitmaps.CallCount(), c.has2D ? 1u : 0u);
    }
}
