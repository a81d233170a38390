/*
 * Keeps a count for each pair of kind and handle value, raised by a take and lowered by a release.
 * A release that matches no count is noted as text at once, while handles still held are found
 * when Faults walks the counts. Marks for probe handles and for private device contexts already
 * given back are kept by value beside the counts.
 */
#include "handle_ledger.h"
#include <cstdio>

namespace reliability {
namespace {

std::string Hex(std::uintptr_t key) {
    // Room for "0x", two digits a byte and the closing zero: 19 characters for an 8-byte key.
    char text[2 + 2 * sizeof key + 1];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(key));
    return text;
}

} // namespace

const char* HoldingName(Holding holding) {
    switch (holding) {
    case Holding::DeviceContext: return "device context";
    case Holding::RenderingContext: return "rendering context";
    case Holding::Palette: return "palette";
    case Holding::Font: return "font";
    case Holding::Window: return "window";
    case Holding::WindowClass: return "window class of instance";
    case Holding::DisplayLists: return "display lists from";
    }
    return "handle";
}

void HandleLedger::TakeKey(Holding holding, std::uintptr_t key, bool probe) {
    ++FHeld[{holding, key}];
    // Held afresh, so the next release has to count again instead of passing as a repeated one.
    if (holding == Holding::DeviceContext) FPrivateGivenBack.erase(key);
    if (probe) FProbe[key] = true;
}

// Lowers the first kind in the list that is held under this value and stops there, so one release
// never counts twice and the order of the list decides between kinds.
void HandleLedger::GiveKey(std::initializer_list<Holding> holdings, std::uintptr_t key, const char* function) {
    for (Holding holding : holdings) {
        const auto it = FHeld.find({holding, key});
        if (it != FHeld.end() && it->second > 0) {
            // The system hands the value out again, maybe for the panel's own.
            if (--it->second == 0) FProbe.erase(key);
            return;
        }
    }
    FUntaken.push_back(std::string(function) + " of " + Hex(key) +
                       ", which is not held (never taken, or given back already)");
}

// Taken once and released twice, a context drops to 0 and is remembered by the first release, and
// the second does nothing. One that was never taken goes on to GiveKey, which notes the fault.
void HandleLedger::GivePrivateDC(void* dc, const char* function) {
    if (!dc) return;
    const std::uintptr_t key = Key(dc);
    if (Holds(Holding::DeviceContext, dc)) {
        GiveKey({Holding::DeviceContext}, key, function);
        if (!Holds(Holding::DeviceContext, dc)) FPrivateGivenBack[key] = true;
    } else if (!FPrivateGivenBack.count(key)) {
        GiveKey({Holding::DeviceContext}, key, function);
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

bool HandleLedger::HoldsOwn(Holding holding) const {
    for (const auto& [held, count] : FHeld)
        if (held.first == holding && count > 0 && !FProbe.count(held.second)) return true;
    return false;
}

// Starts from the bad releases and adds what is held now, so it belongs after the life has ended
// and RunAfterLife has run.
std::vector<std::string> HandleLedger::Faults() const {
    std::vector<std::string> faults = FUntaken;
    for (const auto& [held, count] : FHeld)
        if (count > 0)
            faults.push_back(std::string(HoldingName(held.first)) + " " + Hex(held.second) + " still held (" +
                             std::to_string(count) + "x)");
    return faults;
}

} // namespace reliability
