// Contexts of panels sharing objects as one group, whichever is linked, created or destroyed first.
#include <gtest/gtest.h>
#include <array>
#include <algorithm>
#include <utility>
#include "panel_rig.h"
#include "panel/gl/context_sharing.h"
#include "rtl/exceptions.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;

// Each maker's texel differs: contexts that do not share hand out the same first names, so only
// the content tells one context's texture from another's.
std::array<GLubyte, 4> Texel(GLubyte tag) { return {tag, 34, 56, 78}; }

TOpenGLWrelPanel* SecondPanel(TForm* form, bool placed = true) {
    auto* panel = new TOpenGLWrelPanel(form);
    if (placed) panel->SetParent(form);
    panel->SetBounds(90, 10, 64, 48);
    return panel;
}

// The form's window makes those of the panels on it: a panel gets its own window only when placed.
void CreateInOrder(TForm* form, const std::vector<TOpenGLWrelPanel*>& panels) {
    form->HandleNeeded();
    for (TOpenGLWrelPanel* panel : panels) {
        panel->SetParent(form);
        panel->HandleNeeded();
    }
}

// A 1x1 texture made in `panel`'s context.
GLuint MakeTexture(TOpenGLWrelPanel* panel, GLubyte tag = 12) {
    EXPECT_TRUE(panel->MakeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, Texel(tag).data());
    glFinish();
    return texture;
}

// Whether `panel`'s context sees the texture with its texel.
bool SeesTexture(TOpenGLWrelPanel* panel, GLuint texture, GLubyte tag = 12) {
    EXPECT_TRUE(panel->MakeCurrent());
    if (!glIsTexture(texture)) return false;
    std::array<GLubyte, 4> texel{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    return texel == Texel(tag);
}

// Panels 0 to n-1 on one form with their errors collected: panel 0 is the rig's, none placed yet.
struct SharingRig {
    explicit SharingRig(int n) {
        rig.panel->SetParent(nullptr);
        panels.push_back(rig.panel);
        while (static_cast<int>(panels.size()) < n) {
            TOpenGLWrelPanel* panel = SecondPanel(rig.form, false);
            panel->SetOnError(TGetStrProc::Bind<&PanelRig::Error>(&rig));
            panels.push_back(panel);
        }
    }
    void Link(const std::vector<std::pair<int, int>>& links) {
        for (auto [sharer, with] : links) panels[sharer]->SetSharedWith(panels[with]);
    }
    void Create(const std::vector<int>& order) {
        std::vector<TOpenGLWrelPanel*> ordered;
        for (int i : order) ordered.push_back(panels[i]);
        CreateInOrder(rig.form, ordered);
    }
    // Every pair of the listed panels: a texture made in one is seen in the other.
    void ExpectAllShare(const std::vector<int>& members) {
        for (int maker : members) {
            const auto tag = static_cast<GLubyte>(100 + maker);
            const GLuint texture = MakeTexture(panels[maker], tag);
            for (int viewer : members)
                EXPECT_TRUE(SeesTexture(panels[viewer], texture, tag)) << maker << " in " << viewer;
        }
    }
    PanelRig rig;
    std::vector<TOpenGLWrelPanel*> panels;
};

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
        CreateInOrder(rig.form, {first, second});
        EXPECT_TRUE(rig.errors.empty());
        // The one created second joins the first one's objects.
        EXPECT_FALSE(first->ContextReport().Shared);
        EXPECT_TRUE(second->ContextReport().Shared);
        EXPECT_EQ(second->ContextReport().ContextByAttribs, c.contextRequest);
        EXPECT_TRUE(SeesTexture(second, MakeTexture(first, 1), 1));
        EXPECT_TRUE(SeesTexture(first, MakeTexture(second, 2), 2));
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

// However the panels were linked and whichever is created first, they end in one group, as WGL's
// own sharing does.
TEST(ContextSharing, LinkedPanelsShareAsOneGroup) {
    struct Case {
        const char* what;
        int panels;
        std::vector<std::pair<int, int>> links; // (sharer, with), in the order made
        std::vector<int> creation;
    };
    const Case cases[] = {
        {"chain, first created first", 3, {{0, 1}, {1, 2}}, {0, 1, 2}},
        {"chain, last created first", 3, {{0, 1}, {1, 2}}, {2, 1, 0}},
        {"chain, middle created first", 3, {{0, 1}, {1, 2}}, {1, 2, 0}},
        {"chain linked from its end", 3, {{1, 2}, {0, 1}}, {0, 2, 1}},
        {"cycle", 3, {{0, 1}, {1, 2}, {2, 0}}, {0, 1, 2}},
        {"cycle, reversed creation", 3, {{0, 1}, {1, 2}, {2, 0}}, {2, 1, 0}},
        {"star", 4, {{1, 0}, {2, 0}, {3, 0}}, {3, 0, 2, 1}},
        {"two groups merged", 4, {{0, 1}, {2, 3}, {1, 2}}, {3, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharingRig s(c.panels);
        s.Link(c.links);
        s.Create(c.creation);
        std::vector<int> all(static_cast<std::size_t>(c.panels));
        for (int i = 0; i < c.panels; ++i) all[static_cast<std::size_t>(i)] = i;
        s.ExpectAllShare(all);
        // Only the first created finds no partner.
        for (int i : all) EXPECT_EQ(s.panels[i]->ContextReport().Shared, i != c.creation.front()) << i;
        EXPECT_TRUE(s.rig.errors.empty());
    }
}

// A member leaving (destroyed, or told to share with nobody) leaves the others one group; it is no
// longer named in it, and a creation afterwards shares with a member that is still there.
TEST(ContextSharing, AMemberLeavingLeavesTheOthersSharing) {
    struct Case {
        const char* what;
        int leaving;
        bool destroyed;
    };
    const Case cases[] = {
        {"the first destroyed", 0, true},
        {"the middle destroyed", 1, true},
        {"the last destroyed", 2, true},
        {"the middle shares with nobody", 1, false},
        {"the first shares with nobody", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharingRig s(3);
        s.Link({{0, 1}, {1, 2}});
        s.Create({0, 1, 2});
        std::vector<int> rest;
        for (int i = 0; i < 3; ++i)
            if (i != c.leaving) rest.push_back(i);
        TOpenGLWrelPanel* gone = s.panels[c.leaving];
        const HGLRC goneContext = A::RC(*gone);
        const GLuint kept = MakeTexture(s.panels[rest[0]], 7);
        if (c.destroyed) {
            delete gone;
            if (gone == s.rig.panel) s.rig.panel = nullptr;
        } else {
            gone->SetSharedWith(nullptr);
        }
        for (int i : rest) {
            const std::vector<TOpenGLWrelPanel*> partners = SharingPartners(*s.panels[i]);
            ASSERT_EQ(std::count(partners.begin(), partners.end(), gone), 0) << i << " still names the one that left";
            EXPECT_EQ(partners.size(), 1u) << i;
        }
        WREL_HOOK(wglShareLists) shareLists(PanelModule(), "opengl32.dll");
        for (int i : rest) {
            s.panels[i]->RecreateContext();
            EXPECT_TRUE(s.panels[i]->ContextReport().Shared) << i;
            EXPECT_TRUE(SeesTexture(s.panels[i], kept, 7)) << i;
        }
        for (const auto& [from, to] : shareLists.Calls()) EXPECT_NE(from, goneContext);
        s.ExpectAllShare(rest);
        if (!c.destroyed) {
            EXPECT_TRUE(SharingPartners(*gone).empty());
            gone->RecreateContext();
            EXPECT_FALSE(SeesTexture(gone, kept, 7));
        }
        EXPECT_TRUE(s.rig.errors.empty());
    }
}

// Panels that had contexts before they were joined (of their own, or shared in another group):
// once each has been made again, all share, whichever is made again first.
TEST(ContextSharing, PanelsJoinedAfterTheirCreationShareOnceEachIsMadeAgain) {
    struct Case {
        std::vector<std::pair<int, int>> before, after; // (sharer, with), before and after creation
        std::vector<int> again;
    };
    const Case cases[] = {
        {{}, {{1, 0}, {2, 0}}, {0, 1, 2}}, {{}, {{1, 0}, {2, 0}}, {0, 2, 1}},
        {{}, {{1, 0}, {2, 0}}, {1, 0, 2}}, {{}, {{1, 0}, {2, 0}}, {1, 2, 0}},
        {{}, {{1, 0}, {2, 0}}, {2, 0, 1}}, {{}, {{1, 0}, {2, 0}}, {2, 1, 0}},
        // A pair sharing already joins a lone panel, and the other way round.
        {{{0, 1}}, {{0, 2}}, {0, 2, 1}}, {{{0, 1}}, {{2, 0}}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        testing::Message order;
        for (int i : c.again) order << i;
        SCOPED_TRACE(testing::Message() << c.before.size() << " linked before, made again in the order " << order);
        SharingRig s(3);
        s.Link(c.before);
        s.Create({0, 1, 2});
        s.Link(c.after);
        for (int i : c.again) s.panels[i]->RecreateContext();
        s.ExpectAllShare({0, 1, 2});
        EXPECT_TRUE(s.rig.errors.empty());
    }
}
