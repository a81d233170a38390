/*
 * Turns the recorder's held handles into a list of faults. Bad releases are written down as they
 * happen, while handles still held are read from the recorder only when Faults is called. Faults
 * therefore belongs after the life being judged has ended.
 */
#include "tools/instrument/handle_ledger.h"
#include <cstdio>

namespace hooks {
namespace {

std::string Hex(std::uintptr_t key) {
    // Room for "0x", two digits per byte and the terminator: 19 characters for an 8-byte key.
    char text[2 + 2 * sizeof key + 1];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(key));
    return text;
}

} // namespace

void HandleLedger::Untaken(const char* function, std::uintptr_t key) {
    FUntaken.push_back(std::string(function) + " of " + Hex(key) +
                       ", which is not held (never taken, or given back already)");
}

void HandleLedger::GivePrivateDC(void* dc, const char* function) {
    if (!dc) return;
    const std::uintptr_t key = HandleKey(dc);
    if (Holds(HandleKind::DeviceContext, dc)) {
        Give({HandleKind::DeviceContext}, dc, function);
        // Remembered only when the last of its takes is given back; until then further releases
        // are still counted normally.
        if (!Holds(HandleKind::DeviceContext, dc)) FPrivateGivenBack.insert(key);
    } else if (!FPrivateGivenBack.count(key)) {
        Untaken(function, key);
    }
}

void HandleLedger::RunAfterLife() {
    while (!FAfterLife.empty()) {
        // Taken off the list before it runs, so a step may itself add another, which then runs
        // next.
        const std::function<void()> step = std::move(FAfterLife.back());
        FAfterLife.pop_back();
        step();
    }
}

std::vector<std::string> HandleLedger::Faults() const {
    std::vector<std::string> faults = FUntaken;
    for (const HandleRecorder::Held& held : FRecorder.HeldNow())
        faults.push_back(std::string(HandleKindName(held.kind)) + " " + Hex(held.key) + " still held (" +
                         std::to_string(held.count) + "x)");
    return faults;
}

} // namespace hooks
