#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "held_key.h"
#include "tools/instrument/import_hook.h"

namespace {

// Records the events of the controls it is attached to, by name.
struct EventLog {
    std::vector<std::string> entries;
    // Becomes the handled result of Wheel; while it is false, the up or down event follows.
    bool handleWheel = false;
    bool acceptDrop = true;

    // The cast is unchecked, so the object must be a component and not null. EndDrag tests its
    // target for null before asking for the name.
    static std::string NameOf(TObject* o) { return static_cast<TComponent*>(o)->Name().ToUtf8(); }
    void Add(TObject* sender, const std::string& what) { entries.push_back(NameOf(sender) + "." + what); }

    void Click(TObject* s) { Add(s, "Click"); }
    void DblClick(TObject* s) { Add(s, "DblClick"); }
    void Enter(TObject* s) { Add(s, "Enter"); }
    void Exit(TObject* s) { Add(s, "Exit"); }
    // Writes the button number, a D for the press of a double click, then the position: a double
    // click of the left button at 3,4 on A gives "A.Down0D@3,4".
    void Down(TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        Add(s, "Down" + std::to_string(b) + (shift.Contains(ssDouble) ? "D" : "") + "@" + std::to_string(x) + "," +
                   std::to_string(y));
    }
    void Up(TObject* s, TMouseButton b, TShiftState, int, int) { Add(s, "Up" + std::to_string(b)); }
    void Wheel(TObject* s, TShiftState, int delta, POINT, bool& handled) {
        Add(s, "Wheel" + std::to_string(delta));
        handled = handleWheel;
    }
    void WheelUp(TObject* s, TShiftState, POINT, bool&) { Add(s, "WheelUp"); }
    void WheelDown(TObject* s, TShiftState, POINT, bool&) { Add(s, "WheelDown"); }
    void StartDrag(TObject* s, TObject*&) { Add(s, "StartDrag"); }
    // The state goes into the entry as a number. The drag test gets 0 when the drag first comes
    // over the target and 2 at the release.
    void DragOver(TObject* s, TObject* source, int, int, int state, bool& accept) {
        Add(s, "DragOver" + std::to_string(state) + "<" + NameOf(source));
        accept = acceptDrop;
    }
    void DragDrop(TObject* s, TObject* source, int, int) { Add(s, "DragDrop<" + NameOf(source)); }
    void EndDrag(TObject* s, TObject* target, int, int) { Add(s, "EndDrag>" + (target ? NameOf(target) : "none")); }

    // Handlers that log, then free the control they belong to.
    TControl* victim = nullptr;
    // Sets the pointer to null as well, which lets a test see that the handler ran and keeps a
    // second call from deleting twice.
    void Free() {
        delete victim;
        victim = nullptr;
    }
    // The entry has to be made first, because it reads the control's name. The other handlers that
    // free keep the same order.
    void ClickAndFree(TObject* s) { Click(s), Free(); }
    void DblClickAndFree(TObject* s) { DblClick(s), Free(); }
    void EnterAndFree(TObject* s) { Enter(s), Free(); }
    void DownAndFree(TObject* s, TMouseButton b, TShiftState shift, int x, int y) { Down(s, b, shift, x, y), Free(); }
    void WheelAndFree(TObject* s, TShiftState shift, int delta, POINT p, bool& handled) {
        Wheel(s, shift, delta, p, handled), Free();
    }
    void FreeAndThrow(TObject*) {
        Free();
        throw Exception("after freeing");
    }
    std::vector<TObject*> exceptionSenders;
    // Stores the sender as it comes and does not go through Add, which would fail on a null
    // sender.
    void Report(TObject* sender, const Exception& e) {
        exceptionSenders.push_back(sender);
        entries.push_back(e.Message().ToUtf8());
    }

    // Binds to this log's address, so the log has to stay where it is while the control can still
    // fire events.
    void Attach(TControl* c) {
        c->OnClick = TNotifyEvent::Bind<&EventLog::Click>(this);
        c->OnDblClick = TNotifyEvent::Bind<&EventLog::DblClick>(this);
        c->OnEnter = TNotifyEvent::Bind<&EventLog::Enter>(this);
        c->OnExit = TNotifyEvent::Bind<&EventLog::Exit>(this);
        c->OnMouseDown = TMouseEvent::Bind<&EventLog::Down>(this);
        c->OnMouseUp = TMouseEvent::Bind<&EventLog::Up>(this);
        c->OnMouseWheel = TMouseWheelEvent::Bind<&EventLog::Wheel>(this);
        c->OnMouseWheelUp = TMouseWheelUpDownEvent::Bind<&EventLog::WheelUp>(this);
        c->OnMouseWheelDown = TMouseWheelUpDownEvent::Bind<&EventLog::WheelDown>(this);
        c->OnStartDrag = TStartDragEvent::Bind<&EventLog::StartDrag>(this);
        c->OnDragOver = TDragOverEvent::Bind<&EventLog::DragOver>(this);
        c->OnDragDrop = TDragDropEvent::Bind<&EventLog::DragDrop>(this);
        c->OnEndDrag = TEndDragEvent::Bind<&EventLog::EndDrag>(this);
    }
};

struct EventsFixture : ::testing::Test {
    TForm form{nullptr};
    EventLog log;
    TPanel* NewPanel(const char* name, int left) {
        // The form owns the panel, so tests delete one only when it must go early.
        auto* p = new TPanel(&form);
        p->SetName(name);
        p->SetBounds(left, 10, 50, 40);
        p->SetParent(&form);
        log.Attach(p);
        return p;
    }
    void SetUp() override {
        form.SetBounds(100, 100, 300, 200);
        form.Show();
        // Deals with what showing the form has queued before a test adds panels and starts
        // counting events.
        Application->ProcessMessages();
    }
};

// Packs a position into a message parameter, x in the low word and y in the high word.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// The expected list fixes the order: a click comes before the release that causes it, and a double
// click before its press. The release after a double click gives no second click, and the right
// button gives none at all.
TEST_F(EventsFixture, MouseMessagesFireDownClickUpAndDoubleClick) {
    TPanel* a = NewPanel("A", 10);
    HWND w = a->Handle();
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 4));
    SendMessageA(w, WM_LBUTTONUP, 0, At(3, 4));
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, At(3, 4));
    SendMessageA(w, WM_LBUTTONUP, 0, At(3, 4));
    SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, At(1, 2));
    SendMessageA(w, WM_RBUTTONUP, 0, At(1, 2));
    // Released outside the control: no click.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 4));
    // The panel is 50 wide, so 500 lies well outside it.
    SendMessageA(w, WM_LBUTTONUP, 0, At(500, 4));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"A.Down0@3,4", "A.Click", "A.Up0", "A.DblClick", "A.Down0D@3,4",
                                                     "A.Up0", "A.Down1@1,2", "A.Up1", "A.Down0@3,4", "A.Up0"}));
}

TEST_F(EventsFixture, FocusMessagesFireEnterAndExit) {
    TPanel* a = NewPanel("A", 10);
    TPanel* b = NewPanel("B", 100);
    a->SetFocus();
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
    // A learns that it has lost the focus before B learns that it has gained it.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"A.Enter", "A.Exit", "B.Enter"}));
}

TEST_F(EventsFixture, WheelGoesToUpOrDownUnlessOnMouseWheelHandlesIt) {
    TPanel* a = NewPanel("A", 10);
    // The low word holds the keys and the high word the signed distance, so -WHEEL_DELTA arrives
    // in the handler as -120.
    SendMessageA(a->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(0, 0));
    SendMessageA(a->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), At(0, 0));
    log.handleWheel = true;
    SendMessageA(a->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(0, 0));
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"A.Wheel120", "A.WheelUp", "A.Wheel-120", "A.WheelDown", "A.Wheel120"}));
}

TEST_F(EventsFixture, AutomaticDragDropsOnAnAcceptingControl) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        // Assigns into the same object, so handlers bound to its address stay valid while entries
        // and flags start afresh.
        log = EventLog{};
        log.acceptDrop = accept;
        TPanel* source = NewPanel("S", 10);
        TPanel* target = NewPanel("T", 100);
        source->SetDragMode(dmAutomatic);
        Application->ProcessMessages();
        HWND w = source->Handle();
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        // Over the target, far enough to start the drag: the target is 90 pixels to the right.
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(100, 15));
        // S starts at 10 and T at 100, so x 105 on S is 115 on the form and 15 on T, still within
        // its 50 pixels.
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(105, 15));
        SendMessageA(w, WM_LBUTTONUP, 0, At(105, 15));
        std::vector<std::string> expected{"S.Down0@5,5", "S.StartDrag", "T.DragOver0<S", "T.DragOver2<S"};
        if (accept) expected.push_back("T.DragDrop<S");
        // EndDrag reaches the source either way; after a refusal it comes with a null target. The
        // source's own mouse release follows last.
        expected.push_back(accept ? "S.EndDrag>T" : "S.EndDrag>none");
        expected.push_back("S.Up0");
        EXPECT_EQ(log.entries, expected);
        EXPECT_FALSE(source->Dragging());
        // The next round puts new panels with the same names in the same places, so these have to
        // go first.
        delete source;
        delete target;
    }
}

// After such a handler the framework touches nothing of the control: no later event, no default
// processing through the freed object; the parent no longer lists it.
TEST_F(EventsFixture, AControlFreedByItsOwnHandlerIsLeftAlone) {
    struct Message {
        UINT msg;
        WPARAM wparam;
    };
    struct Case {
        const char* event;
        // A plain function pointer: the lambdas capture nothing and are handed the log as an
        // argument.
        void (*attach)(TPanel*, EventLog*);
        std::vector<Message> messages;
        std::vector<std::string> expected;
    } cases[] = {
        {"OnClick",
         [](TPanel* p, EventLog* l) { p->OnClick = TNotifyEvent::Bind<&EventLog::ClickAndFree>(l); },
         {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}},
         {"A.Down0@3,4", "A.Click"}},
        {"OnDblClick",
         [](TPanel* p, EventLog* l) { p->OnDblClick = TNotifyEvent::Bind<&EventLog::DblClickAndFree>(l); },
         {{WM_LBUTTONDBLCLK, MK_LBUTTON}},
         {"A.DblClick"}},
        {"OnMouseDown",
         [](TPanel* p, EventLog* l) { p->OnMouseDown = TMouseEvent::Bind<&EventLog::DownAndFree>(l); },
         {{WM_LBUTTONDOWN, MK_LBUTTON}},
         {"A.Down0@3,4"}},
        {"OnMouseWheel",
         [](TPanel* p, EventLog* l) { p->OnMouseWheel = TMouseWheelEvent::Bind<&EventLog::WheelAndFree>(l); },
         {{WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)}},
         {"A.Wheel120"}},
        {"OnEnter",
         [](TPanel* p, EventLog* l) { p->OnEnter = TNotifyEvent::Bind<&EventLog::EnterAndFree>(l); },
         {{WM_SETFOCUS, 0}},
         {"A.Enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        log = EventLog{};
        TPanel* a = NewPanel("A", 10);
        // Replaces one of the handlers NewPanel has bound and leaves the others. Had the framework
        // carried on after the click, "A.Up0" would turn up behind "A.Click".
        c.attach(a, &log);
        log.victim = a;
        // Fetched while the panel still exists, since the handle is needed after the panel is
        // gone.
        HWND w = a->Handle();
        for (const Message& m : c.messages) SendMessageA(w, m.msg, m.wparam, At(3, 4));
        EXPECT_EQ(log.entries, c.expected);
        // Null proves that the handler really freed the panel; the next two checks show that its
        // window and its place in the form went with it.
        EXPECT_EQ(log.victim, nullptr);
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(form.ControlCount(), 0);
    }
}

// The exception of a handler that freed its control is reported without the freed sender.
TEST_F(EventsFixture, AnExceptionAfterFreeingTheControlIsReportedWithoutItAsSender) {
    TPanel* a = NewPanel("A", 10);
    a->OnClick = TNotifyEvent::Bind<&EventLog::FreeAndThrow>(&log);
    log.victim = a;
    // Application outlives the test, so this handler is taken off again before the log it is bound
    // to goes away.
    Application->OnException = TExceptionEvent::Bind<&EventLog::Report>(&log);
    HWND w = a->Handle();
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 4));
    // The press leaves the panel alone; the click made by this release frees it and throws.
    SendMessageA(w, WM_LBUTTONUP, 0, At(3, 4));
    Application->OnException = {};
    EXPECT_EQ(log.entries, (std::vector<std::string>{"A.Down0@3,4", "after freeing"}));
    EXPECT_EQ(log.exceptionSenders, (std::vector<TObject*>{nullptr}));
}

struct KeyTaker {
    std::vector<WORD> keys;
    bool take = false;
    void KeyDown(TObject*, WORD& key, TShiftState) {
        keys.push_back(key);
        // The key is passed by reference, and setting it to 0 tells the caller that it has been
        // dealt with.
        if (take) key = 0;
    }
};

// KF_ALTDOWN is 0x2000, and shifting it by 16 sets bit 29 of the message parameter, which marks
// Alt as held. A key that was taken must not reach the default procedure, so the form stays
// visible in that round alone.
TEST_F(EventsFixture, AFormsOnKeyDownSeesKeysAndMayTakeThem) {
    for (bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "passed on");
        KeyTaker taker;
        taker.take = take;
        form.OnKeyDown = TKeyEvent::Bind<&KeyTaker::KeyDown>(&taker);
        form.Show();
        // Alt+F4: the default procedure turns it into a close, which hides the form.
        SendMessageA(form.Handle(), WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(KF_ALTDOWN) << 16);
        // Lets anything the key press has queued run before the form's visibility is checked.
        Application->ProcessMessages();
        EXPECT_EQ(taker.keys, (std::vector<WORD>{VK_F4}));
        EXPECT_EQ(form.Visible(), take);
    }
}

// The shift state each kind of mouse event was handed.
struct ShiftRecorder {
    std::vector<TShiftState> seen;
    void Down(TObject*, TMouseButton, TShiftState shift, int, int) { seen.push_back(shift); }
    void Move(TObject*, TShiftState shift, int, int) { seen.push_back(shift); }
    void Wheel(TObject*, TShiftState shift, int, POINT, bool&) { seen.push_back(shift); }
};

// The parameter of a mouse message carries flags for Shift and the buttons but none for Alt, so
// Alt has to come from the thread's key state. That is why it is held down separately here.
TEST_F(EventsFixture, MouseEventsSeeTheMessagesKeysAndAlt) {
    TPanel* a = NewPanel("A", 10);
    ShiftRecorder recorder;
    a->OnMouseDown = TMouseEvent::Bind<&ShiftRecorder::Down>(&recorder);
    a->OnMouseMove = TMouseMoveEvent::Bind<&ShiftRecorder::Move>(&recorder);
    a->OnMouseWheel = TMouseWheelEvent::Bind<&ShiftRecorder::Wheel>(&recorder);
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wparam;
    };
    // All three carry the same flags; the wheel message has them in its low word, beside the
    // distance.
    const Case cases[] = {
        {"button down", WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT},
        {"move", WM_MOUSEMOVE, MK_RBUTTON | MK_SHIFT},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON | MK_SHIFT, WHEEL_DELTA)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool alt : {false, true}) {
            SCOPED_TRACE(alt ? "Alt held" : "Alt up");
            recorder.seen.clear();
            {
                // Lives just as long as the message is being sent, so the key is up again before
                // the checks. With Alt up the pointer is null and the key state stays untouched.
                std::unique_ptr<HeldKey> held(alt ? new HeldKey(VK_MENU) : nullptr);
                SendMessageA(a->Handle(), c.msg, c.wparam, At(3, 4));
            }
            TShiftState expected = TShiftState() << ssShift << ssRight;
            if (alt) expected << ssAlt;
            // Stops here if no event came, because the next line reads the first element.
            ASSERT_EQ(recorder.seen.size(), 1u);
            // Compares whole sets, so a flag that should not be there fails as well.
            EXPECT_EQ(recorder.seen[0].Bits(), expected.Bits());
        }
    }
}

// Only mouse messages need the key state; every other message gets by without asking for it.
TEST_F(EventsFixture, OnlyMouseMessagesReadTheKeyState) {
    TPanel* a = NewPanel("A", 10);
    HWND w = a->Handle();
    // Set up after the panel and its window exist, so that making them does not count.
    WREL_HOOK(GetKeyState) keyState(GetModuleHandleA("vcl160.bpl"), "user32.dll");
    wchar_t text[16];
    SendMessageW(w, WM_NULL, 0, 0);
    SendMessageW(w, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
    SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"B"));
    SendMessageW(w, WM_TIMER, 1, 0);
    SendMessageW(w, WM_CANCELMODE, 0, 0);
    // Moves the panel from 10 to 12 and widens it from 50 to 60, so the messages for a move and
    // for a new size are both covered.
    SetWindowPos(w, nullptr, 12, 10, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(w, nullptr, TRUE);
    // Has the invalidated area painted now; otherwise the paint message would come after the count
    // is checked.
    UpdateWindow(w);
    EXPECT_EQ(keyState.CallCount(), 0u);
    SendMessageW(w, WM_MOUSEMOVE, 0, At(1, 1));
    // Shows that the hook does see calls, without which the count of 0 above would prove nothing.
    EXPECT_EQ(keyState.CallCount(), 1u);
}

} // namespace
