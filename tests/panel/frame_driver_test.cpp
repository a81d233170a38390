// The frame driver: frames through the system's modal loops, none while the panel cannot be seen,
// one wait for the vertical blank per frame of many panels, a worker driven the same way.
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <vector>
#include "panel_rig.h"
#include "panel/gl/frame_pacing.h"
#include <GL/wglext.h>
#include "tools/instrument/extension_functions.h"
#include "vcl/forms.h"

namespace {

using panel_test::PanelModule;

// Long enough for any loaded machine; reaching it fails the test that waited.
constexpr DWORD kBoundMs = 20000;

// A form with driven panels that count their paints.
struct DrivenForm {
    explicit DrivenForm(int panels = 1) : form(new TForm(nullptr)) {
        form->SetBounds(40, 40, 320, 240);
        for (int i = 0; i < panels; ++i) {
            auto* panel = new TOpenGLWrelPanel(form.get());
            panel->SetParent(form.get());
            panel->SetBounds(4 + (i % 4) * 76, 4 + (i / 4) * 52, 72, 48);
            panel->SetOnPaint(TNotifyEvent::Bind<&DrivenForm::Painted>(this));
            panel->SetOnResize(TNotifyEvent::Bind<&DrivenForm::Resized>(this));
            panel->SetOnError(TGetStrProc::Bind<&DrivenForm::Error>(this));
            this->panels.push_back(panel);
        }
    }
    ~DrivenForm() { form.reset(); }
    TOpenGLWrelPanel* panel() const { return panels.front(); }

    void Drive(TFrameMode mode, double rate = 60) {
        TFrameDriver driver;
        driver.Mode = mode;
        driver.Rate = rate;
        for (auto* p : panels) p->SetFrameDriver(driver);
    }
    void Show() {
        form->Show();
        Application->ProcessMessages();
    }
    // Runs the thread's messages until `done` holds; false when the bound came first.
    bool PumpUntil(const std::function<bool()>& done) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > kBoundMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Application->ProcessMessages();
        }
        return true;
    }
    bool PumpPaints(int more) {
        const int until = paints + more;
        return PumpUntil([&] { return paints >= until; });
    }

    void Painted(TObject* sender) {
        ++paints;
        auto* p = static_cast<TOpenGLWrelPanel*>(sender);
        ++paintsOf[p];
        const SIZE size = p->ClientSizeInPixels();
        if (resized.count(p) && (size.cx != resized[p].cx || size.cy != resized[p].cy)) ++staleSizes;
        // Paints of one panel inside another's are fine; inside its own they are not.
        deepest = std::max(deepest, ++depth[p]);
        if (onPaint) onPaint(p);
        --depth[p];
    }
    void Resized(TObject* sender) {
        auto* p = static_cast<TOpenGLWrelPanel*>(sender);
        resized[p] = p->ClientSizeInPixels();
    }
    void Error(const String& message) { errors.push_back(message); }

    std::unique_ptr<TForm> form;
    std::vector<TOpenGLWrelPanel*> panels;
    int paints = 0, deepest = 0, staleSizes = 0;
    std::map<TOpenGLWrelPanel*, int> depth;
    std::map<TOpenGLWrelPanel*, int> paintsOf;
    std::map<TOpenGLWrelPanel*, SIZE> resized;
    std::vector<String> errors;
    std::function<void(TOpenGLWrelPanel*)> onPaint;
};

// A reference clock made of counts: a thread timer of the window's thread, which the system's
// modal loops dispatch as they do the driver's ticks. `onTick` runs on each tick.
class TReferenceTicks {
public:
    explicit TReferenceTicks(std::function<void(int)> onTick) : FOnTick(std::move(onTick)) {
        Current = this;
        FId = SetTimer(nullptr, 0, 100, &TReferenceTicks::Ticked);
    }
    ~TReferenceTicks() {
        KillTimer(nullptr, FId);
        Current = nullptr;
    }
    int Count = 0;

private:
    static void CALLBACK Ticked(HWND, UINT, UINT_PTR, DWORD) {
        if (!Current) return;
        ++Current->Count;
        Current->FOnTick(Current->Count);
    }
    static inline TReferenceTicks* Current = nullptr;
    std::function<void(int)> FOnTick;
    UINT_PTR FId = 0;
};

// The messages the form's window is sent, for the move and size loops.
class TFormMessages {
public:
    explicit TFormMessages(HWND form) : FForm(form) {
        Current = this;
        FHook = SetWindowsHookExW(WH_CALLWNDPROC, &TFormMessages::Seen, nullptr, GetCurrentThreadId());
    }
    ~TFormMessages() {
        UnhookWindowsHookEx(FHook);
        Current = nullptr;
    }
    std::function<void(UINT)> onMessage;

private:
    static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && Current && message->hwnd == Current->FForm && Current->onMessage)
            Current->onMessage(message->message);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline TFormMessages* Current = nullptr;
    HWND FForm;
    HHOOK FHook = nullptr;
};

// Ten reference ticks (about a second) inside the loop; at a target rate of 60 a quarter of its
// frames is 15.
constexpr int kLoopTicks = 10;
constexpr int kLoopPaints = 15;

struct LoopCase {
    const char* name;
    // Starts the loop on the window's thread and returns when it ended; `inside` is set while it
    // runs, `close` ends it from a reference tick.
    void (*run)(DrivenForm& form, std::atomic<bool>& inside);
    void (*close)(DrivenForm& form);
    bool resizes;
};

void PostKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 1u | 0xC0000000u);
}

// Moving or sizing: the system's loop runs between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE; another
// thread steers it with arrow keys, as a user would.
void RunSizeMove(DrivenForm& form, std::atomic<bool>& inside, WPARAM command, const std::vector<WPARAM>& keys) {
    const HWND window = form.form->Handle();
    std::atomic<bool> ended{false};
    TFormMessages seen(window);
    seen.onMessage = [&](UINT message) {
        if (message == WM_ENTERSIZEMOVE) inside = true;
        if (message == WM_EXITSIZEMOVE) {
            inside = false;
            ended = true;
        }
    };
    std::thread steer([&] {
        while (!ended) {
            for (const WPARAM key : keys) PostKey(window, key);
            Sleep(30);
        }
    });
    PostMessageW(window, WM_SYSCOMMAND, command, 0);
    const bool done = form.PumpUntil([&] { return ended.load(); });
    ended = true;
    steer.join();
    EXPECT_TRUE(done) << "the loop never ended";
}

BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

const LoopCase kLoops[] = {
    {"move", [](DrivenForm& form, std::atomic<bool>& inside) { RunSizeMove(form, inside, SC_MOVE, {VK_RIGHT}); },
     [](DrivenForm& form) { PostKey(form.form->Handle(), VK_RETURN); }, false},
    {"size",
     [](DrivenForm& form, std::atomic<bool>& inside) {
         RunSizeMove(form, inside, SC_SIZE, {VK_RIGHT, VK_DOWN});
     },
     [](DrivenForm& form) { PostKey(form.form->Handle(), VK_RETURN); }, true},
    {"popup menu",
     [](DrivenForm& form, std::atomic<bool>& inside) {
         const HMENU menu = CreatePopupMenu();
         AppendMenuW(menu, MF_STRING, 1, L"Item");
         inside = true;
         TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, form.form->Handle(), nullptr);
         inside = false;
         DestroyMenu(menu);
     },
     [](DrivenForm&) { EndMenu(); }, false},
    {"message box",
     [](DrivenForm& form, std::atomic<bool>& inside) {
         inside = true;
         MessageBoxW(form.form->Handle(), L"Frames go on", L"Driven", MB_OK);
         inside = false;
     },
     [](DrivenForm&) { EnumThreadWindows(GetCurrentThreadId(), &CloseMessageBox, 0); }, false},
};

class ModalLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(ModalLoops, DrivenFramesGoOnInsideTheLoop) {
    const LoopCase& loop = GetParam();
    DrivenForm form;
    form.panel()->SetAlign(alClient);
    form.Drive(TFrameMode::TargetRate, 60);
    form.Show();
    ASSERT_TRUE(form.PumpPaints(2));
    std::atomic<bool> inside{false};
    int ticksInside = 0, paintsAtEnter = -1, paintsInside = 0;
    const SIZE before = form.panel()->ClientSizeInPixels();
    form.onPaint = [&](TOpenGLWrelPanel*) {
        if (inside) ++paintsInside;
    };
    TReferenceTicks ticks([&](int) {
        if (!inside) return;
        if (paintsAtEnter < 0) paintsAtEnter = form.paints;
        if (++ticksInside == kLoopTicks) loop.close(form);
    });
    loop.run(form, inside);
    EXPECT_GE(ticksInside, kLoopTicks);
    EXPECT_GE(paintsInside, kLoopPaints) << "over " << ticksInside << " reference ticks";
    EXPECT_EQ(form.staleSizes, 0) << "each frame sees the size OnResize last told";
    const SIZE after = form.panel()->ClientSizeInPixels();
    if (loop.resizes) { EXPECT_NE(after.cx, before.cx); }
    EXPECT_TRUE(form.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(FrameDriver, ModalLoops, testing::ValuesIn(kLoops), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

struct UnseenCase {
    const char* name;
    TFrameState reason;
    void (*hide)(DrivenForm&);
    void (*show)(DrivenForm&);
};

const UnseenCase kUnseen[] = {
    {"minimised", TFrameState::Minimised, [](DrivenForm& f) { ShowWindow(f.form->Handle(), SW_MINIMIZE); },
     [](DrivenForm& f) { ShowWindow(f.form->Handle(), SW_RESTORE); }},
    {"form hidden", TFrameState::Hidden, [](DrivenForm& f) { f.form->Hide(); }, [](DrivenForm& f) { f.form->Show(); }},
    {"panel hidden", TFrameState::Hidden, [](DrivenForm& f) { f.panel()->SetVisible(false); },
     [](DrivenForm& f) { f.panel()->SetVisible(true); }},
    {"empty", TFrameState::Empty, [](DrivenForm& f) { f.panel()->SetBounds(4, 4, 0, 48); },
     [](DrivenForm& f) { f.panel()->SetBounds(4, 4, 72, 48); }},
};

class Unseen : public testing::TestWithParam<UnseenCase> {};

TEST_P(Unseen, NoFramesAndTheReasonThenFramesAgain) {
    const UnseenCase& unseen = GetParam();
    DrivenForm form;
    form.Drive(TFrameMode::Continuous);
    form.Show();
    ASSERT_TRUE(form.PumpPaints(3));
    EXPECT_EQ(form.panel()->FrameState(), TFrameState::Driven);
    unseen.hide(form);
    // Let a tick that was already on its way go by, then count over five reference ticks.
    Application->ProcessMessages();
    const int paints = form.paints;
    TReferenceTicks ticks([](int) {});
    form.PumpUntil([&] { return ticks.Count >= 5; });
    EXPECT_EQ(form.paints, paints);
    EXPECT_EQ(form.panel()->FrameState(), unseen.reason);
    unseen.show(form);
    EXPECT_TRUE(form.PumpPaints(3)) << "frames again once it can be seen";
    EXPECT_EQ(form.panel()->FrameState(), TFrameState::Driven);
}

INSTANTIATE_TEST_SUITE_P(FrameDriver, Unseen, testing::ValuesIn(kUnseen), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST(FrameDriver, ACoveredPanelIsNotDrawnWhereTheSystemTellsIt) {
    DrivenForm form;
    form.Drive(TFrameMode::Continuous);
    form.Show();
    ASSERT_TRUE(form.PumpPaints(3));
    RECT area{};
    GetWindowRect(form.form->Handle(), &area);
    const HWND cover =
        CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, area.left - 10, area.top - 10,
                        area.right - area.left + 20, area.bottom - area.top + 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    Application->ProcessMessages();
    const TFrameState state = form.panel()->FrameState();
    if (state != TFrameState::Covered) {
        DestroyWindow(cover);
        GTEST_SKIP() << "the system's clip box does not show the cover here";
    }
    const int paints = form.paints;
    TReferenceTicks ticks([](int) {});
    form.PumpUntil([&] { return ticks.Count >= 3; });
    EXPECT_EQ(form.paints, paints);
    DestroyWindow(cover);
    EXPECT_TRUE(form.PumpPaints(3));
}

TEST(FrameDriver, FramesGoOnAfterTheWindowIsMadeAgain) {
    DrivenForm form;
    form.Drive(TFrameMode::Continuous);
    form.Show();
    ASSERT_TRUE(form.PumpPaints(3));
    form.panel()->RecreateContext();
    EXPECT_TRUE(form.PumpPaints(3));
    EXPECT_EQ(form.panel()->FrameState(), TFrameState::Driven);
    form.Drive(TFrameMode::OnDemand);
    EXPECT_EQ(form.panel()->FrameState(), TFrameState::OnDemand);
}

TEST(FrameDriver, AModalLoopOpenedInOnPaintNeverReentersThatPaint) {
    // The paint that opens the loop is a driven frame, or one the host asked for itself.
    for (const bool byHost : {false, true}) {
        SCOPED_TRACE(byHost ? "the host's paint" : "a driven frame");
        DrivenForm form(2);
        form.Drive(TFrameMode::Continuous);
        form.Show();
        ASSERT_TRUE(form.PumpPaints(2));
        TOpenGLWrelPanel* opener = form.panels[0];
        TOpenGLWrelPanel* other = form.panels[1];
        int otherInside = 0;
        bool opened = false, inside = false, hostPaint = false;
        form.onPaint = [&](TOpenGLWrelPanel* p) {
            if (inside && p == other) ++otherInside;
            if (p != opener || opened || byHost != hostPaint) return;
            opened = inside = true;
            TReferenceTicks ticks([&](int count) {
                if (count == 5) EnumThreadWindows(GetCurrentThreadId(), &CloseMessageBox, 0);
            });
            MessageBoxW(form.form->Handle(), L"Inside a paint", L"Driven", MB_OK);
            inside = false;
        };
        if (byHost) {
            hostPaint = true;
            RedrawWindow(opener->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            hostPaint = false;
        }
        ASSERT_TRUE(form.PumpUntil([&] { return opened && !inside; }));
        EXPECT_EQ(form.deepest, 1) << "no paint ran inside another of its panel";
        EXPECT_GT(otherInside, 0) << "the other panel went on";
        EXPECT_TRUE(form.PumpPaints(4)) << "the opener is driven again";
    }
}

TEST(FrameDriver, MisuseRaisesAndChangesNothing) {
    DrivenForm form;
    form.Drive(TFrameMode::TargetRate, 30);
    struct Bad {
        TFrameMode mode;
        double rate;
    };
    for (const Bad bad :
         {Bad{TFrameMode::TargetRate, 0}, Bad{TFrameMode::TargetRate, -5}, Bad{TFrameMode::TargetRate, NAN},
          Bad{TFrameMode::TargetRate, MaxFrameRate + 1}, Bad{static_cast<TFrameMode>(7), 60}}) {
        SCOPED_TRACE(bad.rate);
        TFrameDriver driver;
        driver.Mode = bad.mode;
        driver.Rate = bad.rate;
        try {
            form.panel()->SetFrameDriver(driver);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) { EXPECT_EQ(e.Message().ToUtf8().rfind("SetFrameDriver: ", 0), 0u); }
        EXPECT_EQ(form.panel()->FrameDriver().Mode, TFrameMode::TargetRate);
        EXPECT_EQ(form.panel()->FrameDriver().Rate, 30);
    }
    form.Show();
    EXPECT_THROW(form.panel()->WaitForFrame(), Exception) << "on the window's thread";
}

// Any rate above 0 is taken: one far below a frame a year gives a period the schedule can still
// add to the counter's reading, never an overflow that comes out as a period of 1 (frames at once).
TEST(FramePacing, ARateFarBelowOneFrameAYearGivesALongPeriodTheScheduleCanAdd) {
    constexpr std::int64_t frequency = 10'000'000;
    constexpr std::int64_t year = frequency * 3600 * 24 * 365;
    for (const double rate : {1e-9, 1e-12, 1e-300, 4.9e-324}) {
        SCOPED_TRACE(rate);
        const std::int64_t period = FramePeriod(TFrameDriver{TFrameMode::TargetRate, rate}, frequency);
        EXPECT_GT(period, year);
        EXPECT_LE(period, std::numeric_limits<std::int64_t>::max() / 4);
    }
    EXPECT_EQ(FramePeriod(TFrameDriver{TFrameMode::TargetRate, 60}, frequency), 166667);
}

TEST(FrameDriver, AGroupThatCannotBeMadeIsReportedAndTheNextDriverTriesAgain) {
    DrivenForm form;
    form.Show();
    WREL_HOOK(CreateWindowExW) createWindow(PanelModule(), "user32.dll");
    createWindow.FailCall(1, nullptr, ERROR_NOT_ENOUGH_MEMORY);
    form.Drive(TFrameMode::Continuous);
    EXPECT_EQ(form.errors, std::vector<String>{panel_test::Report("CreateWindowExW:", ERROR_NOT_ENOUGH_MEMORY)});
    EXPECT_EQ(form.panel()->FrameState(), TFrameState::Failed);
    form.Drive(TFrameMode::Continuous);
    EXPECT_EQ(form.panel()->FrameState(), TFrameState::Driven);
    EXPECT_TRUE(form.PumpPaints(3));
}

// The swap interval each device context was given, as the driver's wglSwapIntervalEXT saw it.
std::map<HDC, int>* gIntervals = nullptr;
BOOL WINAPI RecordInterval(int interval) {
    (*gIntervals)[wglGetCurrentDC()] = interval;
    const auto real = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglSwapIntervalEXT")));
    return real(interval);
}
int WINAPI ReadInterval() {
    const auto it = gIntervals->find(wglGetCurrentDC());
    return it == gIntervals->end() ? 1 : it->second;
}
// A compositor that is on, and its flushes.
std::atomic<int> gFlushes{0};
HRESULT WINAPI CompositionOn(BOOL* enabled) {
    *enabled = TRUE;
    return S_OK;
}
HRESULT WINAPI CountFlush() {
    ++gFlushes;
    return S_OK;
}

TEST(FrameDriver, SixteenDrivenPanelsPayOneWaitPerFrame) {
    for (const bool compositor : {false, true}) {
        SCOPED_TRACE(compositor ? "compositor" : "swap interval");
        std::map<HDC, int> intervals;
        gIntervals = &intervals;
        gFlushes = 0;
        hooks::ExtensionFunctions ext(PanelModule(), {{"wglSwapIntervalEXT", hooks::AsProc(&RecordInterval)},
                                                      {"wglGetSwapIntervalEXT", hooks::AsProc(&ReadInterval)}});
        WREL_HOOK(GetProcAddress) lookup(PanelModule(), "kernel32.dll");
        lookup.Replace([&](HMODULE module, LPCSTR name) -> FARPROC {
            if (compositor && std::string(name) == "DwmIsCompositionEnabled")
                return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&CompositionOn));
            if (compositor && std::string(name) == "DwmFlush")
                return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&CountFlush));
            return lookup.CallReal(module, name);
        });
        WREL_HOOK(SwapBuffers) swaps(PanelModule(), "gdi32.dll");
        int presents = 0, waits = 0;
        swaps.Replace([&](HDC dc) {
            ++presents;
            const auto it = intervals.find(dc);
            if (it == intervals.end() || it->second != 0) ++waits;
            return swaps.CallReal(dc);
        });
        DrivenForm form(16);
        form.Drive(TFrameMode::TargetRate, 60);
        form.Show();
        // The frames after the first, once every panel is in the group's order.
        ASSERT_TRUE(form.PumpPaints(32));
        presents = waits = 0;
        gFlushes = 0;
        const int last = form.paintsOf[form.panels.back()];
        ASSERT_TRUE(form.PumpUntil([&] { return form.paintsOf[form.panels.back()] >= last + 10; }));
        const int frames = form.paintsOf[form.panels.back()] - last;
        EXPECT_GE(presents, 16 * (frames - 1));
        if (compositor) {
            EXPECT_EQ(form.panel()->FrameWait(), TFrameWait::Compositor);
            EXPECT_EQ(waits, 0);
            EXPECT_NEAR(gFlushes.load(), presents / 16, 1);
        } else {
            EXPECT_EQ(form.panel()->FrameWait(), TFrameWait::SwapInterval);
            EXPECT_NEAR(waits, presents / 16, 1);
            EXPECT_EQ(gFlushes.load(), 0);
        }
        // On demand again, every panel has its own interval back (one never set keeps the driver's).
        form.Drive(TFrameMode::OnDemand);
        for (std::size_t i = 0; i < form.panels.size(); ++i) {
            const auto it = intervals.find(form.panels[i]->DC());
            EXPECT_TRUE(it == intervals.end() || it->second == 1) << "panel " << i;
        }
        EXPECT_TRUE(form.errors.empty());
        gIntervals = nullptr;
    }
}

// A frame arms the pacing timer for the next one once: before its paints, so that a modal loop
// they open still gets ticks, and for when the next frame is due, so that it needs no second arm.
// A continuous frame whose paints took much longer or shorter than the last one's (a loaded
// machine has many) arms again.
TEST(FrameDriver, EachFrameArmsTheTimerOnce) {
    struct TCase {
        const char* name;
        TFrameMode mode;
        int extraPerTenFrames;
    };
    for (const TCase& test :
         {TCase{"target rate", TFrameMode::TargetRate, 0}, TCase{"continuous", TFrameMode::Continuous, 5}}) {
        SCOPED_TRACE(test.name);
        DrivenForm form;
        form.Drive(test.mode, 60);
        form.Show();
        ASSERT_TRUE(form.PumpPaints(3));
        WREL_HOOK(SetWaitableTimer) arms(PanelModule(), "kernel32.dll");
        arms.KeepCalls(false);
        const int before = form.paints;
        ASSERT_TRUE(form.PumpPaints(60));
        const int frames = form.paints - before;
        EXPECT_LE(static_cast<int>(arms.CallCount()), frames + 1 + frames * test.extraPerTenFrames / 10);
        EXPECT_TRUE(form.errors.empty());
    }
}

// Without a waitable timer a thread timer paces: a period longer than it can wait (49.7 days) is
// armed for the longest it can, never for a count that wrapped round to a short one.
TEST(FrameDriver, APeriodLongerThanAThreadTimerWaitsIsArmedForTheLongestItCan) {
    WREL_HOOK(CreateWaitableTimerExW) createEx(PanelModule(), "kernel32.dll");
    createEx.FailFrom(1, nullptr, ERROR_NOT_SUPPORTED);
    WREL_HOOK(CreateWaitableTimerW) create(PanelModule(), "kernel32.dll");
    create.FailFrom(1, nullptr, ERROR_NOT_SUPPORTED);
    WREL_HOOK(SetTimer) timers(PanelModule(), "user32.dll");
    DrivenForm form;
    form.Drive(TFrameMode::TargetRate, 1e-7); // a frame every 116 days
    form.Show();
    ASSERT_TRUE(form.PumpPaints(1));
    ASSERT_FALSE(timers.Calls().empty());
    // After the first frame, the next is far away.
    EXPECT_EQ(std::get<2>(timers.Calls().back()), static_cast<UINT>(USER_TIMER_MAXIMUM));
}

TEST(FrameDriver, AWorkerIsDrivenAtTheRateWhileTheWindowsThreadIsInAModalLoop) {
    DrivenForm form;
    form.Drive(TFrameMode::TargetRate, 60);
    form.Show();
    const int paintsBefore = form.paints;
    ASSERT_TRUE(form.panel()->ReleaseCurrent());
    std::atomic<int> frames{0};
    std::atomic<bool> ended{false};
    TOpenGLWrelPanel* panel = form.panel();
    std::thread worker([&] {
        panel->MakeCurrent();
        while (panel->WaitForFrame()) {
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            panel->Present();
            ++frames;
        }
        panel->ReleaseCurrent();
        ended = true;
    });
    int framesInside = -1;
    {
        TReferenceTicks ticks([&](int count) {
            if (count == kLoopTicks) EnumThreadWindows(GetCurrentThreadId(), &CloseMessageBox, 0);
        });
        const int before = frames;
        MessageBoxW(form.form->Handle(), L"The worker draws", L"Driven", MB_OK);
        framesInside = frames - before;
    }
    EXPECT_GE(framesInside, kLoopPaints);
    form.Drive(TFrameMode::OnDemand);
    worker.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(form.paints, paintsBefore) << "the window's thread drew nothing once the worker had the context";
    EXPECT_TRUE(form.panel()->MakeCurrent());
}

} // namespace
