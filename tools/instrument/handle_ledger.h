// The recorder read as a ledger: what a module took from the system and gave back, judged by
// handle. A sweep checks that a life of the panel leaves nothing held and gives back nothing it
// did not take.
#pragma once
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>
#include "tools/instrument/handle_recorder.h"

namespace hooks {

class HandleLedger {
public:
    // `probe`: taken for the multisample search's hidden window, or from something that was.
    template <class Handle> void Take(HandleKind kind, Handle handle, bool probe) {
        if (kind == HandleKind::DeviceContext) FPrivateGivenBack.erase(HandleKey(handle));
        FRecorder.Take(kind, handle, probe);
    }
    // A release of a handle held as any of `kinds`; one not held is a fault. A null handle
    // releases nothing.
    template <class Handle> void Give(std::initializer_list<HandleKind> kinds, Handle handle, const char* function) {
        if (handle && !FRecorder.Give(kinds, handle)) Untaken(function, HandleKey(handle));
    }
    // A release of a private device context (its window's class has CS_OWNDC). The system keeps
    // such a context with its window and a release of it does nothing, so giving it back again
    // (as the panel's teardown does after a failed creation) is no fault; one never taken is.
    void GivePrivateDC(void* dc, const char* function);

    template <class Handle> bool IsProbe(Handle handle) const { return FRecorder.IsProbe(handle); }
    template <class Handle> bool Holds(HandleKind kind, Handle handle) const { return FRecorder.Holds(kind, handle); }
    // Whether any handle of `kind` not taken for the search is held.
    bool HoldsOwn(HandleKind kind) const { return FRecorder.HoldsOwn(kind); }

    // Each handle still held and each release of something not taken, as text; empty when clean.
    std::vector<std::string> Faults() const;

    // Work that puts the process back as it was once a life is over (a refused release done for
    // real), run last added first.
    void AfterLife(std::function<void()> step) { FAfterLife.push_back(std::move(step)); }
    void RunAfterLife();

private:
    void Untaken(const char* function, std::uintptr_t key);

    HandleRecorder FRecorder;
    // Private device contexts given back, whose further releases do nothing.
    std::set<std::uintptr_t> FPrivateGivenBack;
    std::vector<std::string> FUntaken;
    std::vector<std::function<void()>> FAfterLife;
};

} // namespace hooks
