// A handler that raises, in each event the panel fires or passes on, with each kind of thing a
// handler can raise: the application is handed it (or the panel reports the failed creation),
// nothing is held at the end of the life, and the panel paints again afterwards.
#include <gtest/gtest.h>
#include <io.h>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include "tools/instrument/handle_ledger.h"
#include "panel_life.h"
#include "swept_functions.h"
#include "tests/panel/system_text.h"

namespace reliability {
namespace {

using panel_test::kCreateFailed;

struct Raised {
    const char* what;
    std::function<void()> raise;
    // The message the application is handed.
    String message;
};

const Raised kRaised[] = {
    {"an Exception", [] { throw Exception("handler failed"); }, "handler failed"},
    {"a std::exception", [] { throw std::runtime_error("handler failed"); }, "handler failed"},
    {"an int", [] { throw 42; }, "Unknown exception"},
};

// Where a raise in an event ends up: handed to the application, or taken by the creation
// sequence's guard, which reports the failed creation.
enum class Lands { Application, CreationReport };

struct Event {
    const char* name;
    Lands lands;
    // Makes the event run `raise`.
    std::function<void(PanelLife&, std::function<void()> raise)> arm;
    // A system call failed to bring the event about.
    const char* failing = nullptr;
    unsigned failAt = 0;
};

const Event kEvents[] = {
    {"OnPreInit", Lands::Application, [](PanelLife& life, auto raise) { life.onPreInit = raise; }},
    {"OnInit", Lands::CreationReport, [](PanelLife& life, auto raise) { life.onInit = raise; }},
    {"OnPaint", Lands::Application, [](PanelLife& life, auto raise) { life.onPaint = raise; }},
    {"OnResize", Lands::Application, [](PanelLife& life, auto raise) { life.onResize = raise; }},
    {"OnClick", Lands::Application, [](PanelLife& life, auto raise) { life.onClick = raise; }},
    {"OnError", Lands::CreationReport,
     [](PanelLife& life, auto raise) {
         // A glyph range past the character codes makes a report during the first creation.
         life.configure = [](TOpenGLWrelPanel& panel) { panel.SetFont2D_FirstGylph(65534); };
         life.onError = [raise, &life](const String&) {
             if (life.inits == 0) raise();
         };
     }},
    // The panel's own context (the search's comes first) is not deleted at the re-creation's teardown.
    {"OnError at a teardown", Lands::Application,
     [](PanelLife& life, auto raise) { life.onError = [raise](const String&) { raise(); }; }, "wglDeleteContext", 2},
};

TEST(ThrowingHandlers, TheApplicationGoesOnAndThePanelPaintsAgain) {
    int lives = 0;
    for (const Event& event : kEvents) {
        for (const Raised& raised : kRaised) {
            SCOPED_TRACE(std::string(event.name) + " raising " + raised.what);
            HandleLedger ledger;
            PanelLife life;
            int paintsAtRaise = -1;
            // Raises once, the first time the event runs; later runs of it go through.
            event.arm(life, [&] {
                if (paintsAtRaise >= 0) return;
                paintsAtRaise = life.paints;
                raised.raise();
            });
            {
                SweptHooks hooks(ledger, event.failing, event.failAt);
                life.Run();
            }
            ledger.RunAfterLife();
            ++lives;
            ASSERT_GE(paintsAtRaise, 0) << "the event never ran";
            if (event.lands == Lands::Application) {
                EXPECT_EQ(life.escaped, std::vector<String>{raised.message});
            } else {
                EXPECT_EQ(life.escaped, std::vector<String>{});
                EXPECT_NE(std::find(life.errors.begin(), life.errors.end(), kCreateFailed), life.errors.end());
            }
            EXPECT_EQ(ledger.Faults(), std::vector<std::string>{});
            EXPECT_GT(life.paints, paintsAtRaise);
            EXPECT_EQ(life.lastPixel, 0x00FF00);
        }
    }
    std::printf("throwing handlers: %d lives, each with one raising handler\n", lives);
}

// Everything written to the error output while `run` runs.
std::string ErrorOutputOf(const std::function<void()>& run) {
    std::FILE* capture = std::tmpfile();
    if (!capture) return "(no temporary file)";
    std::fflush(stderr);
    const int former = _dup(2);
    _dup2(_fileno(capture), 2);
    run();
    std::fflush(stderr);
    _dup2(former, 2);
    _close(former);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

TEST(ThrowingHandlers, WithoutOnExceptionTheErrorOutputReceivesIt) {
    HandleLedger ledger;
    PanelLife life(false);
    bool raised = false;
    life.onPaint = [&] {
        if (raised) return;
        raised = true;
        throw Exception("handler failed");
    };
    const std::string output = ErrorOutputOf([&] {
        SweptHooks hooks(ledger);
        life.Run();
    });
    ledger.RunAfterLife();
    EXPECT_NE(output.find("Exception: handler failed"), std::string::npos) << output;
    EXPECT_EQ(life.escaped, std::vector<String>{});
    EXPECT_EQ(ledger.Faults(), std::vector<std::string>{});
    EXPECT_EQ(life.lastPixel, 0x00FF00);
}

} // namespace
} // namespace reliability
