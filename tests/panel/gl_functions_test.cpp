// Entry points and extensions of the panel's context: GetProcAddress and ExtensionSupported.
#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "gl_readback.h"
#include "panel_rig.h"
#include "rtl/exceptions.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;

// Has to be requested before MakeWindow, because the context is created there.
TOpenGLContextRequest Core45() { return {4, 5, TOpenGLProfile::Core}; }

// The driver's function, asked here without the panel.
template <class Function> Function DriverFunction(const char* name) {
    // wglGetProcAddress answers for the current context, so a rig must have made its window first.
    // The step through void (*)() keeps GCC from warning about a cast between unrelated function
    // types. The answer is passed on unchecked, so callers test for null where they need to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

PROC OpenGl32Function(const char* name) { return GetProcAddress(GetModuleHandleA("opengl32.dll"), name); }

// Splits at white space, so a trailing space in a driver's list makes no empty word. Order and
// duplicates are kept, and a null list gives no words.
std::vector<std::string> WordsInOrder(const char* list) {
    std::vector<std::string> words;
    std::istringstream in(list ? list : "");
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::set<std::string> Words(const char* list) {
    const std::vector<std::string> words = WordsInOrder(list);
    return {words.begin(), words.end()};
}

// Each name with the one after it in the list, as one name, and what follows each name's first '_'.
std::vector<std::string> PairsAndTails(const std::vector<std::string>& names) {
    // {"GL_ARB_a", "GL_ARB_b"} gives "GL_ARB_a GL_ARB_b", "ARB_a" and "ARB_b".
    std::vector<std::string> made;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name has no neighbour, so n names make n - 1 pairs and n tails.
        if (i + 1 < names.size()) made.push_back(names[i] + " " + names[i + 1]);
        // A name without '_' would come back whole, as npos + 1 wraps to 0; the callers rely on
        // each listed name having one.
        made.push_back(names[i].substr(names[i].find('_') + 1));
    }
    return made;
}

} // namespace

TEST(GlFunctions, FindsOpenGl11AndLaterFunctionsAndNothingForAMadeUpName) {
    PanelRig rig;
    rig.panel->SetContextRequest(Core45());
    rig.MakeWindow();
    ASSERT_TRUE(rig.errors.empty()) << rig.errors[0];

    // wglGetProcAddress does not hand out glClear: it is opengl32.dll's own, and it works.
    const TOpenGLProc clear = rig.panel->GetProcAddress("glClear");
    // Fatal, because the pointer is called two lines on.
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(reinterpret_cast<PROC>(clear), OpenGl32Function("glClear"));
    // APIENTRY has to be part of the type: on 32-bit Windows a call with another convention would
    // upset the stack.
    reinterpret_cast<void(APIENTRY*)(GLbitfield)>(clear)(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A 4.5 function comes from the driver and makes a real buffer.
    const auto createBuffers = reinterpret_cast<PFNGLCREATEBUFFERSPROC>(rig.panel->GetProcAddress("glCreateBuffers"));
    const auto isBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(rig.panel->GetProcAddress("glIsBuffer"));
    const auto deleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(rig.panel->GetProcAddress("glDeleteBuffers"));
    ASSERT_TRUE(createBuffers && isBuffer && deleteBuffers);
    EXPECT_EQ(OpenGl32Function("glCreateBuffers"), nullptr) << "not an export of opengl32.dll";
    GLuint buffer = 0;
    createBuffers(1, &buffer);
    // glCreateBuffers makes the object at once, so glIsBuffer is true without a bind; a name from
    // glGenBuffers would not pass until it was bound.
    EXPECT_NE(buffer, 0u);
    EXPECT_TRUE(isBuffer(buffer));
    deleteBuffers(1, &buffer);

    EXPECT_EQ(rig.panel->GetProcAddress("glMadeUpFunctionOfNoDriver"), nullptr);
    EXPECT_TRUE(rig.errors.empty());
}

// Drivers answer names they lack with 1, 2, 3 or -1 as well as null: none of them is a function.
TEST(GlFunctions, SmallNumbersFromWglGetProcAddressMeanNotFound) {
    PanelRig rig;
    rig.MakeWindow();
    for (const std::intptr_t answer : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(answer);
        const PROC odd = reinterpret_cast<PROC>(answer);
        // Both names get the same odd answer until ext goes out of scope at the end of the round.
        // They differ in what comes next: opengl32.dll exports glClear, so the lookup still ends
        // well, while the made-up name has no export to fall back on.
        hooks::ExtensionFunctions ext(PanelModule(), {{"glClear", odd}, {"glMadeUpFunctionOfNoDriver", odd}});
        EXPECT_EQ(reinterpret_cast<PROC>(rig.panel->GetProcAddress("glClear")), OpenGl32Function("glClear"));
        EXPECT_EQ(rig.panel->GetProcAddress("glMadeUpFunctionOfNoDriver"), nullptr);
    }
}

// The same rule for the WGL functions a creation looks up: none of those answers is called.
TEST(GlFunctions, SmallNumbersAreNoWglFunctionEither) {
    for (const std::intptr_t answer : {1, 2, 3, -1}) {
        SCOPED_TRACE(answer);
        const PROC odd = reinterpret_cast<PROC>(answer);
        // A new rig for each answer, since the WGL functions are looked up while the context is
        // created. The replaced answers must therefore be in place before MakeWindow.
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(), {{"wglSwapIntervalEXT", odd}, {"wglGetSwapIntervalEXT", odd}});
        // With an interval requested, the creation has to deal with the missing function.
        rig.panel->SetSwapInterval(1);
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_EQ(rig.panel->SwapInterval(), std::nullopt);
        // The missing function is reported as a step of the creation and not as an error, and the
        // interval reads as unknown.
        EXPECT_EQ(rig.panel->ContextReport().Steps,
                  std::vector<String>{"no wglSwapIntervalEXT: the driver's swap interval stays"});
    }
}

TEST(GlFunctions, ExtensionsAreThoseTheDriverListsWholeNamesOnly) {
    struct Case {
        const char* what;
        bool core;
        // The version the panel reads: before 3.0 only the GL_EXTENSIONS string lists them.
        const char* version;
    };
    const Case cases[] = {{"4.5 core, through glGetStringi", true, nullptr},
                          {"legacy 4.5 compatibility, through glGetStringi", false, nullptr},
                          {"a 2.1 driver, through GL_EXTENSIONS", false, "2.1 Mesa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        if (c.core) rig.panel->SetContextRequest(Core45());
        rig.MakeWindow();
        ASSERT_TRUE(rig.errors.empty()) << rig.errors[0];
        // Placed after MakeWindow, so the creation itself still sees the driver's real version.
        WREL_HOOK(glGetString) getString(PanelModule(), "opengl32.dll");
        // Only GL_VERSION is ever replaced, and only in the 2.1 case; other names, GL_EXTENSIONS
        // among them, reach the driver.
        getString.Replace([&](GLenum name) {
            return name == GL_VERSION && c.version ? reinterpret_cast<const GLubyte*>(c.version)
                                                   : getString.CallReal(name);
        });

        // The driver's own lists, read here without the panel.
        std::set<std::string> listed;
        std::vector<std::string> glOrder;
        if (c.version) {
            // This string can be read because the 2.1 case runs on a legacy context; a core
            // context answers GL_EXTENSIONS here with GL_INVALID_ENUM.
            glOrder = WordsInOrder(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
            listed = {glOrder.begin(), glOrder.end()};
        } else {
            const auto stringAt = DriverFunction<PFNGLGETSTRINGIPROC>("glGetStringi");
            ASSERT_NE(stringAt, nullptr);
            for (GLint i = 0, n = panel_test::GlInteger(GL_NUM_EXTENSIONS); i < n; ++i)
                listed.insert(reinterpret_cast<const char*>(stringAt(GL_EXTENSIONS, static_cast<GLuint>(i))));
        }
        // Guards the loop below, which would pass without checking a thing if the list were empty.
        ASSERT_GT(listed.size(), 10u);
        for (const std::string& name : listed) EXPECT_TRUE(rig.panel->ExtensionSupported(name.c_str())) << name;

        // WGL extensions have a list of their own, asked for by device context, and
        // ExtensionSupported must cover both lists.
        const auto wglList =
            DriverFunction<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB")(rig.panel->DC());
        const std::set<std::string> wgl = Words(wglList);
        ASSERT_TRUE(wgl.count("WGL_ARB_pixel_format"));
        for (const std::string& name : wgl) EXPECT_TRUE(rig.panel->ExtensionSupported(name.c_str())) << name;

        // Parts of listed names, and names nobody lists.
        for (const char* name : {"GL_KHR", "GL_ARB_robust", "WGL_ARB_pixel", "GL_WREL_made_up", "WGL_WREL_made_up"})
            EXPECT_FALSE(rig.panel->ExtensionSupported(name)) << name;
        // Two listed names joined by a space are no name; nor is the tail of one ("ARB_multisample").
        for (const std::string& name : PairsAndTails(WordsInOrder(wglList)))
            EXPECT_FALSE(rig.panel->ExtensionSupported(name.c_str())) << name;
        // glOrder is filled only in the 2.1 case, where the names come as one long string and a
        // plain substring search would find both pairs and tails. For the other two cases this
        // loop has nothing to do.
        for (const std::string& name : PairsAndTails(glOrder))
            EXPECT_FALSE(rig.panel->ExtensionSupported(name.c_str())) << name;
        // Shows that the panel's lookup went through the hook, without which the 2.1 case would
        // prove nothing.
        EXPECT_GT(getString.CallCount(), 0u);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the lookup left no error behind";
        EXPECT_TRUE(rig.errors.empty());
    }
}

TEST(GlFunctions, MisuseRaisesAnExceptionNamingIt) {
    PanelRig rig;
    // Turns the outcome into text, so a call that fails to raise shows up as "no exception" in the
    // comparison.
    const auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const Exception& e) { return e.what(); }
        return "no exception";
    };
    TOpenGLWrelPanel& panel = *rig.panel;
    // No window has been made yet, so there is no context to ask. The message carries the name
    // that was looked up.
    EXPECT_EQ(message([&] { panel.GetProcAddress("glClear"); }),
              "GetProcAddress(glClear): the panel has no rendering context");
    EXPECT_EQ(message([&] { panel.ExtensionSupported("GL_KHR_debug"); }),
              "ExtensionSupported(GL_KHR_debug): the panel has no rendering context");
    rig.MakeWindow();
    EXPECT_EQ(message([&] { panel.GetProcAddress(""); }), "GetProcAddress: the function name is empty");
    // Null and the empty string are treated alike and share one message.
    EXPECT_EQ(message([&] { panel.GetProcAddress(nullptr); }), "GetProcAddress: the function name is empty");
    EXPECT_EQ(message([&] { panel.ExtensionSupported(""); }), "ExtensionSupported: the extension name is empty");
    // The context still exists after this but is no longer current on this thread, which is why
    // the message differs from the one before MakeWindow.
    ASSERT_TRUE(panel.ReleaseCurrent());
    EXPECT_EQ(message([&] { panel.GetProcAddress("glClear"); }),
              "GetProcAddress(glClear): the rendering context is with another thread");
    // Misuse is reported to the caller alone.
    EXPECT_TRUE(rig.errors.empty());
}
