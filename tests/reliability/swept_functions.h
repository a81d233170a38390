// The system functions the panel's module imports, each hooked for a sweep: every call recorded
// and forwarded, what it takes and gives back counted in a ledger, one planned call failed.
#pragma once
#include <windows.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>
#include "tools/instrument/handle_ledger.h"

namespace reliability {

using hooks::HandleKind;
using hooks::HandleLedger;

// What the hooks change in the system's answers for a life.
struct SweepSetting {
    // Every described pixel format needs a palette (no format of the display here does).
    bool paletteFormat = false;
};

// One hooked function, in place while it lives.
class SweptHook {
public:
    virtual ~SweptHook() = default;
    virtual std::size_t Calls() const = 0;
    // Whether the failed call was one whose result the panel checks, judged by its arguments
    // when it was made (the multisample search's own window and device context fail silently).
    virtual bool FailureChecked() const = 0;
};

struct SweptFunction {
    const char* name;
    const char* dll;
    // The report's prefix where the panel checks the result; null where it does not.
    const char* prefix;
    // The last-error code of the planned failure.
    DWORD error;
    // Hooks the function in the panel's module; call `failAt` (from 1; 0 for none) fails.
    std::function<std::unique_ptr<SweptHook>(HandleLedger& ledger, const SweepSetting& setting, unsigned failAt)>
        install;
};

const std::vector<SweptFunction>& SweptFunctions();

// The system functions the panel imports that are not swept: none of them can fail.
extern const char* const kUnswept[3];
// Called only while a frame driver is set.
extern const char* const kDriverOnly[];
extern const std::size_t kDriverOnlyCount;

// Every function of the table hooked at once.
class SweptHooks {
public:
    // The function named `failing` fails its call `failAt`; null for a life with no failure.
    SweptHooks(HandleLedger& ledger, const char* failing = nullptr, unsigned failAt = 0, SweepSetting setting = {});
    std::size_t Calls(std::size_t function) const { return FHooks[function]->Calls(); }
    bool FailureChecked(std::size_t function) const { return FHooks[function]->FailureChecked(); }

private:
    std::vector<std::unique_ptr<SweptHook>> FHooks;
};

} // namespace reliability
