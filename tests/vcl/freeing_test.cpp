// Freeing a shown form of many siblings: one window destruction takes them all, each child still
// handling its own WM_DESTROY.
#include <gtest/gtest.h>
#include "tools/instrument/import_hook.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

struct Seen {
    int destroys = 0, paints = 0;
};

class TDestroyProbe : public TCustomPanel {
public:
    TDestroyProbe(TComponent* owner, Seen& seen) : TCustomPanel(owner), FSeen(seen) {}
    ~TDestroyProbe() override { Destroying(); }
    void Dispatch(void* message) override {
        const UINT msg = static_cast<TMessage*>(message)->Msg;
        if (msg == WM_DESTROY) ++FSeen.destroys;
        if (msg == WM_PAINT) ++FSeen.paints;
        TCustomPanel::Dispatch(message);
    }

private:
    Seen& FSeen;
};

TEST(Freeing, AShownFormOfSiblingsGoesWithOneDestructionAndNoRepaint) {
    struct Case {
        const char* what;
        int siblings;
        bool nested; // each sibling holds a probe of its own
    } cases[] = {{"one child", 1, false}, {"overlapping siblings", 40, false}, {"containers", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen seen;
        auto* form = new TForm(nullptr);
        form->SetBounds(20, 20, 300, 200);
        for (int i = 0; i < c.siblings; ++i) {
            auto* probe = new TDestroyProbe(form, seen);
            probe->SetParent(form);
            probe->SetBounds(i * 3, i * 2, 150, 100);
            if (c.nested) (new TDestroyProbe(form, seen))->SetParent(probe);
        }
        form->Show();
        Application->ProcessMessages();
        const int windows = c.siblings * (c.nested ? 2 : 1);
        WREL_HOOK(DestroyWindow) destroy(GetModuleHandleA("vcl160.bpl"), "user32.dll");
        // A window's data goes with it: clearing it costs the system a call per child for nothing.
#if defined(__i386__)
        WREL_HOOK(SetWindowLongA) setData(GetModuleHandleA("vcl160.bpl"), "user32.dll");
#else
        WREL_HOOK(SetWindowLongPtrA) setData(GetModuleHandleA("vcl160.bpl"), "user32.dll");
#endif
        seen.paints = 0;
        delete form;
        Application->ProcessMessages();
        EXPECT_EQ(destroy.CallCount(), 1u);
        EXPECT_EQ(setData.CallCount(), 0u);
        EXPECT_EQ(seen.destroys, windows);
        EXPECT_EQ(seen.paints, 0);
    }
}

// Freed on its own, a control still destroys its window, and its children's go with it.
TEST(Freeing, AControlFreedAloneTakesItsWindowAndItsChildrensWithIt) {
    Seen seen;
    TForm form(nullptr);
    auto* outer = new TDestroyProbe(&form, seen);
    outer->SetParent(&form);
    (new TDestroyProbe(&form, seen))->SetParent(outer);
    form.Show();
    Application->ProcessMessages();
    HWND window = outer->Handle();
    delete outer;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(seen.destroys, 2);
    EXPECT_EQ(form.ControlCount(), 0);
}

} // namespace
