// Contexts of two panels sharing objects, whichever is created or destroyed first.
#include <gtest/gtest.h>
#include <algorithm>
#include "panel_rig.h"
#include "rtl/exceptions.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;

constexpr GLubyte kTexel[4] = {12, 34, 56, 78};

TOpenGLWrelPanel* SecondPanel(TForm* form, bool placed = true) {
    auto* panel = new TOpenGLWrelPanel(form);
    if (placed) panel->SetParent(form);
    panel->SetBounds(90, 10, 64, 48);
    return panel;
}

// The form's window makes those of the panels on it: a panel gets its own window only when placed.
void CreateInOrder(TForm* form, TOpenGLWrelPanel* first, TOpenGLWrelPanel* second) {
    form->HandleNeeded();
    for (TOpenGLWrelPanel* panel : {first, second}) {
        panel->SetParent(form);
        panel->HandleNeeded();
    }
}

// A 1x1 texture made in `panel`'s context.
GLuint MakeTexture(TOpenGLWrelPanel* panel) {
    EXPECT_TRUE(panel->MakeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexel);
    glFinish();
    return texture;
}

// Whether `panel`'s context sees the texture with its texel.
bool SeesTexture(TOpenGLWrelPanel* panel, GLuint texture) {
    EXPECT_TRUE(panel->MakeCurrent());
    if (!glIsTexture(texture)) return false;
    GLubyte texel[4] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    return std::equal(texel, texel + 4, kTexel);
}

} // namespace

TEST(ContextSharing, ATextureOfOnePanelIsSeenInTheOther) {
    struct Case {
        const char* what;
        bool sharerFirst;
        bool contextRequest;
    };
    const Case cases[] = {
        {"the partner is created first", false, false},
        {"the sharing panel is created first", true, false},
        {"shared at creation by the attribs call", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetParent(nullptr);
        TOpenGLWrelPanel* sharer = SecondPanel(rig.form, false);
        sharer->SetSharedWith(rig.panel);
        if (c.contextRequest) sharer->SetContextRequest({3, 3, TOpenGLProfile::Compatibility});
        TOpenGLWrelPanel* first = c.sharerFirst ? sharer : rig.panel;
        TOpenGLWrelPanel* second = c.sharerFirst ? rig.panel : sharer;
        CreateInOrder(rig.form, first, second);
        EXPECT_TRUE(rig.errors.empty());
        // The one created second joins the first one's objects.
        EXPECT_FALSE(first->ContextReport().Shared);
        EXPECT_TRUE(second->ContextReport().Shared);
        EXPECT_EQ(second->ContextReport().ContextByAttribs, c.contextRequest);
        EXPECT_TRUE(SeesTexture(second, MakeTexture(first)));
        EXPECT_TRUE(SeesTexture(first, MakeTexture(second)));
    }
}

TEST(ContextSharing, APanelDestroyedFirstLeavesNothingBehind) {
    PanelRig rig;
    TOpenGLWrelPanel* sharer = SecondPanel(rig.form);
    sharer->SetSharedWith(rig.panel);
    rig.MakeWindow();
    sharer->HandleNeeded();
    const GLuint texture = MakeTexture(rig.panel);
    delete rig.panel;
    rig.panel = nullptr;
    // The objects live on in the context that shares them; the group no longer names the panel.
    EXPECT_TRUE(SeesTexture(sharer, texture));
    sharer->RecreateContext();
    EXPECT_FALSE(sharer->ContextReport().Shared);
    EXPECT_NE(A::RC(*sharer), nullptr);
    EXPECT_TRUE(rig.errors.empty());

    // Told to share with a panel that is gone before either had a context.
    TOpenGLWrelPanel* partner = SecondPanel(rig.form);
    TOpenGLWrelPanel* late = SecondPanel(rig.form);
    late->SetSharedWith(partner);
    delete partner;
    late->HandleNeeded();
    EXPECT_NE(A::RC(*late), nullptr);
    EXPECT_FALSE(late->ContextReport().Shared);
}

TEST(ContextSharing, ARefusedShareIsReportedAndTheContextStaysItsOwn) {
    PanelRig rig;
    WREL_HOOK(wglShareLists) shareLists(PanelModule(), "opengl32.dll");
    shareLists.FailCall(1, FALSE, ERROR_INVALID_OPERATION);
    TOpenGLWrelPanel* sharer = SecondPanel(rig.form);
    sharer->SetOnError(TGetStrProc::Bind<&PanelRig::Error>(&rig));
    sharer->SetSharedWith(rig.panel);
    rig.MakeWindow();
    sharer->HandleNeeded();
    EXPECT_EQ(rig.errors, std::vector<String>{Report("wglShareLists:", ERROR_INVALID_OPERATION)});
    ASSERT_EQ(shareLists.CallCount(), 1u);
    EXPECT_EQ(shareLists.CallAt(0), (decltype(shareLists)::Call{A::RC(*rig.panel), A::RC(*sharer)}));
    EXPECT_FALSE(sharer->ContextReport().Shared);
    EXPECT_EQ(sharer->ContextReport().Steps, std::vector<String>{"wglShareLists failed: nothing is shared"});
    EXPECT_NE(A::RC(*sharer), nullptr);
}

TEST(ContextSharing, APanelCannotShareWithItself) {
    TOpenGLWrelPanel panel(nullptr);
    try {
        panel.SetSharedWith(&panel);
        FAIL() << "accepted";
    } catch (const Exception& e) { EXPECT_EQ(e.Message(), "SetSharedWith: a panel cannot share objects with itself"); }
}
