// Runs the panel's life cycles many times over and prints what the process holds before and after:
// window re-creations of a panel with both font lists and multisampling, forms with a panel made
// and freed, and many panels painting. Fails when a figure is not flat.
//   soak [--short]
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include "live_objects.h"
#include "modules.h"
#include "panel_form.h"
#include "plain_gl_window.h"

namespace {

struct TSoakSizes {
    int Recreations;
    int Forms;
    int Panels;
    int Frames;
};
const TSoakSizes kFull = {1000, 200, 16, 1000};
const TSoakSizes kShort = {60, 20, 16, 40};

// Caches of the system and the driver that fill once.
constexpr std::size_t kHeapBlockSlack = 64;
constexpr std::size_t kPrivateByteSlack = 2u << 20;

void Repaint(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

TPanelSetup FontsAndMultiSample() {
    TPanelSetup setup;
    setup.FontLists = true;
    setup.MultiSample = getenv("NOMS") == nullptr;
    return setup;
}

// Re-creations of one panel's window; the count of those after which multisampling was off.
int Recreate(int times) {
    TPanelForm form(0, 0, 128, FontsAndMultiSample(), true);
    TOpenGLWrelPanel* panel = form.Panels()[0];
    int lost = 0;
    for (int i = 0; i < times; ++i) {
        panel->RecreateWnd();
        Application->ProcessMessages();
        if (!panel->MultiSample()) {
            ++lost;
            panel->SetMultiSample(true);
        }
    }
    return lost;
}

void MakeAndFreeForms(int forms) {
    for (int i = 0; i < forms; ++i) TPanelForm form(0, 0, 128, FontsAndMultiSample(), true);
}

// What the system itself keeps for each creation of the same calls, measured on a plain window that
// builds the same font lists (Wine's font-list calls keep heap blocks of their own).
struct TSystemKeeps {
    std::size_t HeapBlocks = 0;
    std::size_t PrivateBytes = 0;
};

TSystemKeeps PlainWindowKeeps(const TObjectAccounting& accounting, int windows) {
    TPlainSteps steps;
    steps.PanelCalls = true;
    steps.FontLists = true;
    { TPlainGLWindow warm(0, 0, 128, 128, steps, true); }
    const TLiveObjects before = accounting.Now();
    for (int i = 0; i < windows; ++i) TPlainGLWindow window(0, 0, 128, 128, steps, true);
    const TLiveObjects after = accounting.Now();
    const auto perWindow = [&](std::size_t a, std::size_t b) { return b > a ? (b - a + windows - 1) / windows : 0; };
    return {perWindow(before.HeapBlocks, after.HeapBlocks), perWindow(before.PrivateBytes, after.PrivateBytes)};
}

void Paint(int panels, int frames) {
    TPanelSetup setup;
    setup.Panels = panels;
    TPanelForm form(0, 0, 64, setup, true);
    for (int f = 0; f < frames; ++f)
        for (TOpenGLWrelPanel* panel : form.Panels()) Repaint(panel->Handle());
}

} // namespace

int main(int argc, char** argv) {
    const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    if (argc > 2 || (argc == 2 && !brief)) {
        std::fprintf(stderr, "usage: soak [--short]\n");
        return 2;
    }
    const TSoakSizes& sizes = brief ? kShort : kFull;
    try {
        TObjectAccounting accounting(OurModules());
        std::printf("soak%s: objects counted at the import tables of the program and the packages (GetGuiResources\n"
                    "is a stub under Wine), windows as the system lists them, heap blocks over all heaps\n",
                    brief ? " --short" : "");
        const TSystemKeeps keeps = PlainWindowKeeps(accounting, sizes.Forms);
        std::printf("a plain window making the same font-list calls keeps %zu heap blocks and %zu KiB per creation\n",
                    keeps.HeapBlocks, keeps.PrivateBytes / 1024);
        // One of each first, so that what fills once is there before the start.
        Recreate(1);
        MakeAndFreeForms(1);
        Paint(1, 1);
        const TLiveObjects start = accounting.Now();
        start.Print(stdout, "start");
        const int lost = Recreate(sizes.Recreations);
        char label[64];
        std::snprintf(label, sizeof label, "after %d re-creations (fonts, multisample)", sizes.Recreations);
        accounting.Now().Print(stdout, label);
        std::printf("      multisampling switched off by %d of the re-creations\n", lost);
        MakeAndFreeForms(sizes.Forms);
        std::snprintf(label, sizeof label, "after %d forms with a panel made and freed", sizes.Forms);
        accounting.Now().Print(stdout, label);
        Paint(sizes.Panels, sizes.Frames);
        std::snprintf(label, sizeof label, "after %d panels painting %d frames each", sizes.Panels, sizes.Frames);
        accounting.Now().Print(stdout, label);
        const TLiveObjects end = accounting.Now();
        end.Print(stdout, "end");
        // The first creation, each re-creation and each form build the font lists once.
        const std::size_t builds = 1 + sizes.Recreations + sizes.Forms;
        const std::size_t heapAllowance = kHeapBlockSlack + builds * keeps.HeapBlocks;
        const std::size_t byteAllowance = kPrivateByteSlack + builds * keeps.PrivateBytes;
        std::printf("growth allowed: %zu heap blocks, %.1f MiB (what the system keeps for %zu font-list builds, plus\n"
                    "%zu blocks and %.1f MiB for what fills once)\n",
                    heapAllowance, byteAllowance / 1048576.0, builds, kHeapBlockSlack, kPrivateByteSlack / 1048576.0);
        const auto grown = NotFlat(start, end, heapAllowance, byteAllowance);
        if (grown.empty() && lost == 0) {
            std::printf("flat\n");
            return 0;
        }
        std::printf("NOT FLAT:");
        for (const std::string& what : grown) std::printf(" %s", what.c_str());
        if (lost) std::printf(" multisampling");
        std::printf("\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}
