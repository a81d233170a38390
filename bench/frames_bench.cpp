// The frame driver beside a bare window redrawn from the application's idle loop, as a host
// without a driver draws: frames in a move loop against outside it, process CPU time while
// minimised against visible, 16 driven panels against 1, and a target rate held over 10 s with
// the CPU it costs against an empty message loop. Prints figures; asserts nothing.
//
//   frames_bench [--quick]
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include "figure_lines.h"
#include "panel_form.h"
#include "plain_gl_window.h"
#include "tools/instrument/import_hook.h"

namespace {

// The frequency is read once, on the first call. The value counts from an arbitrary start, so only
// differences between two calls mean anything.
double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// User and kernel time of the whole process, in seconds.
double ProcessCpu() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // FILETIME counts 100 ns units split over two 32-bit halves, hence 1e-7: 5,000,000 units are
    // 0.5 s.
    const auto value = [](const FILETIME& t) {
        return static_cast<double>(ULARGE_INTEGER{{t.dwLowDateTime, t.dwHighDateTime}}.QuadPart) * 1e-7;
    };
    return value(kernel) + value(user);
}

// The application's loop: messages, then `idle` (the bare window's frame) or a wait.
void Loop(double seconds, const std::function<void()>& idle) {
    // The end is checked only between rounds. A dispatched message that runs a modal loop keeps
    // control until that loop finishes, so the call can last well beyond `seconds`.
    const double end = Seconds() + seconds;
    while (Seconds() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // With `idle` the loop never sleeps. Without it, the remaining time is cut to whole
        // milliseconds and 1 added, so 0.4 ms left waits 1 ms instead of spinning on 0. The clock
        // may have passed `end` since the check, and max keeps a negative value from the unsigned
        // cast.
        if (idle) idle();
        else MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::max(0.0, end - Seconds()) * 1000) + 1,
                                       QS_ALLINPUT);
    }
}

// The seconds and frames between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE of the move loop under way.
struct TInsideLoop {
    bool inside = false;
    double entered = 0, seconds = 0;
    int enteredFrames = 0, frames = 0;
    // Gives the running total of frames. It must be set before the hook is installed, since
    // calling an empty std::function throws.
    std::function<int()> count;
} gLoop;

// Runs on the window's thread before the window procedure gets each sent message. Frames and time
// are taken as differences between entry and exit and added up, so several loops under one hook
// are summed, and an exit without an entry is ignored.
LRESULT CALLBACK SeeSizeMove(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_ENTERSIZEMOVE) {
        gLoop.inside = true;
        gLoop.entered = Seconds();
        gLoop.enteredFrames = gLoop.count();
    } else if (code == HC_ACTION && message->message == WM_EXITSIZEMOVE && gLoop.inside) {
        gLoop.inside = false;
        gLoop.seconds += Seconds() - gLoop.entered;
        gLoop.frames += gLoop.count() - gLoop.enteredFrames;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A move loop of `seconds`, steered by arrow keys from another thread and ended with Return;
// frames per second inside it.
double MoveLoop(HWND top, double seconds, const std::function<void()>& idle, const std::function<int()>& frames) {
    // Clears what the previous call left, then sets the counter, both before the hook can fire.
    gLoop = {};
    gLoop.count = frames;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &SeeSizeMove, nullptr, GetCurrentThreadId());
    std::atomic<bool> over{false};
    // The move loop runs inside DispatchMessageW and holds this thread until it ends, so the keys
    // that steer and finish it have to come from another one. `idle` isn't called in the meantime,
    // which is what the bare window's figure shows.
    std::thread steer([&] {
        const double end = Seconds() + seconds;
        while (Seconds() < end) {
            PostMessageW(top, WM_KEYDOWN, VK_RIGHT, 1);
            Sleep(30);
        }
        PostMessageW(top, WM_KEYDOWN, VK_RETURN, 1);
        // Set after Return is posted, so once the waiting loop sees it, the key that ends the move
        // is already queued.
        over = true;
    });
    PostMessageW(top, WM_SYSCOMMAND, SC_MOVE, 0);
    while (!over) Loop(0.05, idle);
    steer.join();
    // Handles what is still queued while the hook is in place, so a late WM_EXITSIZEMOVE is still
    // counted.
    Loop(0.05, idle);
    UnhookWindowsHookEx(hook);
    // Divides by the time spent inside the loop, not the time asked for; 0 when no move loop was
    // seen to end.
    return gLoop.seconds > 0 ? gLoop.frames / gLoop.seconds : 0;
}

// What one run added. A CpuShare of 1 is one core fully busy, and several threads together can
// exceed it; 0.05 s of CPU over 2 s gives 0.025, printed as 2.5 %.
struct TCounted {
    int frames = 0;
    double seconds = 0, cpu = 0;
    double Rate() const { return seconds > 0 ? frames / seconds : 0; }
    double CpuShare() const { return seconds > 0 ? std::max(0.0, cpu) / seconds : 0; }
};

TCounted Count(const std::function<int()>& frames, const std::function<void()>& run) {
    const int f0 = frames();
    const double t0 = Seconds(), c0 = ProcessCpu();
    run();
    // A braced list is evaluated left to right, so the frames are read first, then the clock, then
    // the CPU time.
    return {frames() - f0, Seconds() - t0, ProcessCpu() - c0};
}

TFrameDriver Driver(TFrameMode mode, double rate = 60) {
    TFrameDriver driver;
    driver.Mode = mode;
    driver.Rate = rate;
    return driver;
}

// Read as a running total: Count and MoveLoop subtract an earlier reading from a later one.
int Paints(const TOpenGLWrelPanel& panel) { return panel.FrameStatistics().Paints; }

void Watch(TOpenGLWrelPanel& panel) {
    panel.SetFrameStatisticsWindow(MaxFrameStatisticsWindow);
    panel.SetFrameStatisticsEnabled(true);
}

const char* WaitName(TFrameWait wait) {
    switch (wait) {
    case TFrameWait::Own: return "each panel its own";
    case TFrameWait::SwapInterval: return "swap interval 0 for all but the last";
    case TFrameWait::Compositor: return "one DwmFlush";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (argc > 2 || (argc == 2 && !quick)) {
        std::fprintf(stderr, "usage: frames_bench [--quick]\n");
        return 2;
    }
    const double span = quick ? 0.25 : 2.0, held = quick ? 1.0 : 10.0;
    std::printf("frames_bench%s: target %s, Wine %s\n", quick ? " --quick" : "", TargetName(), WineVersion());

    // The bare window's frames are its swaps, seen at the program's import table.
    std::atomic<int> bareFrames{0};
    // Declared after bareFrames, so the hook is destroyed before the counter it increments. The
    // replacement must pass the call on, or the bare window would show nothing.
    WREL_HOOK(SwapBuffers) swaps(GetModuleHandleW(nullptr), "gdi32.dll");
    swaps.Replace([&](HDC dc) {
        ++bareFrames;
        return swaps.CallReal(dc);
    });

    {
        TPanelSetup setup;
        TPanelForm form(40, 40, 256, setup, true);
        TOpenGLWrelPanel& panel = *form.Panels().front();
        Watch(panel);
        panel.SetFrameDriver(Driver(TFrameMode::Continuous));
        const HWND top = form.Form()->Handle();
        const auto paints = [&] { return Paints(panel); };
        const TCounted outside = Count(paints, [&] { Loop(span, nullptr); });
        const double inside = MoveLoop(top, span, nullptr, paints);
        // One run serves as both the outside-the-loop rate and the visible CPU baseline.
        const TCounted visible = outside;
        ShowWindow(top, SW_MINIMIZE);
        // Lets the messages of minimising pass before counting starts.
        Loop(0.1, nullptr);
        const TCounted minimised = Count(paints, [&] { Loop(span, nullptr); });
        ShowWindow(top, SW_RESTORE);
        // ProcessCpu covers the whole process, and this form stays alive beside the bare window,
        // so frames the panel still drew would be charged to the bare window.
        panel.SetFrameDriver({});

        TPlainGLWindow bare(40, 40, 256, 256, TPlainSteps{}, true);
        const HWND bareTop = GetAncestor(bare.Window(), GA_ROOT);
        // RDW_UPDATENOW has the paint done before the call returns, so each idle pass asks for one
        // frame at once instead of leaving it queued.
        const auto redraw = [&] { RedrawWindow(bare.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
        const auto bareCount = [&] { return bareFrames.load(); };
        const TCounted bareOutside = Count(bareCount, [&] { Loop(span, redraw); });
        const double bareInside = MoveLoop(bareTop, span, redraw, bareCount);
        ShowWindow(bareTop, SW_MINIMIZE);
        Loop(0.1, redraw);
        // Loop still gets `redraw` here, so it keeps polling without a wait although the window is
        // minimised.
        const TCounted bareMinimised = Count(bareCount, [&] { Loop(span, redraw); });

        std::printf("frames/s in a move loop / outside it, continuous, 256x256 triangle:\n");
        std::printf("  panel, driven:                   %7.1f / %7.1f = %.2f\n", inside, outside.Rate(),
                    inside / outside.Rate());
        std::printf("  bare window, from the idle loop: %7.1f / %7.1f = %.2f\n", bareInside, bareOutside.Rate(),
                    bareInside / bareOutside.Rate());
        std::printf("process CPU time minimised / visible, over %.2f s each:\n", span);
        std::printf("  panel, driven:                   %5.1f %% / %5.1f %% of a core = %.3f (%d frames minimised)\n",
                    100 * minimised.CpuShare(), 100 * visible.CpuShare(), std::max(0.0, minimised.cpu) / visible.cpu,
                    minimised.frames);
        std::printf("  bare window, from the idle loop: %5.1f %% / %5.1f %% of a core = %.3f (%d frames minimised)\n",
                    100 * bareMinimised.CpuShare(), 100 * bareOutside.CpuShare(), bareMinimised.cpu / bareOutside.cpu,
                    bareMinimised.frames);
    }

    for (const TFrameMode mode : {TFrameMode::TargetRate, TFrameMode::Continuous}) {
        // rates[0] is for one panel and rates[1] for 16, indexed by `count == 16`; each count gets
        // a fresh form.
        double rates[2] = {};
        TFrameWait wait = TFrameWait::Own;
        for (const int count : {1, 16}) {
            TPanelSetup setup;
            setup.Panels = count;
            TPanelForm form(40, 40, 64, setup, true);
            for (auto* panel : form.Panels()) {
                Watch(*panel);
                panel->SetFrameDriver(Driver(mode));
            }
            // Start-up frames fall in this 0.2 s, outside the count.
            Loop(0.2, nullptr);
            // The last panel stands for all of them; with a count of 1 it is the only one.
            TOpenGLWrelPanel& last = *form.Panels().back();
            const TCounted run = Count([&] { return Paints(last); }, [&] { Loop(span, nullptr); });
            rates[count == 16] = run.Rate();
            if (count == 16) wait = last.FrameWait();
        }
        std::printf("frames/s of each panel, 16 driven panels / 1, %s, 64x64: %.1f / %.1f = %.2f; the wait: %s\n",
                    mode == TFrameMode::TargetRate ? "target 60" : "continuous", rates[1], rates[0],
                    rates[1] / rates[0], WaitName(wait));
    }

    {
        TPanelSetup setup;
        TPanelForm form(40, 40, 256, setup, true);
        TOpenGLWrelPanel& panel = *form.Panels().front();
        // Taken before the driver is set, with the form already there, so it shows what the
        // message loop costs alone. Only the CPU time is used, hence the constant frame count.
        const TCounted empty = Count([] { return 0; }, [&] { Loop(held / 5, nullptr); });
        Watch(panel);
        panel.SetFrameDriver(Driver(TFrameMode::TargetRate, 60));
        Loop(0.2, nullptr);
        const TCounted run = Count([&] { return Paints(panel); }, [&] { Loop(held, nullptr); });
        const TFrameStatistics s = panel.FrameStatistics();
        // An estimate: the mean paint time in milliseconds times the frames of the run. A mean of
        // 0.2 ms over 600 frames gives 0.12 s, or 1.2 % of 10 s.
        const double paintSeconds = s.Paint.Mean * run.frames / 1000.0;
        // The signed percentage is the deviation from 60: 599 frames in 10 s are 59.9 frames/s,
        // printed as -0.17 %.
        std::printf("target 60 over %.0f s: %d frames, %.2f frames/s (%+.2f %%), interval p99 %.2f ms\n", held,
                    run.frames, run.Rate(), 100 * (run.Rate() / 60 - 1), s.Interval.P99);
        std::printf("  CPU %.1f %% of a core, of which paints %.1f %%; beside an empty message loop's %.2f %%\n",
                    100 * run.CpuShare(), 100 * paintSeconds / run.seconds, 100 * empty.CpuShare());
    }
    return 0;
}
