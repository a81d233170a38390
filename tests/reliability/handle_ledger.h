// What a module took from the system and gave back, counted by handle: a sweep checks that a life
// of the panel leaves nothing held and gives back nothing it did not take.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace reliability {

enum class Holding { DeviceContext, RenderingContext, Palette, Font, Window, WindowClass, DisplayLists };

const char* HoldingName(Holding holding);

class HandleLedger {
public:
    // `probe`: taken for the multisample search's hidden window, or from something that was.
    template <class Handle> void Take(Holding holding, Handle handle, bool probe) {
        TakeKey(holding, Key(handle), probe);
    }
    // A release of a handle held as any of `holdings`; one not held is a fault. A null handle
    // releases nothing.
    template <class Handle> void Give(std::initializer_list<Holding> holdings, Handle handle, const char* function) {
        if (handle) GiveKey(holdings, Key(handle), function);
    }
    // A release of a private device context (its window's class has CS_OWNDC). The system keeps
    // such a context with its window and a release of it does nothing, so giving it back again
    // (as the panel's teardown does after a failed creation) is no fault; one never taken is.
    void GivePrivateDC(void* dc, const char* function);
    template <class Handle> bool IsProbe(Handle handle) const { return FProbe.count(Key(handle)) != 0; }
    template <class Handle> bool Holds(Holding holding, Handle handle) const {
        const auto it = FHeld.find({holding, Key(handle)});
        return it != FHeld.end() && it->second > 0;
    }

    // Whether any handle of `holding` not taken for the search is held.
    bool HoldsOwn(Holding holding) const;

    // Each handle still held and each release of something not taken, as text; empty when clean.
    std::vector<std::string> Faults() const;

    // Work that puts the process back as it was once a life is over (a refused release done for
    // real), run last added first.
    void AfterLife(std::function<void()> step) { FAfterLife.push_back(std::move(step)); }
    void RunAfterLife();

private:
    template <class Handle> static std::uintptr_t Key(Handle handle) {
        if constexpr (std::is_pointer_v<Handle>) return reinterpret_cast<std::uintptr_t>(handle);
        else return static_cast<std::uintptr_t>(handle);
    }
    void TakeKey(Holding holding, std::uintptr_t key, bool probe);
    void GiveKey(std::initializer_list<Holding> holdings, std::uintptr_t key, const char* function);

    // A private device context is handed out again for the same window: counts, not a set.
    std::map<std::pair<Holding, std::uintptr_t>, int> FHeld;
    std::map<std::uintptr_t, bool> FProbe;
    // Private device contexts given back, whose further releases do nothing.
    std::map<std::uintptr_t, bool> FPrivateGivenBack;
    std::vector<std::string> FUntaken;
    std::vector<std::function<void()>> FAfterLife;
};

} // namespace reliability
