#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "tools/instrument/import_hook.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/win32_error.h"

namespace {

// A panel that records what reaches it and can be told to swallow one message.
class TProbePanel : public TCustomPanel {
public:
    explicit TProbePanel(TComponent* owner, std::vector<std::string>& log) : TCustomPanel(owner), log(log) {}
    // Must run in this destructor: once it is over, virtual calls no longer reach this class's
    // Dispatch and WM_DESTROY would go unrecorded.
    ~TProbePanel() override { Destroying(); }
    // A reference to the fixture's list, shared by its panels, so the list must outlive them;
    // TearDown frees the form before the fixture's members go.
    std::vector<std::string>& log;
    UINT swallow = 0;
    UINT throwOn = 0;
    UINT extraClassStyle = 0;
    bool replaceParent = false;
    HWND parentWindow = nullptr;
    // A window class of its own, registered at its first window.
    const char* windowClass = nullptr;
    // Runs inside CreateParams, as a handler there would; it may raise.
    std::function<void()> onCreateParams;
    int paints = 0;

    void Dispatch(void* message) override {
        auto& m = *static_cast<TMessage*>(message);
        // Recorded first, so a message shows in the log or the paint count even when it is then
        // refused or swallowed.
        if (m.Msg == WM_CREATE) log.push_back("WM_CREATE");
        if (m.Msg == WM_DESTROY) log.push_back("WM_DESTROY");
        if (m.Msg == WM_PAINT) ++paints;
        if (m.Msg == throwOn) throw Exception("probe failure");
        if (m.Msg == swallow) return;
        TCustomPanel::Dispatch(message);
    }

protected:
    void CreateParams(TCreateParams& params) override {
        // The inherited values come first, so that the probe's changes are the ones that stand.
        TCustomPanel::CreateParams(params);
        params.WindowClass.style |= extraClassStyle;
        if (replaceParent) params.WndParent = parentWindow;
        if (windowClass) lstrcpynA(params.WinClassName, windowClass, sizeof params.WinClassName);
        log.push_back("CreateParams");
        // Last, so that a handler that raises has its CreateParams entry in the log and still
        // stops the window from being made.
        if (onCreateParams) onCreateParams();
    }
};

// What Application->OnException was handed.
struct Catcher {
    std::vector<std::string> messages;
    TObject* sender = nullptr;
    void Handle(TObject* s, const Exception& e) {
        sender = s;
        messages.push_back(e.Message().ToUtf8());
    }
};

struct WindowFixture : ::testing::Test {
    // A pointer and not a member object, so that a test can free the form and put another in its
    // place.
    TForm* form = new TForm(nullptr);
    std::vector<std::string> log;
    void TearDown() override { delete form; }
    TProbePanel* NewPanel() {
        // Owned by the form, so no test has to free it; placed on a form without a window, it gets
        // its own when the handle is asked for.
        auto* p = new TProbePanel(form, log);
        p->SetParent(form);
        return p;
    }
};

TEST_F(WindowFixture, CreateParamsRunsBeforeTheWindowsFirstMessageReachesDispatch) {
    TProbePanel* panel = NewPanel();
    HWND window = panel->Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(panel->log, (std::vector<std::string>{"CreateParams", "WM_CREATE"}));
    EXPECT_EQ(TWinControl::FindControl(window), panel);
    EXPECT_EQ(GetParent(window), form->Handle());
}

TEST_F(WindowFixture, AWindowThatCannotBeMadeIsAnExceptionNamingTheFault) {
    TProbePanel* orphan = new TProbePanel(form, log);
    orphan->SetName("Orphan");
    TProbePanel* misplaced = NewPanel();
    misplaced->SetName("Misplaced");
    misplaced->windowClass = "TMisplacedClass";
    misplaced->replaceParent = true;
    // Stands for a window that does not exist; CreateWindowExA refuses it with
    // ERROR_INVALID_WINDOW_HANDLE.
    misplaced->parentWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7777));
    // Placed on the form inside the case: placed before, the form's window, made for the misplaced
    // one, would have made theirs.
    auto withClass = [&](const char* name) {
        auto* p = new TProbePanel(form, log);
        p->windowClass = name;
        return p;
    };
    // refusal: the error every class registration is refused with, 0 for none.
    struct Case {
        TProbePanel* panel;
        std::string message;
        DWORD refusal;
        bool place = false;
    } cases[] = {
        {orphan, "Control 'Orphan' has no parent window", 0},
        {misplaced,
         "Control 'Misplaced' (window class TMisplacedClass): CreateWindowExA failed: " +
             SystemErrorText(ERROR_INVALID_WINDOW_HANDLE).ToUtf8(),
         0},
        {withClass("TRefusedClass"), "RegisterClassW failed: " + SystemErrorText(ERROR_NOT_ENOUGH_MEMORY).ToUtf8(),
         ERROR_NOT_ENOUGH_MEMORY, true},
        {withClass("TTakenClass"), "RegisterClassW failed: no free class name for TTakenClass",
         ERROR_CLASS_ALREADY_EXISTS, true},
    };
    for (const Case& c : cases) {
        // Holds a hook only for the cases that need one; from the first call on, RegisterClassW
        // then returns 0 with the case's error.
        std::optional<WREL_HOOK(RegisterClassW)> registerClass;
        if (c.refusal) {
            registerClass.emplace(GetModuleHandleA("vcl160.bpl"), "user32.dll");
            // A name that is taken makes the framework look for a free one, so refusing every name
            // with ERROR_CLASS_ALREADY_EXISTS ends in a different message from a lack of memory.
            registerClass->FailFrom(1, 0, c.refusal);
        }
        try {
            // A panel placed on a form that has its window is given one at once, so the exception
            // may come from here or from HandleNeeded.
            if (c.place) c.panel->SetParent(form);
            c.panel->HandleNeeded();
            ADD_FAILURE() << "made a window for " << c.message;
        } catch (const Exception& e) { EXPECT_EQ(e.Message().ToUtf8(), c.message); }
        EXPECT_FALSE(c.panel->HandleAllocated());
    }
    // Given a window to live in, the orphan gets one.
    orphan->SetParentWindow(form->Handle());
    EXPECT_EQ(GetParent(orphan->Handle()), form->Handle());
    // A window the system refuses without a code, as Wine does without a display, is not blamed
    // on a code left from before.
    {
        auto* undisplayed = new TProbePanel(form, log);
        undisplayed->SetName("Undisplayed");
        undisplayed->windowClass = "TUndisplayedClass";
        WREL_HOOK(CreateWindowExA) createWindow(GetModuleHandleA("vcl160.bpl"), "user32.dll");
        createWindow.Replace([](DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                                LPVOID) -> HWND { return nullptr; });
        // A leftover code that must not turn up in the message, as the replaced function sets
        // none.
        SetLastError(ERROR_FILE_EXISTS);
        try {
            undisplayed->SetParent(form);
            ADD_FAILURE() << "made a window the system refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().ToUtf8(), "Control 'Undisplayed' (window class TUndisplayedClass): CreateWindowExA "
                                            "failed without an error code");
        }
        EXPECT_FALSE(undisplayed->HandleAllocated());
    }
    // A window its own first message refuses leaves no handle behind; the control and its class
    // say whose it was.
    auto* refused = new TProbePanel(form, log);
    refused->SetName("Refused");
    refused->windowClass = "TRefusedWindow";
    // WM_NCCREATE arrives while CreateWindowExA is still running, so the exception cannot simply
    // pass through it: it is reported and the creation fails.
    refused->throwOn = WM_NCCREATE;
    ::testing::internal::CaptureStderr();
    try {
        refused->SetParent(form);
        ADD_FAILURE() << "made the window its first message refused";
    } catch (const Exception& e) {
        EXPECT_THAT(e.Message().ToUtf8(),
                    ::testing::StartsWith("Control 'Refused' (window class TRefusedWindow): CreateWindowExA failed"));
    }
    // Two failures from one cause: the probe's exception goes to the error output, as no
    // OnException is bound, and the refused window then raises the one caught above.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Exception: probe failure\n");
    EXPECT_FALSE(refused->HandleAllocated());
}

TEST_F(WindowFixture, UnhandledMessagesReachTheDefaultProcedure) {
    TProbePanel* panel = NewPanel();
    // WM_SETTEXT has no framework handler; only the default procedure stores the text.
    SendMessageA(panel->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("through"));
    char text[16] = {};
    GetWindowTextA(panel->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "through");
}

// A caption outside the ANSI code page reaches the window whole, whether it is there before the
// window is made or set afterwards.
TEST_F(WindowFixture, CaptionsReachTheWindowInFull) {
    auto textOf = [](HWND window) {
        wchar_t text[32] = {};
        GetWindowTextW(window, text, 32);
        // On Windows wchar_t has 16 bits, so the buffer can be read as char16_t.
        return String(reinterpret_cast<const char16_t*>(text));
    };
    for (const char16_t* caption : {u"plain", u"\u03A9mega \u65E5\u672C"}) {
        SCOPED_TRACE(String(caption).ToUtf8());
        auto* before = new TProbePanel(form, log);
        before->SetCaption(caption);
        before->SetParent(form);
        EXPECT_EQ(textOf(before->Handle()), String(caption));
        // Cleared first, or the check below would pass on the text left from creation even if the
        // second SetCaption did nothing.
        before->SetCaption(u"");
        before->SetCaption(caption);
        EXPECT_EQ(textOf(before->Handle()), String(caption));
        form->SetCaption(caption);
        EXPECT_EQ(textOf(form->Handle()), String(caption));
    }
}

TEST_F(WindowFixture, AHandlerThatDoesNotPassAMessageOnStopsIt) {
    TProbePanel* panel = NewPanel();
    panel->swallow = WM_SETTEXT;
    SendMessageA(panel->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("stopped"));
    char text[16] = {};
    GetWindowTextA(panel->Handle(), text, sizeof text);
    // Dispatch returned before the inherited one ran, so nothing stored the text.
    EXPECT_STREQ(text, "");
}

TEST_F(WindowFixture, ASwallowedEraseLeavesTheBackgroundUnerased) {
    TProbePanel* panel = NewPanel();
    panel->SetColor(RGB(0, 0, 255));
    // An off-screen surface: a hidden window's own DC shows no pixels.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen and not dc: a new memory DC holds a one-pixel monochrome bitmap,
    // and a match for that would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    panel->swallow = WM_ERASEBKGND;
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    panel->swallow = 0;
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
    // The bitmap cannot be deleted while it is selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(WindowFixture, ASubclassAskingForOwnDCGetsAClassWithIt) {
    TProbePanel* plain = NewPanel();
    TProbePanel* owndc = NewPanel();
    // The style belongs to the window class and not to the window, so two panels of one C++ class
    // need two window classes here.
    owndc->extraClassStyle = CS_OWNDC;
    EXPECT_EQ(GetClassLongA(plain->Handle(), GCL_STYLE) & CS_OWNDC, 0u);
    EXPECT_EQ(GetClassLongA(owndc->Handle(), GCL_STYLE) & CS_OWNDC, static_cast<DWORD>(CS_OWNDC));
    // Created again, the plain one keeps its class without CS_OWNDC.
    plain->RecreateWnd();
    EXPECT_EQ(GetClassLongA(plain->Handle(), GCL_STYLE) & CS_OWNDC, 0u);
}

TEST_F(WindowFixture, DestroyingDeliversWMDestroyToTheMostDerivedClass) {
    for (bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes ? "the owning form is freed" : "the panel is freed");
        TProbePanel* panel = NewPanel();
        HWND window = panel->Handle();
        // Drops the entries from creation, leaving only what destruction adds.
        log.clear();
        if (ownerGoes) {
            delete form;
            // TearDown deletes form, so it must point to a live one again.
            form = new TForm(nullptr);
        } else {
            delete panel;
            EXPECT_EQ(form->ControlCount(), 0);
        }
        EXPECT_EQ(log, (std::vector<std::string>{"WM_DESTROY"}));
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(WindowFixture, ChildWindowsGoWithTheirParentsWindow) {
    TProbePanel* panel = NewPanel();
    HWND child = panel->Handle();
    // The system destroys child windows with their parent, so the panel must let go of its old
    // handle and get a new one.
    form->RecreateWnd();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(panel->log.back(), "WM_CREATE"); // made again with the form's new window
    EXPECT_TRUE(IsWindow(panel->Handle()));
    EXPECT_EQ(GetParent(panel->Handle()), form->Handle());
}

TEST_F(WindowFixture, AnExceptionInAHandlerReachesOnExceptionAndTheApplicationGoesOn) {
    Catcher catcher;
    TProbePanel* panel = NewPanel();
    Application->OnException = TExceptionEvent::Bind<&Catcher::Handle>(&catcher);
    panel->throwOn = WM_USER + 1;
    // Once sent and once posted, which reach the panel by different ways: directly, and through
    // ProcessMessages.
    SendMessageA(panel->Handle(), WM_USER + 1, 0, 0);
    PostMessageA(panel->Handle(), WM_USER + 1, 0, 0);
    Application->ProcessMessages();
    Application->OnException = {};
    EXPECT_EQ(catcher.messages, (std::vector<std::string>{"probe failure", "probe failure"}));
    EXPECT_EQ(catcher.sender, panel);
    // Still alive and answering.
    panel->throwOn = 0;
    SendMessageA(panel->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alive"));
    char text[16] = {};
    GetWindowTextA(panel->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "alive");
}

// A child whose creation raises (a handler inside its CreateParams) is handed to the application
// as a failed message would be; its siblings get their windows all the same, the form shows, and
// re-creating the child gives it its window.
TEST_F(WindowFixture, AChildThatFailsToBeMadeCostsItsSiblingsNothing) {
    // What is thrown decides the message: an int carries none, so a fixed text stands in.
    const struct {
        const char* what;
        std::function<void()> raise;
        const char* message;
    } kinds[] = {
        {"an Exception", [] { throw Exception("handler failed"); }, "handler failed"},
        {"a std::exception", [] { throw std::runtime_error("handler failed"); }, "handler failed"},
        {"an int", [] { throw 42; }, "Unknown exception"},
    };
    for (const auto& kind : kinds) {
        // The failing panel is once the first and once the second, so a sibling placed before it
        // and one placed after it are both covered.
        for (int failing : {0, 1}) {
            SCOPED_TRACE(std::string(kind.what) + " from panel " + std::to_string(failing));
            Catcher catcher;
            Application->OnException = TExceptionEvent::Bind<&Catcher::Handle>(&catcher);
            auto* shown = new TForm(nullptr);
            TProbePanel* panels[] = {new TProbePanel(shown, log), new TProbePanel(shown, log)};
            for (int i = 0; i < 2; ++i) {
                panels[i]->SetBounds(10 + 60 * i, 10, 50, 40);
                panels[i]->SetParent(shown);
            }
            bool raised = false;
            panels[failing]->onCreateParams = [&] {
                if (raised) return;
                // Set before raising, since raise does not return; later attempts then succeed, as
                // RecreateWnd below needs.
                raised = true;
                kind.raise();
            };
            EXPECT_NO_THROW(shown->Show());
            EXPECT_EQ(catcher.messages, std::vector<std::string>{kind.message});
            EXPECT_EQ(catcher.sender, panels[failing]);
            EXPECT_TRUE(IsWindowVisible(shown->Handle()));
            EXPECT_FALSE(panels[failing]->HandleAllocated());
            EXPECT_TRUE(panels[1 - failing]->HandleAllocated());
            for (TProbePanel* panel : panels) panel->RecreateWnd();
            for (TProbePanel* panel : panels) {
                ASSERT_TRUE(panel->HandleAllocated());
                EXPECT_EQ(GetParent(panel->Handle()), shown->Handle());
                // Counts from showing are dropped, so only the redraw below can make paints
                // positive.
                panel->paints = 0;
            }
            // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes in the
            // panels.
            RedrawWindow(shown->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            for (TProbePanel* panel : panels) EXPECT_GT(panel->paints, 0);
            EXPECT_EQ(catcher.messages.size(), 1u);
            Application->OnException = {};
            delete shown;
        }
    }
}

TEST(HandleException, WithoutAHandlerWritesClassAndMessageToTheErrorOutput) {
    struct Sender : TObject {};
    Sender sender;
    ::testing::internal::CaptureStderr();
    // HandleException is given only the sender, so it has to be called inside the catch block,
    // where the exception is still the current one.
    try {
        throw EConvertError("bad value");
    } catch (...) { Application->HandleException(&sender); }
    try {
        throw std::runtime_error("plain");
    } catch (...) { Application->HandleException(&sender); }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "EConvertError: bad value\nstd::runtime_error: plain\n");
}

} // namespace

// HandleException is called where nothing may unwind (window procedures, destructors): a handler
// that raises in turn is caught there, and both exceptions reach the error output.
TEST(HandleException, AnOnExceptionThatRaisesIsCaughtAndBothReachTheErrorOutput) {
    struct Raiser {
        void Raise(TObject*, const Exception&) { throw std::runtime_error("handler failed"); }
    } raiser;
    Application->OnException = TExceptionEvent::Bind<&Raiser::Raise>(&raiser);
    ::testing::internal::CaptureStderr();
    bool returned = false;
    try {
        try {
            throw EConvertError("bad value");
        } catch (...) { Application->HandleException(nullptr); }
        returned = true;
    } catch (...) {}
    Application->OnException = {};
    EXPECT_TRUE(returned);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "EConvertError: bad value\nOnException raised std::runtime_error: handler failed\n");
}
