// Prints what the panel and the framework cost beside a plain Win32 window doing the same work,
// measured side by side in one run: paint cycle, creation (also with a 4.5 core context request
// beside a bare window making the same context), heap allocations per paint, growth with
// panels and re-creations, the frame-rate figure, and the system calls per paint and per creation.
//   panel_bench [--quick]
#include <windows.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "tools/instrument/call_census.h"
#include "creation_rounds.h"
#include "figure_lines.h"
#include "live_objects.h"
#include "modules.h"
#include "panel_form.h"
#include "plain_gl_window.h"
#include "rounds.h"
#include "scene.h"
#include "tools/instrument/import_hook.h"
#include "tools/instrument/import_table.h"

#ifndef WREL_BUILD_TYPE
#define WREL_BUILD_TYPE "unknown"
#endif

namespace {

struct TSizes {
    int Rounds;    // alternations of the sides
    int Frames;    // paints per round
    int Creations; // creations per round
    // Lengths of the re-creation batches, run in this order on one panel. GrowthWithRecreations
    // reads growth from the last batch, so the longest has to come last.
    int Recreations[3];
};
// A paint figure gets 25 rounds of 200 paints per side in a full run, against 3 rounds of 10 with
// --quick.
const TSizes kFull = {25, 200, 4, {1, 100, 1000}};
const TSizes kQuick = {3, 10, 1, {1, 10, 30}};

constexpr int kSize = 256;

// A real WM_PAINT of the whole window, handled before this returns.
void Repaint(HWND window) {
    // UpdateWindow sends WM_PAINT straight to the window procedure, past the message queue, but
    // only when the update region is not empty. The invalidation must therefore come first, or
    // nothing would be painted. FALSE leaves the background unerased.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Gives the mean seconds per paint of one round. The context is made current before the clock
// starts, so switching from the other side's context is not charged to the paints.
double PaintRound(HWND window, int frames, const std::function<void()>& makeCurrent) {
    makeCurrent();
    const double start = Now();
    for (int i = 0; i < frames; ++i) Repaint(window);
    return (Now() - start) / frames;
}

void PrintSetting(const TSizes& sizes, bool quick) {
    // glGetString answers only with a current context, so a hidden 16x16 window lends its own for
    // the two renderer lines and is destroyed on return.
    TPlainGLWindow probe(0, 0, 16, 16, {}, false);
    probe.MakeCurrent();
    std::printf("panel_bench%s: target %s, build %s, Wine %s\n", quick ? " --quick" : "", TargetName(), WREL_BUILD_TYPE,
                WineVersion());
    std::printf("renderer: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("%d rounds, sides alternating A B A B; median and (lowest-highest) of the rounds\n", sizes.Rounds);
}

// Both sides shown, one paint figure: per-frame cost of each and their ratio.
void PaintCycle(const TSizes& sizes, bool triangle) {
    // Both windows stay open and visible through all rounds, so neither side's figure includes
    // creation. The plain window starts at x = 256 + 40 = 296, clear of the panel's 256 pixels; an
    // overlap could clip one side's painting.
    TPanelSetup setup;
    setup.Triangle = triangle;
    TPanelForm panel(0, 0, kSize, setup, true);
    TPlainSteps steps;
    steps.Triangle = triangle;
    TPlainGLWindow plain(kSize + 40, 0, kSize, kSize, steps, true);
    TOpenGLWrelPanel* p = panel.Panels()[0];
    const HWND panelWindow = p->Handle();
    // The order of the lambdas fixes the meaning of the indices below: costs[0] holds the panel's
    // rounds and costs[1] the plain window's. Values are in seconds, and the factor 1e6 prints
    // them as microseconds.
    const auto costs = Alternate(
        sizes.Rounds, {
                          [&] { return PaintRound(panelWindow, sizes.Frames, [&] { p->MakeCurrent(); }); },
                          [&] { return PaintRound(plain.Window(), sizes.Frames, [&] { plain.MakeCurrent(); }); },
                      });
    std::printf("paint cycle, %s OnPaint, %dx%d, through WM_PAINT (us per frame)\n", triangle ? "triangle" : "empty",
                kSize, kSize);
    PrintSide("panel on a form", Summarise(costs[0]), 1e6, "us");
    PrintSide("plain window (CS_OWNDC)", Summarise(costs[1]), 1e6, "us");
    PrintRatio("panel / plain", costs[0], costs[1]);
}

// The framework's WM_PAINT path alone: the panel with an empty OnPaint and no swap, against a plain
// window whose WM_PAINT is BeginPaint and EndPaint.
void PaintDispatch(const TSizes& sizes) {
    TPanelSetup setup;
    setup.Triangle = false;
    setup.ManualSwap = true;
    TPanelForm panel(0, 0, kSize, setup, true);
    TPlainSteps steps;
    // Without a context TPlainGLWindow::Paint skips drawing, glFinish and SwapBuffers, which
    // leaves BeginPaint and EndPaint.
    steps.Context = false;
    TPlainGLWindow plain(kSize + 40, 0, kSize, kSize, steps, true);
    const HWND panelWindow = panel.Panels()[0]->Handle();
    // Ten times the usual paints, 2000 per round in a full run, because a paint without GL work is
    // short and the two clock readings would weigh more on it.
    const int frames = sizes.Frames * 10;
    // The empty lambda stands in for the context switch: the plain window has no context to make
    // current, so neither side gets one.
    const auto costs = Alternate(sizes.Rounds, {
                                                   [&] { return PaintRound(panelWindow, frames, [] {}); },
                                                   [&] { return PaintRound(plain.Window(), frames, [] {}); },
                                               });
    std::printf("paint dispatch without GL work: empty OnPaint, GLSwapBuffers = Manual, against BeginPaint and\n"
                "EndPaint alone (us per WM_PAINT)\n");
    PrintSide("panel on a form", Summarise(costs[0]), 1e6, "us");
    PrintSide("plain window", Summarise(costs[1]), 1e6, "us");
    PrintRatio("panel / plain", costs[0], costs[1]);
}

TPanelSetup PanelWith(bool fonts, bool core45 = false) {
    TPanelSetup setup;
    setup.FontLists = fonts;
    setup.Core45 = core45;
    return setup;
}
TPlainSteps PlainBare() { return {}; }
TPlainSteps PlainCore45() {
    TPlainSteps steps;
    steps.Core45 = true;
    return steps;
}
// The plain window here also makes the window and pixel format calls of the panel's creation, and
// its font lists when asked, so that what remains between the two sides is the framework itself.
TPlainSteps PlainSameCalls(bool fonts) {
    TPlainSteps steps;
    steps.PanelCalls = true;
    steps.FontLists = fonts;
    return steps;
}

void Creation(const TSizes& sizes, bool fonts) {
    // Three sides split the cost. Panel against the same calls shows what the framework's own code
    // adds; panel against the bare window also includes the calls it chooses to make. With costs
    // of 300, 250 and 200 us the ratios would be 1.2 and 1.5.
    const auto costs =
        Alternate(sizes.Rounds, {
                                    [&] { return PanelCreationRound(sizes.Creations, kSize, PanelWith(fonts)); },
                                    [&] { return PlainCreationRound(sizes.Creations, kSize, PlainSameCalls(fonts)); },
                                    [&] { return PlainCreationRound(sizes.Creations, kSize, PlainBare()); },
                                });
    std::printf("creation to OnInit, %s (us per creation)\n", fonts ? "both font lists" : "fonts off");
    PrintSide("form + panel", Summarise(costs[0]), 1e6, "us");
    PrintSide(fonts ? "plain, the panel's calls and lists" : "plain, the panel's calls", Summarise(costs[1]), 1e6,
              "us");
    PrintSide("plain, bare", Summarise(costs[2]), 1e6, "us");
    PrintRatio("panel / plain with the same calls", costs[0], costs[1]);
    PrintRatio("panel / bare plain", costs[0], costs[2]);
}

// A 4.5 core context request against a bare window that makes the same context itself.
void CreationCore45(const TSizes& sizes) {
    // Font lists are off on both sides, so the ratio compares the context requests and not glyph
    // building.
    const auto costs =
        Alternate(sizes.Rounds, {
                                    [&] { return PanelCreationRound(sizes.Creations, kSize, PanelWith(false, true)); },
                                    [&] { return PlainCreationRound(sizes.Creations, kSize, PlainCore45()); },
                                });
    std::printf("creation to OnInit with a 4.5 core context request (us per creation)\n");
    PrintSide("form + panel", Summarise(costs[0]), 1e6, "us");
    PrintSide("plain, bare, making 4.5 core", Summarise(costs[1]), 1e6, "us");
    PrintRatio("panel / bare plain", costs[0], costs[1]);
}

// Calls counted over `frames` paints of one window, per paint.
std::vector<TCallCensus::TCount> CountPaints(TCallCensus& census, HWND window, int frames) {
    // One paint goes by before the counters are cleared, so work done only on a first paint does
    // not enter the per-paint figures. The caller makes the window's context current beforehand,
    // outside the count as well.
    Repaint(window);
    census.Reset();
    for (int i = 0; i < frames; ++i) Repaint(window);
    return census.Counts();
}

long Sum(const std::vector<TCallCensus::TCount>& counts) {
    long total = 0;
    for (const auto& c : counts) total += c.Calls;
    return total;
}

void PrintCountLine(const char* what, const std::vector<TCallCensus::TCount>& counts, long divisor, bool detail) {
    // The cast keeps the fraction: 500 calls over 200 paints print as 2.50, where integer division
    // would give 2.
    std::printf("    %-34s %9.2f", what, static_cast<double>(Sum(counts)) / divisor);
    if (detail) std::printf("   %s", CountsText(counts, divisor).c_str());
    std::printf("\n");
}

// The paint-path counts of both sides, with the census `select` gives.
void CountPaintCalls(const TSizes& sizes, const TCallCensus::TSelect& select, const std::vector<HMODULE>& modules,
                     bool detail) {
    TPanelSetup setup;
    // The three windows stand side by side at x = 0, 276 and 552, each 256 wide, so none covers
    // another. They are made before the census, which then has only the paints and context
    // switches to see.
    TPanelForm triangle(0, 0, kSize, setup, true);
    setup.Triangle = false;
    TPanelForm empty(kSize + 20, 0, kSize, setup, true);
    TPlainGLWindow plain(2 * kSize + 40, 0, kSize, kSize, {}, true);
    TCallCensus census(modules, select);
    const int frames = sizes.Frames;
    triangle.Panels()[0]->MakeCurrent();
    PrintCountLine("panel, triangle OnPaint", CountPaints(census, triangle.Panels()[0]->Handle(), frames), frames,
                   detail);
    empty.Panels()[0]->MakeCurrent();
    PrintCountLine("panel, empty OnPaint (framework)", CountPaints(census, empty.Panels()[0]->Handle(), frames), frames,
                   detail);
    plain.MakeCurrent();
    PrintCountLine("plain window, triangle", CountPaints(census, plain.Window(), frames), frames, detail);
}

void HeapPerPaint(const TSizes& sizes) {
    std::printf(
        "heap allocations per paint (malloc family, HeapAlloc, operator new; program, packages, C++ runtime)\n");
    // The runtime's modules are added because an operator new called by the program reaches malloc
    // from inside the runtime library, so that call has to be seen there.
    std::vector<HMODULE> modules = OurModules();
    for (HMODULE m : RuntimeModules()) modules.push_back(m);
    CountPaintCalls(sizes, &IsAllocation, modules, true);
}

void SystemCallsPerPaint(const TSizes& sizes) {
    std::printf("system calls per paint (user32, gdi32, opengl32, kernel32, from the program and the packages)\n");
    CountPaintCalls(sizes, &IsSystemCall, OurModules(), true);
}

void SystemCallsPerCreation() {
    std::printf("system calls per creation, construction to OnInit\n");
    TCallCensus census(OurModules(), &IsSystemCall);
    // Clears the census, runs one creation and prints its totals with a divisor of 1. Whatever ran
    // before, such as the destruction of the previous window, is wiped by the reset and never
    // reaches a line.
    const auto count = [&](const char* what, const std::function<void()>& create) {
        census.Reset();
        create();
        PrintCountLine(what, census.Counts(), 1, true);
    };
    for (bool fonts : {false, true}) {
        // The owners live outside the lambdas so that the objects survive until the counts have
        // been read. If they were local to a lambda, their destruction would be counted as part of
        // the creation.
        std::unique_ptr<TPanelForm> form;
        std::unique_ptr<TPlainGLWindow> plain;
        count(fonts ? "form + panel, both font lists" : "form + panel, fonts off", [&] {
            TPanelSetup setup;
            setup.FontLists = fonts;
            form = std::make_unique<TPanelForm>(0, 0, kSize, setup, false);
            // The form is not shown, so its windows are not made by the constructor; asking for
            // the panel's handle makes them and carries the creation through inside the counted
            // lambda.
            form->Panels()[0]->HandleNeeded();
        });
        form.reset();
        count(fonts ? "plain, the panel's calls and lists" : "plain, the panel's calls",
              [&] { plain = std::make_unique<TPlainGLWindow>(0, 0, kSize, kSize, PlainSameCalls(fonts), false); });
        plain.reset();
    }
    std::unique_ptr<TPlainGLWindow> bare;
    count("plain, bare", [&] { bare = std::make_unique<TPlainGLWindow>(0, 0, kSize, kSize, PlainBare(), false); });
    // Frees the window before the next creation, so that each creation is counted with no other
    // benchmark window of this function alive.
    bare.reset();
    std::unique_ptr<TPanelForm> core;
    count("form + panel, 4.5 core request", [&] {
        TPanelSetup setup;
        setup.Core45 = true;
        core = std::make_unique<TPanelForm>(0, 0, kSize, setup, false);
        core->Panels()[0]->HandleNeeded();
    });
    core.reset();
    count("plain, bare, making 4.5 core",
          [&] { bare = std::make_unique<TPlainGLWindow>(0, 0, kSize, kSize, PlainCore45(), false); });
}

void GrowthWithPanels(const TSizes& sizes) {
    // A form is at most four 64-pixel panels wide, 256 pixels, so starting the forms 300 pixels
    // apart keeps them from overlapping.
    const int counts[] = {1, 4, 16};
    std::vector<std::unique_ptr<TPanelForm>> forms;
    for (int i = 0; i < 3; ++i) {
        TPanelSetup setup;
        setup.Panels = counts[i];
        forms.push_back(std::make_unique<TPanelForm>(i * 300, 300, 64, setup, true));
    }
    std::vector<TRound> sides;
    // Each side captures the bare form pointer by value, since the loop variable refers to a
    // unique_ptr that cannot be copied into a TRound. `forms` keeps ownership and must outlive the
    // Alternate call.
    for (const auto& form : forms)
        sides.push_back([&sizes, form = form.get()] {
            const double start = Now();
            // The added 1 keeps the count above zero for any size: 200 gives 51 frames, 10 gives
            // 3.
            const int frames = sizes.Frames / 4 + 1;
            for (int f = 0; f < frames; ++f)
                for (TOpenGLWrelPanel* p : form->Panels()) Repaint(p->Handle());
            // Dividing by frames times panels gives a cost per single paint, so 51 frames of 16
            // panels are divided by 816. A ratio near 1 in the lines below then means that the
            // cost per panel does not rise with their number.
            return (Now() - start) / (frames * form->Panels().size());
        });
    const auto costs = Alternate(sizes.Rounds, sides);
    std::printf("growth with panels on one form, 64x64 triangle (us per panel per frame)\n");
    for (int i = 0; i < 3; ++i) {
        char what[64];
        std::snprintf(what, sizeof what, "%d panel%s", counts[i], counts[i] > 1 ? "s" : "");
        PrintSide(what, Summarise(costs[i]), 1e6, "us");
    }
    PrintRatio("4 panels / 1 panel, per panel", costs[1], costs[0]);
    PrintRatio("16 panels / 1 panel, per panel", costs[2], costs[0]);
}

bool GrowthWithRecreations(const TSizes& sizes) {
    // The accounting starts before the form exists, so the objects made for the form pass through
    // it too.
    TObjectAccounting accounting(OurModules());
    TPanelForm form(0, 300, kSize, {}, true);
    TOpenGLWrelPanel* panel = form.Panels()[0];
    std::printf("growth with re-creations (RecreateWnd; objects counted at the import tables of the program\n"
                "and the packages, since GetGuiResources is a stub under Wine; windows as the system lists them)\n");
    // Taken with the form shown and its panel complete. The end reading is taken in the same
    // state, so a difference between them comes from the re-creations and not from the panel
    // itself.
    const TLiveObjects start = accounting.Now();
    start.Print(stdout, "    start");
    std::vector<double> last;
    for (int batch : sizes.Recreations) {
        // Emptied for each batch, so that after the loop `last` holds the timings of the final
        // batch alone.
        last.clear();
        for (int i = 0; i < batch; ++i) {
            const double t = Now();
            panel->RecreateWnd();
            // The interval closes before ProcessMessages, so messages queued by the re-creation
            // are handled between timings and do not pile up over a long batch.
            last.push_back(Now() - t);
            Application->ProcessMessages();
        }
        double total = 0;
        for (double t : last) total += t;
        char what[64];
        std::snprintf(what, sizeof what, "one re-creation, over %d", batch);
        std::printf("    %-34s %9.1f us\n", what, total / batch * 1e6);
    }
    // Growth within the longest batch: its first tenth against its last.
    const size_t tenth = last.size() / 10 ? last.size() / 10 : 1;
    // Medians keep a few slow re-creations from deciding the ratio. A value near 1 means that the
    // last ones cost as much as the first.
    const TSummary opening = Summarise({last.begin(), last.begin() + tenth});
    const TSummary closing = Summarise({last.end() - tenth, last.end()});
    std::printf("    %-34s %9.3f     (median %.1f us, then %.1f us)\n", "last tenth / first tenth",
                closing.Median / opening.Median, opening.Median * 1e6, closing.Median * 1e6);
    const TLiveObjects end = accounting.Now();
    end.Print(stdout, "    end");
    const auto grown = NotFlat(start, end, 256, 4u << 20);
    // The verdict is only printed; it does not change the return value.
    std::printf("    %s\n", grown.empty() ? "flat" : "NOT FLAT");
    // The figure is complete when OnInit ran once for the first showing and once for each
    // re-creation: 1 + 1 + 100 + 1000 = 1102 in a full run, 1 + 1 + 10 + 30 = 42 with --quick.
    return form.Inits() == 1 + sizes.Recreations[0] + sizes.Recreations[1] + sizes.Recreations[2];
}

// Fps() beside the rate measured around the whole WM_PAINT, and Fps() checked against the
// panel's own two counter readings.
void FrameRate(const TSizes& sizes) {
    TPanelSetup setup;
    setup.FpsEnabled = true;
    TPanelForm form(0, 0, kSize, setup, true);
    TOpenGLWrelPanel* panel = form.Panels()[0];
    panel->MakeCurrent();
    std::vector<double> figure, around;
    for (int i = 0; i < sizes.Frames * sizes.Rounds; ++i) {
        const double start = Now();
        Repaint(panel->Handle());
        // A rate per paint rather than a mean: 0.002 s around one WM_PAINT is stored as 500. Fps()
        // is read right after the same paint, so equal positions in the two lists belong to one
        // frame.
        around.push_back(1.0 / (Now() - start));
        figure.push_back(panel->Fps());
    }
    std::printf("frame rate (frames per second)\n");
    PrintSide("Fps(), OnPaint to the swap", Summarise(figure), 1, "fps");
    PrintSide("around the whole WM_PAINT", Summarise(around), 1, "fps");

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<LONGLONG> readings;
    int equal = 0;
    const int checked = 10;
    {
        // The panel's class lives in whichever module defines its virtual table.
        WREL_HOOK(QueryPerformanceCounter) counter(ModuleOf(*reinterpret_cast<void**>(panel)), "kernel32.dll");
        // The replacement still returns the real counter's value through CallReal, so the panel's
        // arithmetic is undisturbed, and it keeps a copy of each reading for the check below.
        counter.Replace([&](LARGE_INTEGER* value) {
            const BOOL result = counter.CallReal(value);
            readings.push_back(value->QuadPart);
            return result;
        });
        for (int i = 0; i < checked; ++i) {
            // Cleared right before the paint, so the list holds only the readings made during it.
            readings.clear();
            Repaint(panel->Handle());
            // Only a paint with exactly two readings can be recomputed. Any other number is passed
            // over and so counts as not equal in the printed total.
            if (readings.size() != 2) continue;
            const double elapsed = static_cast<double>(readings[1] - readings[0]) / frequency.QuadPart;
            // Truncation matches an integer frame rate: readings 0.003 s apart give 333.33, which
            // must appear as 333.
            if (panel->Fps() == static_cast<int>(std::trunc(1.0 / elapsed))) ++equal;
        }
    }
    std::printf("    Fps() = truncated 1 / (its own two readings): %d of %d paints\n", equal, checked);
}

// The panel with its paint reachable, so that a frame with a bare read of the host's own goes the
// same way as a grab's frame (GrabFrame paints directly, not through WM_PAINT).
class TPaintablePanel : public TOpenGLWrelPanel {
public:
    using TOpenGLWrelPanel::Paint;
    using TOpenGLWrelPanel::TOpenGLWrelPanel;
};

// A form with one panel of `width` x `height` whose OnPaint draws the triangle and, when asked, ends
// with a bare glReadPixels into a held buffer, in the words a grab gives (0xAARRGGBB, bottom-up).
// GLSwapBuffers = Manual: no swap, whose cost would only blur the reads' difference. Each frame
// draws, as real ones do (a read of an unchanged buffer is served from the driver's cache).
class TGrabScene {
public:
    // The form is declared before the panel and so is initialised first, which the panel needs
    // because it takes the form as its owner. The held buffer has one 32-bit word per pixel,
    // 786432 words for 1024x768.
    TGrabScene(int width, int height)
        : FForm(new TForm(nullptr)), FPanel(new TPaintablePanel(FForm)),
          FHeld(static_cast<std::size_t>(width) * height) {
        FForm->SetBounds(0, 0, 0, 0);
        FForm->SetClientWidth(width);
        FForm->SetClientHeight(height);
        FPanel->SetBounds(0, 0, width, height);
        FPanel->SetGLSwapBuffers(TOpenGLWrelPanel::Manual);
        // Handler and swap mode are set before the panel gets its parent and the form is shown, so
        // they already apply to the first paint.
        FPanel->SetOnPaint(TNotifyEvent::Bind<&TGrabScene::OnPaint>(this));
        FPanel->SetParent(FForm);
        FForm->Show();
        // Handles the messages left by showing the form, so that its first paints are over before
        // a caller starts timing.
        Application->ProcessMessages();
    }
    ~TGrabScene() { delete FForm; }
    TGrabScene(const TGrabScene&) = delete;
    TGrabScene& operator=(const TGrabScene&) = delete;

    TPaintablePanel* Panel() const { return FPanel; }
    void PaintWithBareRead() {
        // The flag is up only during this direct paint. Paints by GrabFrame or WM_PAINT leave it
        // down; otherwise a grab would pay for the bare read on top of its own.
        FBareRead = true;
        FPanel->Paint();
        FBareRead = false;
    }

private:
    void OnPaint(TObject*) {
        DrawTriangle(FPanel->Width(), FPanel->Height());
        // The read comes after the drawing in the same handler, so it has to wait for the triangle
        // to be finished. Four bytes per pixel keep each row a multiple of 4 bytes, which fits
        // OpenGL's default pack alignment at any width.
        if (FBareRead)
            glReadPixels(0, 0, FPanel->Width(), FPanel->Height(), GL_BGRA_EXT, 0x8367 /* GL_UNSIGNED_INT_8_8_8_8_REV */,
                         FHeld.data());
    }

    TForm* FForm;
    TPaintablePanel* FPanel;
    std::vector<std::uint32_t> FHeld;
    bool FBareRead = false;
};

// Frames grabbed into a held image beside the same frames ending in a bare read into a held buffer
// at the same point; the grab returning a new image for comparison.
bool FrameGrab(const TSizes& sizes, int width, int height) {
    TGrabScene scene(width, height);
    TPaintablePanel* panel = scene.Panel();
    TFrameImage held;
    // An untimed grab gives `held` its dimensions before the rounds begin, and a failed grab or a
    // wrong size ends the figure as incomplete before anything is printed.
    if (!panel->GrabFrame(held) || held.Width != width || held.Height != height) return false;
    const int frames = sizes.Frames / 4 + 1;
    // Mean seconds per frame of one round, with the panel's context made current before the clock
    // starts. All three sides go through it, so they share the same loop and call overhead.
    const auto timed = [&](const std::function<void()>& frame) {
        panel->MakeCurrent();
        const double start = Now();
        for (int i = 0; i < frames; ++i) frame();
        return (Now() - start) / frames;
    };
    // Once false it stays false, so one failed grab in any round marks the figure incomplete. &=
    // evaluates its right side regardless, so later grabs still run and the frame count of a round
    // holds.
    bool grabbed = true;
    const auto costs =
        Alternate(sizes.Rounds, {
                                    [&] { return timed([&] { grabbed &= panel->GrabFrame(held); }); },
                                    [&] { return timed([&] { scene.PaintWithBareRead(); }); },
                                    [&] { return timed([&] { grabbed &= !panel->GrabFrame().Empty(); }); },
                                });
    std::printf("frame grab, triangle OnPaint, %dx%d, GLSwapBuffers = Manual (us per frame)\n", width, height);
    PrintSide("GrabFrame into a held image", Summarise(costs[0]), 1e6, "us");
    PrintSide("the paint ending in a bare read", Summarise(costs[1]), 1e6, "us");
    PrintSide("GrabFrame returning a new image", Summarise(costs[2]), 1e6, "us");
    PrintRatio("held grab / bare read", costs[0], costs[1]);
    PrintRatio("new-image grab / bare read", costs[2], costs[1]);
    return grabbed;
}

// Runs one figure and turns a std::exception into a message and a false result, so the figures
// after it still run. Flushing stdout before writing to stderr keeps the printed figure ahead of
// its own "incomplete" line when both go to one place.
bool Figure(const char* name, const std::function<bool()>& run) {
    try {
        const bool ok = run();
        std::printf("\n");
        std::fflush(stdout);
        if (!ok) std::fprintf(stderr, "panel_bench: %s: incomplete\n", name);
        return ok;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "panel_bench: %s: %s\n", name, e.what());
        return false;
    }
}

// The package's export table, read from OpenGLWrel.bpl beside the program, mapped without running it.
bool PackageExports() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path, length);
    // Keeps the separator, so C:\b\panel_bench.exe gives C:\b\OpenGLWrel.bpl. Without a separator
    // npos + 1 wraps to 0 and the bare file name remains.
    file = file.substr(0, file.find_last_of("\\/") + 1) + "OpenGLWrel.bpl";
    HMODULE package = LoadLibraryExA(file.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!package) throw std::runtime_error("cannot map " + file);
    // The names are held as strings of their own, so they stay usable after the mapping is
    // released on the next line.
    const std::vector<std::string> names = hooks::ExportedNames(package);
    FreeLibrary(package);
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    std::printf("exports of OpenGLWrel.bpl\n    %-34s %6zu      %s\n", "names", names.size(), list.c_str());
    return !names.empty();
}

} // namespace

// Exits with 0 when each figure completed, 1 when at least one threw or was incomplete, and 2 for
// wrong arguments. An unknown first argument and a second argument after --quick are both refused.
int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (argc > 2 || (argc == 2 && !quick)) {
        std::fprintf(stderr, "usage: panel_bench [--quick]\n");
        return 2;
    }
    const TSizes& sizes = quick ? kQuick : kFull;
    // Figures whose lambda ends in `return true` can fail only by throwing. The re-creations, the
    // frame grabs and the package exports also report a false result of their own.
    bool ok = Figure("setting", [&] {
        PrintSetting(sizes, quick);
        return true;
    });
    // &= does not short-circuit, so this figure and the later ones run even after an earlier one
    // has failed.
    ok &= Figure("paint cycle", [&] {
        PaintCycle(sizes, true);
        return true;
    });
    ok &= Figure("empty paint", [&] {
        PaintCycle(sizes, false);
        return true;
    });
    ok &= Figure("paint dispatch", [&] {
        PaintDispatch(sizes);
        return true;
    });
    ok &= Figure("creation", [&] {
        Creation(sizes, false);
        return true;
    });
    ok &= Figure("creation with fonts", [&] {
        Creation(sizes, true);
        return true;
    });
    ok &= Figure("creation with a 4.5 core request", [&] {
        CreationCore45(sizes);
        return true;
    });
    ok &= Figure("heap per paint", [&] {
        HeapPerPaint(sizes);
        return true;
    });
    ok &= Figure("growth with panels", [&] {
        GrowthWithPanels(sizes);
        return true;
    });
    ok &= Figure("growth with re-creations", [&] { return GrowthWithRecreations(sizes); });
    ok &= Figure("frame rate", [&] {
        FrameRate(sizes);
        return true;
    });
    ok &= Figure("frame grab 256x256", [&] { return FrameGrab(sizes, 256, 256); });
    ok &= Figure("frame grab 1024x768", [&] { return FrameGrab(sizes, 1024, 768); });
    ok &= Figure("system calls per paint", [&] {
        SystemCallsPerPaint(sizes);
        return true;
    });
    ok &= Figure("system calls per creation", [&] {
        SystemCallsPerCreation();
        return true;
    });
    ok &= Figure("package exports", PackageExports);
    return ok ? 0 : 1;
}
