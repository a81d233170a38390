// Every call the panel makes to the system during one life, failed in turn: the life goes on,
// nothing is held at its end, and a failure whose result the panel checks is reported under that
// call's own prefix with the system's text for the code.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include "tools/instrument/handle_ledger.h"
#include "panel_life.h"
#include "swept_functions.h"
#include "tests/panel/panel_rig.h"
#include "tests/panel/system_text.h"
#include "tools/instrument/import_table.h"

namespace reliability {
namespace {

// The lives swept: on this display's formats, and on formats that need a palette.
const struct {
    const char* what;
    SweepSetting setting;
} kLives[] = {{"a life on the display's formats", {}}, {"a life on palette formats", {true}}};

// The number of calls of each swept function in a life that fails nothing.
std::vector<std::size_t> RecordedCalls(const SweepSetting& setting) {
    HandleLedger ledger;
    PanelLife life;
    std::vector<std::size_t> calls;
    {
        SweptHooks hooks(ledger, nullptr, 0, setting);
        life.Run();
        for (std::size_t i = 0; i < SweptFunctions().size(); ++i) calls.push_back(hooks.Calls(i));
    }
    ledger.RunAfterLife();
    EXPECT_EQ(life.errors, std::vector<String>{});
    EXPECT_EQ(life.escaped, std::vector<String>{});
    EXPECT_EQ(ledger.Faults(), std::vector<std::string>{});
    // The life reaches what it is meant to: both creations, paints after each, the resize.
    EXPECT_EQ(life.inits, 2);
    EXPECT_GE(life.paints, 2);
    EXPECT_GE(life.resizes, 1);
    return calls;
}

// A system function the panel starts to call is swept as soon as it is imported.
TEST(InjectedFailureSweep, CoversEverySystemFunctionThePanelImports) {
    for (const hooks::ImportSlot& slot : hooks::ImportsByName(panel_test::PanelModule())) {
        if (!hooks::SameDllName(slot.dll, "gdi32.dll") && !hooks::SameDllName(slot.dll, "user32.dll") &&
            !hooks::SameDllName(slot.dll, "opengl32.dll"))
            continue;
        const auto& swept = SweptFunctions();
        const bool known =
            std::any_of(swept.begin(), swept.end(), [&](const SweptFunction& f) { return slot.function == f.name; }) ||
            std::any_of(std::begin(kUnswept), std::end(kUnswept),
                        [&](const char* name) { return slot.function == name; }) ||
            std::any_of(kDriverOnly, kDriverOnly + kDriverOnlyCount, [&](const char* name) { return slot.function == name; });
        EXPECT_TRUE(known) << slot.function << " from " << slot.dll << " is neither swept nor known to be infallible";
    }
}

TEST(InjectedFailureSweep, EveryCallOfALifeFailsCleanly) {
    int failures = 0, reported = 0;
    std::vector<bool> called(SweptFunctions().size());
    for (const auto& kind : kLives) {
        SCOPED_TRACE(kind.what);
        const std::vector<std::size_t> calls = RecordedCalls(kind.setting);
        for (std::size_t f = 0; f < calls.size(); ++f) {
            const SweptFunction& function = SweptFunctions()[f];
            if (calls[f] > 0) called[f] = true;
            for (unsigned call = 1; call <= calls[f]; ++call) {
                SCOPED_TRACE(std::string(function.name) + " call " + std::to_string(call) + " of " +
                             std::to_string(calls[f]));
                HandleLedger ledger;
                PanelLife life;
                bool checked = false;
                {
                    SweptHooks hooks(ledger, function.name, call, kind.setting);
                    life.Run();
                    checked = hooks.FailureChecked(f);
                }
                ledger.RunAfterLife();
                ++failures;
                EXPECT_EQ(life.escaped, std::vector<String>{});
                EXPECT_EQ(ledger.Faults(), std::vector<std::string>{});
                if (checked) {
                    ++reported;
                    ASSERT_FALSE(life.errors.empty());
                    EXPECT_EQ(life.errors.front(), panel_test::Report(function.prefix, function.error));
                }
            }
        }
    }
    std::printf("injected failures: %d calls of %d system functions in %d lives, %d of them reported by the panel\n",
                failures, static_cast<int>(std::count(called.begin(), called.end(), true)),
                static_cast<int>(std::size(kLives)), reported);
    RecordProperty("InjectedFailures", failures);
}

} // namespace
} // namespace reliability
