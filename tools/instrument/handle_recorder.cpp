/*
 * Keeps a count for each pair of handle kind and value, and a separate set of values marked as
 * probes. Takes raise the count and gives lower it, and the entry disappears at zero. Each method
 * holds the mutex for its whole run, so hooks on several threads can feed one recorder.
 */
#include "tools/instrument/handle_recorder.h"

namespace hooks {

const char* HandleKindName(HandleKind kind) {
    switch (kind) {
    case HandleKind::DeviceContext: return "device context";
    case HandleKind::RenderingContext: return "rendering context";
    case HandleKind::Palette: return "palette";
    case HandleKind::Font: return "font";
    case HandleKind::Window: return "window";
    case HandleKind::WindowClass: return "window class of instance";
    case HandleKind::DisplayLists: return "display lists from";
    }
    return "handle";
}

void HandleRecorder::TakeKey(HandleKind kind, std::uintptr_t key, bool probe) {
    std::lock_guard lock(FMutex);
    // A new pair starts at zero, so its first take makes it 1.
    ++FHeld[{kind, key}];
    // Marks go by value alone, without the kind, and a later take that is no probe does not remove
    // one.
    if (probe) FProbes.insert(key);
}

bool HandleRecorder::GiveKey(std::initializer_list<HandleKind> kinds, std::uintptr_t key) {
    std::lock_guard lock(FMutex);
    // The order of kinds matters: a value held under two of them loses one count from the first
    // listed, and the other is untouched.
    for (HandleKind kind : kinds) {
        const auto held = FHeld.find({kind, key});
        if (held == FHeld.end()) continue;
        // A value taken twice needs two gives; after the first it is still held and keeps its
        // probe mark.
        if (--held->second == 0) {
            FHeld.erase(held);
            // The system hands the value out again, maybe for the module's own.
            FProbes.erase(key);
        }
        return true;
    }
    return false;
}

bool HandleRecorder::HoldsKey(HandleKind kind, std::uintptr_t key) const {
    std::lock_guard lock(FMutex);
    return FHeld.count({kind, key}) != 0;
}

bool HandleRecorder::IsProbeKey(std::uintptr_t key) const {
    std::lock_guard lock(FMutex);
    return FProbes.count(key) != 0;
}

bool HandleRecorder::HoldsOwn(HandleKind kind) const {
    std::lock_guard lock(FMutex);
    for (const auto& [held, count] : FHeld)
        if (held.first == kind && !FProbes.count(held.second)) return true;
    return false;
}

long HandleRecorder::Live(HandleKind kind) const {
    std::lock_guard lock(FMutex);
    long live = 0;
    // Adds the counts and not the entries, so one device context taken three times contributes 3.
    for (const auto& [held, count] : FHeld)
        if (held.first == kind) live += count;
    return live;
}

std::vector<HandleRecorder::Held> HandleRecorder::HeldNow() const {
    std::lock_guard lock(FMutex);
    std::vector<Held> held;
    for (const auto& [what, count] : FHeld) held.push_back({what.first, what.second, count});
    return held;
}

} // namespace hooks
