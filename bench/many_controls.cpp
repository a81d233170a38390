// Showing many sibling controls: a form read from text, the same form built in code, and plain
// Win32 child windows doing the same work, side by side and growing with the number of controls;
// then what one creation and one message cost the framework in system calls and heap blocks,
// counted at the modules' import tables.
//
//   many_controls_bench [ROUNDS [GL_ROUNDS]]   (3 and 1 by default; GL_ROUNDS 0 leaves out the
//                                               OpenGL panels, whose contexts dominate their cost)
//   many_controls_bench --counts                 only the counts, which do not vary
//   many_controls_bench --overlapping [ROUNDS]   only the overlapping siblings (3 rounds)
//   many_controls_bench --freeing [ROUNDS]       only the freeing of shown siblings (3 rounds)
//   many_controls_bench --most-gl-panels [LIMIT]  how many OpenGL panels one form holds (1000)
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "tools/instrument/call_census.h"
#include "plain_gl_window.h"
#include "rounds.h"
#include "tools/instrument/import_hook.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#undef RegisterClass // the system header's window-class macro, not the class registry
#include "rtl/class_registry.h"

namespace {

constexpr int kColumns = 40;
constexpr int kCellWidth = 24, kCellHeight = 16;
constexpr int kClientWidth = kColumns * kCellWidth, kClientHeight = 640;
const std::vector<int> kCounts = {100, 200, 400, 1000};
// Each OpenGL panel holds a context of its own; with 400 at once a run under Xvfb stalled.
const std::vector<int> kContextCounts = {100, 200};

// Where the panels lie and how big they are.
struct Layout {
    POINT (*At)(int index);
    // 0: the panel's default size, which the form text then leaves out.
    int Width, Height;
};

// The panels lie in rows; past the client area they are still made and shown, only clipped.
POINT Cell(int index) { return POINT{(index % kColumns) * kCellWidth, (index / kColumns) * kCellHeight}; }
constexpr Layout kGrid{&Cell, kCellWidth, kCellHeight};

// Siblings of the default size in one strip, each covering hundreds of others, as a form read
// from text with only Left set has them.
POINT Strip(int index) { return POINT{index % 500, 0}; }
constexpr Layout kOverlapping{&Strip, 0, 0};

// A TPanel's size when none is given.
constexpr SIZE kDefaultPanelSize{185, 41};

SIZE SizeOf(const Layout& layout) { return layout.Width ? SIZE{layout.Width, layout.Height} : kDefaultPanelSize; }

std::string FormText(const char* panelClass, int count, const Layout& layout = kGrid) {
    std::string text = "object ManyForm: TForm\n  ClientWidth = " + std::to_string(kClientWidth) +
                       "\n  ClientHeight = " + std::to_string(kClientHeight) + "\n";
    for (int i = 0; i < count; ++i) {
        const POINT at = layout.At(i);
        text += "  object Panel" + std::to_string(i + 1) + ": " + panelClass + "\n    Left = " + std::to_string(at.x) +
                "\n";
        if (at.y) text += "    Top = " + std::to_string(at.y) + "\n";
        if (layout.Width)
            text += "    Width = " + std::to_string(layout.Width) + "\n    Height = " + std::to_string(layout.Height) +
                    "\n";
        text += "  end\n";
    }
    return text + "end\n";
}

// Every message the showing left, paints included.
void Settle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// ---- the three ways, each made, shown and settled, then freed outside the time ---------------

// Seconds from the start of `make` to its form shown and settled; the form is freed outside the time.
template <class Make> double TimeShowing(Make make) {
    const auto start = Clock::now();
    TForm* form = make();
    form->Show();
    Settle();
    const double elapsed = SecondsSince(start);
    delete form;
    Settle();
    return elapsed;
}

template <class Panel, const Layout& L = kGrid> double ShowFromText(int count) {
    const std::string text = FormText(Panel::StaticClass.Name, count, L);
    return TimeShowing([&] {
        auto* form = new TForm(nullptr);
        form->LoadFromText(text);
        return form;
    });
}

template <class Panel> TForm* BuildInCode(int count) {
    auto* form = new TForm(nullptr);
    form->SetName("ManyForm");
    form->SetClientWidth(kClientWidth);
    form->SetClientHeight(kClientHeight);
    for (int i = 0; i < count; ++i) {
        auto* panel = new Panel(form);
        panel->SetName(String(("Panel" + std::to_string(i + 1)).c_str()));
        const POINT at = Cell(i);
        panel->SetBounds(at.x, at.y, kCellWidth, kCellHeight);
        panel->SetParent(form);
    }
    return form;
}

template <class Panel> double ShowInCode(int count) {
    return TimeShowing([count] { return BuildInCode<Panel>(count); });
}

// Aligned along the top, each added to the form once it is shown: every addition aligns all.
template <class Panel> double AddAlignedToShownForm(int count) {
    return TimeShowing([count] {
        auto* form = new TForm(nullptr);
        form->SetClientWidth(kClientWidth);
        form->SetClientHeight(kClientHeight);
        form->Show();
        for (int i = 0; i < count; ++i) {
            auto* panel = new Panel(form);
            panel->SetHeight(kCellHeight);
            panel->SetAlign(alTop);
            panel->SetParent(form);
        }
        return form;
    });
}

// A plain child window, with the OpenGL context a panel makes when asked for one.
struct RawChild {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

const wchar_t* RawClass(bool gl) {
    static const auto registerClass = [](const wchar_t* name, UINT ownDC, HBRUSH background) {
        WNDCLASSW wc{};
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | ownDC;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        if (!RegisterClassW(&wc)) std::abort();
        return name;
    };
    static const wchar_t* plain = registerClass(L"ManyControlsRaw", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    static const wchar_t* ownDC = registerClass(L"ManyControlsRawGL", CS_OWNDC, nullptr);
    return gl ? ownDC : plain;
}

// The context a panel asks for by default.
void MakeContext(RawChild& child) {
    child.dc = GetDC(child.window);
    PIXELFORMATDESCRIPTOR pfd = DefaultRequest();
    const int format = ChoosePixelFormat(child.dc, &pfd);
    DescribePixelFormat(child.dc, format, sizeof pfd, &pfd);
    SetPixelFormat(child.dc, format, &pfd);
    child.context = wglCreateContext(child.dc);
    wglMakeCurrent(child.dc, child.context);
}

// The lower bound: the same windows made directly, a top-level one and its children, shown once
// they are made (or, ShownFirst, shown before: the system then exposes it again for each child).
struct RawForm {
    HWND form = nullptr;
    std::vector<RawChild> children;

    template <bool GL, const Layout& L, bool ShownFirst> static RawForm Show(int count) {
        RawForm raw;
        RECT frame{0, 0, kClientWidth, kClientHeight};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        raw.form = CreateWindowExW(0, RawClass(false), L"ManyForm",
                                   WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (ShownFirst ? WS_VISIBLE : 0), 0, 0,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        raw.children.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const POINT at = L.At(i);
            const SIZE size = SizeOf(L);
            const std::wstring caption = L"Panel" + std::to_wstring(i + 1);
            RawChild& child = raw.children[static_cast<std::size_t>(i)];
            child.window = CreateWindowExW(0, RawClass(GL), caption.c_str(),
                                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, at.x, at.y,
                                           size.cx, size.cy, raw.form, nullptr, GetModuleHandleW(nullptr), nullptr);
            if (GL) MakeContext(child);
        }
        ShowWindow(raw.form, SW_SHOW);
        SetForegroundWindow(raw.form);
        Settle();
        return raw;
    }

    // The contexts, then the top-level window, which takes its children with it.
    void Free() {
        wglMakeCurrent(nullptr, nullptr);
        for (RawChild& child : children) {
            if (child.context) wglDeleteContext(child.context);
            if (child.dc) ReleaseDC(child.window, child.dc);
        }
        DestroyWindow(form);
        Settle();
    }
};

template <bool GL, const Layout& L = kGrid, bool ShownFirst = false> double ShowRaw(int count) {
    const auto start = Clock::now();
    RawForm raw = RawForm::Show<GL, L, ShownFirst>(count);
    const double elapsed = SecondsSince(start);
    raw.Free();
    return elapsed;
}

// ---- freeing what was shown: the framework's form against the plain windows' ------------------

template <class Panel> double FreeFromText(int count) {
    auto* form = new TForm(nullptr);
    form->LoadFromText(FormText(Panel::StaticClass.Name, count));
    form->Show();
    Settle();
    const auto start = Clock::now();
    delete form;
    Settle();
    return SecondsSince(start);
}

template <bool GL> double FreeRaw(int count) {
    RawForm raw = RawForm::Show<GL, kGrid, false>(count);
    const auto start = Clock::now();
    raw.Free();
    return SecondsSince(start);
}

struct Way {
    const char* name;
    double (*show)(int);
    std::vector<double> times;
};

// The last way is the raw one, the others' ratios are to it.
void Timings(const char* what, const std::vector<int>& counts, std::vector<Way> ways, int rounds) {
    std::printf("\n%s: seconds, median [min..max] of %d rounds, the ways taking turns\n", what, rounds);
    std::printf("%6s", "N");
    for (const Way& way : ways) std::printf("  %-25s", way.name);
    for (std::size_t k = 0; k + 1 < ways.size(); ++k)
        std::printf(" %9s", (std::string("/raw ") + char('a' + k)).c_str());
    std::printf("\n");
    const std::size_t n = ways.size();
    for (int count : counts) {
        for (Way& way : ways) way.times.clear();
        for (int round = 0; round < rounds; ++round)
            for (std::size_t k = 0; k < n; ++k) {
                // Each round starts with another way, so that warm caches favour none of them.
                Way& way = ways[(static_cast<std::size_t>(round) + k) % n];
                way.times.push_back(way.show(count));
            }
        std::printf("%6d", count);
        for (const Way& way : ways) {
            char cell[64];
            const TSummary t = Summarise(way.times);
            std::snprintf(cell, sizeof cell, "%.3f [%.3f..%.3f]", t.Median, t.Low, t.High);
            std::printf("  %-25s", cell);
        }
        const double raw = Summarise(ways.back().times).Median;
        for (std::size_t k = 0; k + 1 < n; ++k) std::printf(" %9.2f", Summarise(ways[k].times).Median / raw);
        std::printf("\n");
        std::fflush(stdout);
    }
}

// Address space in use by the process, in MiB.
double AddressSpaceInUse() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    return static_cast<double>(status.ullTotalVirtual - status.ullAvailVirtual) / (1024.0 * 1024.0);
}

// How many OpenGL panels one form holds: added to a shown form one at a time, up to `limit` or
// until one reports through OnError that its context could not be made; then every panel is
// painted, and the form freed.
int MostGLPanels(int limit) {
    struct Watch {
        int errors = 0, paints = 0;
        String first;
        void Error(const String& message) {
            if (errors++ == 0) first = message;
        }
        void Paint(TObject*) { ++paints; }
    } watch;
    std::printf("OpenGL panels added one by one to a shown form (at most %d):\n", limit);
    std::printf("%8s %12s\n", "panels", "MiB in use");
    auto* form = new TForm(nullptr);
    form->SetClientWidth(kClientWidth);
    form->SetClientHeight(kClientHeight);
    form->Show();
    int made = 0;
    while (made < limit && watch.errors == 0) {
        auto* panel = new TOpenGLWrelPanel(form);
        panel->SetOnError(TGetStrProc::Bind<&Watch::Error>(&watch));
        panel->SetOnPaint(TNotifyEvent::Bind<&Watch::Paint>(&watch));
        const POINT at = Cell(made);
        panel->SetBounds(at.x, at.y, kCellWidth, kCellHeight);
        panel->SetParent(form);
        if (++made % 25 == 0) {
            std::printf("%8d %12.0f\n", made, AddressSpaceInUse());
            std::fflush(stdout);
        }
    }
    Settle();
    std::printf("%d panels made, %d with a context; %d painted; %.0f MiB in use\n", made, made - watch.errors,
                watch.paints, AddressSpaceInUse());
    if (watch.errors) std::printf("first report: %s\n", watch.first.ToUtf8().c_str());
    delete form;
    Settle();
    std::printf("freed: %.0f MiB in use\n", AddressSpaceInUse());
    return 0;
}

// Overlapping siblings as read from text, beside the same plain windows shown once made and
// shown before their children were made. The framework's calls per window stay as for the grid
// (see the counts); what grows faster than N is the system's exposing of siblings that clip
// hundreds of others each.
void OverlappingTimings(int rounds) {
    Timings("Showing N sibling overlapping TPanel (Left = i mod 500, default size; raw: the same windows)", kCounts,
            {{"a: form from text", ShowFromText<TPanel, kOverlapping>, {}},
             {"b: raw, parent shown first", ShowRaw<false, kOverlapping, true>, {}},
             {"raw Win32", ShowRaw<false, kOverlapping>, {}}},
            rounds);
}

// The framework's form freed against the same plain windows destroyed with their top-level one.
void FreeingTimings(int rounds) {
    Timings("Freeing N shown sibling TPanel (raw: the top-level window destroyed)", kCounts,
            {{"a: form from text", FreeFromText<TPanel>, {}}, {"raw Win32", FreeRaw<false>, {}}}, rounds);
}

// ---- deterministic counts --------------------------------------------------------------------

HMODULE Framework() { return GetModuleHandleA("vcl160.bpl"); }

// Heap blocks taken through malloc by the C++ runtime (every operator new), the framework, its
// run-time core and the panel's module.
std::vector<HMODULE> HeapTakers() {
    std::vector<HMODULE> modules;
    for (const char* name : {"libstdc++-6.dll", "vcl160.bpl", "rtl160.bpl", "openglwrel_panel.dll"})
        if (HMODULE module = GetModuleHandleA(name)) modules.push_back(module);
    return modules;
}

bool IsMalloc(std::string_view dll, std::string_view function) {
    return hooks::SameDllName(dll, "msvcrt.dll") && function == "malloc";
}

struct CallCounts {
    std::size_t keyState, windowRect, bounds, windowLong, all;
};

// The framework's calls on the creation and dispatch paths, while it exists.
struct CallCounters {
    WREL_HOOK(GetKeyState) keyState{Framework(), "user32.dll"};
    WREL_HOOK(GetWindowRect) windowRect{Framework(), "user32.dll"};
    WREL_HOOK(GetClientRect) clientRect{Framework(), "user32.dll"};
    WREL_HOOK(MapWindowPoints) mapPoints{Framework(), "user32.dll"};
    WREL_HOOK(IsIconic) iconic{Framework(), "user32.dll"};
    WREL_HOOK(GetParent) parent{Framework(), "user32.dll"};
    WREL_HOOK(GetWindowLongA) windowLong{Framework(), "user32.dll"};
#if !defined(__i386__)
    // Where it is a function of its own rather than GetWindowLongA.
    WREL_HOOK(GetWindowLongPtrA) windowLongPtr{Framework(), "user32.dll"};
#endif
    WREL_HOOK(CreateWindowExA) createWindow{Framework(), "user32.dll"};
    WREL_HOOK(SetWindowTextW) setText{Framework(), "user32.dll"};
    WREL_HOOK(RegisterClassW) registerClass{Framework(), "user32.dll"};
    WREL_HOOK(LoadCursorA) loadCursor{Framework(), "user32.dll"};

    CallCounts Counts() const {
        CallCounts c{};
        c.keyState = keyState.CallCount();
        c.windowRect = windowRect.CallCount();
        c.bounds = windowRect.CallCount() + clientRect.CallCount() + mapPoints.CallCount() + iconic.CallCount() +
                   parent.CallCount();
        c.windowLong = windowLong.CallCount();
#if !defined(__i386__)
        c.windowLong += windowLongPtr.CallCount();
#endif
        c.all = c.keyState + c.bounds + c.windowLong + createWindow.CallCount() + setText.CallCount() +
                registerClass.CallCount() + loadCursor.CallCount();
        return c;
    }
};

// Runs the step twice on what `prepare` makes, once with the calls counted and once with the heap
// blocks (the call hooks keep records, whose blocks would count too), and prints both per `per`.
template <class Prepare, class Step> void Count(const char* what, int per, Prepare prepare, Step step) {
    CallCounts calls{};
    long blocks = 0;
    for (bool heap : {false, true}) {
        TForm* form = prepare();
        if (heap) {
            TCallCensus heap(HeapTakers(), &IsMalloc);
            step(form);
            blocks = heap.Total();
        } else {
            CallCounters counters;
            step(form);
            calls = counters.Counts();
        }
        delete form;
        Settle();
    }
    auto each = [per](double n) { return n / per; };
    std::printf("%-40s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f\n", what, each(calls.keyState), each(calls.windowRect),
                each(calls.bounds), each(calls.windowLong), each(calls.all), each(blocks));
}

constexpr int kCounted = 100;

template <class Panel> void CountPlacing(const char* what) {
    Count(
        what, kCounted,
        [] {
            auto* form = new TForm(nullptr);
            form->HandleNeeded();
            return form;
        },
        [](TForm* form) {
            for (int i = 0; i < kCounted; ++i) {
                auto* panel = new Panel(form);
                const POINT at = Cell(i);
                panel->SetBounds(at.x, at.y, kCellWidth, kCellHeight);
                panel->SetParent(form);
            }
        });
}

void CountReading(const char* what, const Layout& layout) {
    const std::string text = FormText("TPanel", kCounted, layout);
    Count(
        what, kCounted, [] { return new TForm(nullptr); },
        [&](TForm* form) {
            form->LoadFromText(text);
            form->HandleNeeded();
        });
}

void CountMessage(const char* what, UINT msg) {
    Count(
        what, kCounted,
        [] {
            auto* form = new TForm(nullptr);
            (new TPanel(form))->SetParent(form);
            form->HandleNeeded();
            return form;
        },
        [msg](TForm* form) {
            HWND window = static_cast<TWinControl*>(form->Controls(0))->Handle();
            for (int i = 0; i < kCounted; ++i) SendMessageW(window, msg, 0, 0);
        });
}

void Counts() {
    std::printf("Framework calls and heap blocks per creation or message (import-table hooks; the heap\n"
                "blocks include the control object itself; WndLong: the window's object and style looked up)\n");
    std::printf("%-40s %9s %9s %9s %9s %9s %9s\n", "", "KeyState", "WndRect", "bounds", "WndLong", "calls", "heap");
    CountPlacing<TPanel>("TPanel placed on a form's window");
    CountReading("TPanel read from text, windows made", kGrid);
    CountReading("the same, overlapping siblings", kOverlapping);
    CountPlacing<TOpenGLWrelPanel>("TOpenGLWrelPanel placed on a form's window");
    CountMessage("WM_NULL sent to a panel", WM_NULL);
    CountMessage("WM_MOUSEMOVE sent to a panel", WM_MOUSEMOVE);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--overlapping") {
        OverlappingTimings(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--counts") {
        RegisterClass(&TOpenGLWrelPanel::StaticClass);
        Counts();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--freeing") {
        FreeingTimings(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--most-gl-panels") {
        RegisterClass(&TOpenGLWrelPanel::StaticClass);
        return MostGLPanels(argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000);
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int glRounds = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1;
    RegisterClass(&TOpenGLWrelPanel::StaticClass);
    try {
        Counts();
        Timings("Showing N sibling TPanel", kCounts,
                {{"a: form from text", ShowFromText<TPanel>, {}},
                 {"b: built in code", ShowInCode<TPanel>, {}},
                 {"c: aligned, added shown", AddAlignedToShownForm<TPanel>, {}},
                 {"raw Win32", ShowRaw<false>, {}}},
                rounds);
        FreeingTimings(rounds);
        OverlappingTimings(rounds);
        if (glRounds > 0)
            Timings("Showing N sibling TOpenGLWrelPanel (raw: windows with the same context)", kContextCounts,
                    {{"a: form from text", ShowFromText<TOpenGLWrelPanel>, {}},
                     {"b: built in code", ShowInCode<TOpenGLWrelPanel>, {}},
                     {"c: aligned, added shown", AddAlignedToShownForm<TOpenGLWrelPanel>, {}},
                     {"raw Win32 + context", ShowRaw<true>, {}}},
                    glRounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "many_controls_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
