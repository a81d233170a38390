// The handles modules took from the system and have not given back, by kind and value. Hooks at
// the import tables feed it; the live counts (LiveHandles) and the ledger of faults (HandleLedger)
// are two views of it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace hooks {

enum class HandleKind { DeviceContext, RenderingContext, Palette, Font, Window, WindowClass, DisplayLists };

// The kind as the text before a handle's value ("device context 0x3a").
const char* HandleKindName(HandleKind kind);

// Any handle, pointer or number, as the value the recorder keys it by.
template <class Handle> std::uintptr_t HandleKey(Handle handle) {
    if constexpr (std::is_pointer_v<Handle>) return reinterpret_cast<std::uintptr_t>(handle);
    else return static_cast<std::uintptr_t>(handle);
}

class HandleRecorder {
public:
    struct Held {
        HandleKind kind;
        std::uintptr_t key;
        long count;
    };

    // A handle taken; the system may hand the same value out again (a private device context for
    // the same window), so each value is counted. `probe` marks it as taken for a hidden search
    // window, or from something that was.
    template <class Handle> void Take(HandleKind kind, Handle handle, bool probe = false) {
        TakeKey(kind, HandleKey(handle), probe);
    }
    // A release of a handle held as the first of `kinds` that holds it; false when none does.
    template <class Handle> bool Give(std::initializer_list<HandleKind> kinds, Handle handle) {
        return GiveKey(kinds, HandleKey(handle));
    }

    template <class Handle> bool Holds(HandleKind kind, Handle handle) const {
        return HoldsKey(kind, HandleKey(handle));
    }
    template <class Handle> bool IsProbe(Handle handle) const { return IsProbeKey(HandleKey(handle)); }
    // Whether a handle of `kind` not marked as a probe's is held.
    bool HoldsOwn(HandleKind kind) const;
    // How many handles of `kind` are held, each value as often as it was taken.
    long Live(HandleKind kind) const;
    // Every held handle, by kind and value.
    std::vector<Held> HeldNow() const;

private:
    void TakeKey(HandleKind kind, std::uintptr_t key, bool probe);
    bool GiveKey(std::initializer_list<HandleKind> kinds, std::uintptr_t key);
    bool HoldsKey(HandleKind kind, std::uintptr_t key) const;
    bool IsProbeKey(std::uintptr_t key) const;

    mutable std::mutex FMutex;
    // Only values held: one given back for good leaves no entry, so a long run stays flat.
    std::map<std::pair<HandleKind, std::uintptr_t>, long> FHeld;
    std::set<std::uintptr_t> FProbes;
};

} // namespace hooks
