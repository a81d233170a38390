#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "tools/instrument/import_hook.h"

namespace {

class TSizeProbe : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
    std::vector<std::pair<int, int>> sizes;
    std::function<void()> onResize;

protected:
    void Resize() override {
        sizes.emplace_back(Width(), Height());
        TCustomPanel::Resize();
        if (onResize) onResize();
    }
};

TEST(Bounds, EverySizeChangeReachesResizeOnce) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "with a window" : "without a window");
        TForm form(nullptr);
        auto* probe = new TSizeProbe(&form);
        probe->SetParent(&form);
        if (windowed) probe->HandleNeeded();
        probe->sizes.clear();
        probe->SetBounds(5, 6, 100, 50);
        probe->SetLeft(20); // a move only: no resize
        probe->SetWidth(120);
        probe->SetBounds(20, 6, 120, 50); // no change at all
        probe->SetHeight(70);
        EXPECT_EQ(probe->sizes, (std::vector<std::pair<int, int>>{{100, 50}, {120, 50}, {120, 70}}));
        EXPECT_EQ(probe->Left(), 20);
        EXPECT_EQ(probe->Top(), 6);
        if (windowed) {
            RECT r;
            GetWindowRect(probe->Handle(), &r);
            MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, 20);
            EXPECT_EQ(r.right - r.left, 120);
            EXPECT_EQ(r.bottom - r.top, 70);
            // A size the window gets from elsewhere is followed as well.
            SetWindowPos(probe->Handle(), nullptr, 0, 0, 90, 30, SWP_NOMOVE | SWP_NOZORDER);
            EXPECT_EQ(probe->sizes.back(), (std::pair<int, int>{90, 30}));
            EXPECT_EQ(probe->sizes.size(), 4u);
        }
        // A negative size is an empty one, the same with a window as without.
        probe->sizes.clear();
        probe->SetBounds(20, 6, -5, -1);
        EXPECT_EQ(probe->sizes, (std::vector<std::pair<int, int>>{{0, 0}}));
        probe->SetWidth(-3);
        EXPECT_EQ(probe->Width(), 0);
        EXPECT_EQ(probe->sizes.size(), 1u);
    }
}

TEST(Alignment, ChildrenFollowTheParentsClientArea) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "with windows" : "without windows");
        TForm form(nullptr);
        form.SetClientWidth(200);
        form.SetClientHeight(100);
        if (windowed) form.HandleNeeded();
        auto place = [&](TAlign align, int w, int h) {
            auto* p = new TPanel(&form);
            p->SetBounds(0, 0, w, h);
            p->SetAlign(align);
            p->SetParent(&form);
            return p;
        };
        TPanel* top = place(alTop, 10, 20);
        TPanel* bottom = place(alBottom, 10, 15);
        TPanel* left = place(alLeft, 30, 10);
        TPanel* right = place(alRight, 25, 10);
        TPanel* client = place(alClient, 1, 1);
        TPanel* free = place(alNone, 7, 8);
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        ASSERT_EQ(form.ClientWidth(), 300);
        ASSERT_EQ(form.ClientHeight(), 200);
        struct Expect {
            TPanel* panel;
            int l, t, w, h;
        } table[] = {
            {top, 0, 0, 300, 20},      {bottom, 0, 185, 300, 15},  {left, 0, 20, 30, 165},
            {right, 275, 20, 25, 165}, {client, 30, 20, 245, 165}, {free, 0, 0, 7, 8},
        };
        for (const Expect& e : table) {
            SCOPED_TRACE(static_cast<int>(e.panel->Align()));
            EXPECT_EQ(e.panel->Left(), e.l);
            EXPECT_EQ(e.panel->Top(), e.t);
            EXPECT_EQ(e.panel->Width(), e.w);
            EXPECT_EQ(e.panel->Height(), e.h);
        }
        // A hidden aligned control gives its room to the others.
        top->SetVisible(false);
        EXPECT_EQ(client->Top(), 0);
        EXPECT_EQ(client->Height(), 185);
        // Less room than the aligned controls ask for: what is left over is empty, never negative.
        form.SetClientHeight(10);
        EXPECT_EQ(left->Height(), 0);
        EXPECT_EQ(client->Height(), 0);
        EXPECT_EQ(client->Width(), 245);
    }
}

// A Resize run while the parent aligns may free a sibling and add new ones; the alignment goes on
// with the children there are.
TEST(Alignment, ChildrenFreedOrAddedByAResizeMeanwhile) {
    for (bool windowed : {false, true})
        for (bool doomedFirst : {true, false}) {
            SCOPED_TRACE(windowed ? "with windows" : "without windows");
            SCOPED_TRACE(doomedFirst ? "an aligned sibling freed" : "a sibling freed before its turn");
            TForm form(nullptr);
            form.SetClientWidth(200);
            form.SetClientHeight(100);
            if (windowed) form.HandleNeeded();
            auto place = [&](TAlign align, int height) {
                auto* p = new TSizeProbe(&form);
                p->SetHeight(height);
                p->SetAlign(align);
                p->SetParent(&form);
                return p;
            };
            TSizeProbe* doomed = doomedFirst ? place(alTop, 10) : nullptr;
            TSizeProbe* first = place(alTop, 20);
            if (!doomedFirst) doomed = place(alTop, 10);
            TSizeProbe* rest = place(alClient, 1);
            bool once = true;
            first->onResize = [&] {
                if (!once) return;
                once = false;
                delete doomed;
                for (int i = 0; i < 16; ++i) place(alNone, 5);
            };
            form.SetClientWidth(300);
            EXPECT_EQ(form.ControlCount(), 18);
            EXPECT_EQ(first->Width(), 300);
            EXPECT_EQ(rest->Top(), 20);
            EXPECT_EQ(rest->Width(), 300);
            EXPECT_EQ(rest->Height(), 80);
        }
}

RECT PlaceInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The bounds follow the window as the system has it, read back once when it is made and taken
// from the change notices after that.
TEST(Bounds, FollowTheWindowWithOneReadBackPerCreation) {
    TForm form(nullptr);
    // Smaller than the system lets a top-level window be: the window is made larger.
    form.SetBounds(30, 40, 20, 10);
    auto* panel = new TSizeProbe(&form);
    panel->SetBounds(5, 6, 100, 50);
    panel->SetParent(&form);
    WREL_HOOK(GetWindowRect) readBack(GetModuleHandleA("vcl160.bpl"), "user32.dll");
    form.HandleNeeded();
    EXPECT_EQ(readBack.CallCount(), 2u); // the form's window and the panel's
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"made", [] {}},
        {"moved and sized through the control", [&] { panel->SetBounds(7, 9, 80, 30); }},
        {"moved only", [&] { panel->SetLeft(11); }},
        {"sized by the system",
         [&] { SetWindowPos(panel->Handle(), nullptr, 0, 0, 90, 35, SWP_NOMOVE | SWP_NOZORDER); }},
        {"moved by the system", [&] { SetWindowPos(panel->Handle(), nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"form moved by the system",
         [&] { SetWindowPos(form.Handle(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"form sized by the system",
         [&] { SetWindowPos(form.Handle(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = readBack.CallCount();
        c.change();
        EXPECT_EQ(readBack.CallCount(), before);
        for (TWinControl* control : {static_cast<TWinControl*>(&form), static_cast<TWinControl*>(panel)}) {
            const RECT r = PlaceInParent(control->Handle());
            EXPECT_EQ((std::vector<long>{control->Left(), control->Top(), control->Width(), control->Height()}),
                      (std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top}));
        }
    }
    EXPECT_GT(form.Width(), 20);
    EXPECT_EQ(panel->sizes.back(), (std::pair<int, int>{90, 35}));
}

// Aligning sets every aligned child's bounds again; the windows already in place stay untouched,
// so that adding children one by one to a shown form costs the system a call each, not one per sibling.
TEST(Alignment, AddingAnAlignedChildMovesOnlyWhatChanged) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 400);
    form.Show();
    auto add = [&](int height) {
        auto* panel = new TPanel(&form);
        panel->SetHeight(height);
        panel->SetAlign(alTop);
        panel->SetParent(&form);
        return panel;
    };
    for (int i = 0; i < 5; ++i) add(10 + i);
    WREL_HOOK(SetWindowPos) moves(GetModuleHandleA("vcl160.bpl"), "user32.dll");
    TPanel* last = add(20);
    // Placing the new window in front of its siblings moves nothing.
    std::vector<HWND> moved;
    for (const auto& call : moves.Calls())
        if ((std::get<6>(call) & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
            moved.push_back(std::get<0>(call));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], last->Handle());
    int top = 0;
    for (int i = 0; i < form.ControlCount(); ++i) {
        auto* panel = static_cast<TWinControl*>(form.Controls(i));
        const RECT r = PlaceInParent(panel->Handle());
        EXPECT_EQ(r.top, top) << "panel " << i;
        EXPECT_EQ(r.right - r.left, form.ClientWidth()) << "panel " << i;
        top += panel->Height();
    }
}

} // namespace
