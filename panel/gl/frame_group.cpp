#include "panel/gl/frame_group.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "panel/gl/frame_pacing.h"
#include "panel/gl/frame_visibility.h"
#include "vcl/forms.h"

namespace {

constexpr UINT kTickMessage = WM_APP + 1;
// The hidden window's one-shot timer, the pace where no waitable timer could be made.
constexpr UINT_PTR kRateTimer = 1;

thread_local TFrameGroup* tGroup = nullptr;

std::int64_t Now() {
    LARGE_INTEGER reading{};
    QueryPerformanceCounter(&reading);
    return reading.QuadPart;
}

// Whether a paint of the member is on the stack below the caller: a tick that runs inside it (a
// modal loop OnPaint opened) lies deeper than the paint's mark, as the stack grows down. A mark
// above the caller is a paint that ended by an exception before AfterPaint, and is forgotten.
bool PaintUnderway(TDrivenPanel& member) {
    if (!member.PaintMark) return false;
    if (__builtin_frame_address(0) < member.PaintMark) return true;
    member.PaintMark = nullptr;
    return false;
}

template <class Function> Function Lookup(HMODULE module, const char* name) {
    // Through void(*)(), which converts to every function pointer without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

TFrameGroup* TFrameGroup::OfThread(TOpenGLWrelPanel& joining) {
    if (tGroup) return tGroup;
    auto* group = new TFrameGroup;
    if (!group->Open(joining)) {
        delete group;
        return nullptr;
    }
    return tGroup = group;
}

bool TFrameGroup::Open(TOpenGLWrelPanel& joining) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    FFrequency = std::max<std::int64_t>(1, frequency.QuadPart);
    FAnchor = Now();
    // A message-only window of a class the system has: nothing to register or unregister.
    FWindow = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!FWindow) {
        TPanelInternals::ReportSystemError(joining, "CreateWindowExW:");
        return false;
    }
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFrameGroup::Procedure)));
    FTimer = CreatePacingTimer();
    if (FTimer) FStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (FStop) FPacer = CreateThread(nullptr, 0, &TFrameGroup::Pace, this, 0, nullptr);
    if (!FPacer) {
        // SetTimer paces instead, to the millisecond.
        if (FStop) CloseHandle(FStop);
        if (FTimer) CloseHandle(FTimer);
        FStop = FTimer = nullptr;
    }
    FDwm = LoadLibraryW(L"dwmapi.dll");
    if (FDwm) {
        FCompositionEnabled = Lookup<decltype(FCompositionEnabled)>(FDwm, "DwmIsCompositionEnabled");
        FFlush = Lookup<decltype(FFlush)>(FDwm, "DwmFlush");
    }
    return true;
}

TFrameGroup::~TFrameGroup() {
    if (tGroup == this) tGroup = nullptr;
    if (FPacer) {
        SetEvent(FStop);
        WaitForSingleObject(FPacer, INFINITE);
        CloseHandle(FPacer);
    }
    if (FStop) CloseHandle(FStop);
    if (FTimer) CloseHandle(FTimer);
    if (FWindow) DestroyWindow(FWindow);
    if (FDwm) FreeLibrary(FDwm);
}

DWORD WINAPI TFrameGroup::Pace(void* parameter) {
    const TFrameGroup& group = *static_cast<const TFrameGroup*>(parameter);
    const HANDLE handles[2] = {group.FStop, group.FTimer};
    // One tick per time the window's thread armed the timer.
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        PostMessageW(group.FWindow, kTickMessage, group.FArmed.load(), 0);
    return 0;
}

LRESULT CALLBACK TFrameGroup::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* group = reinterpret_cast<TFrameGroup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kTickMessage || (message == WM_TIMER && wParam == kRateTimer)) {
        if (message == WM_TIMER) KillTimer(window, wParam);
        // A tick the window's thread armed again since is left for the later one: the queue
        // then runs empty between frames.
        else if (wParam != group->FArmed) return 0;
        // Nothing may escape into the system's frames.
        try {
            group->Tick();
        } catch (...) { Application->HandleException(nullptr); }
        return 0;
    }
    return CallWindowProcW(group->FOriginal, window, message, wParam, lParam);
}

void TFrameGroup::Join(TDrivenPanel& member) {
    if (std::find(FMembers.begin(), FMembers.end(), &member) == FMembers.end()) FMembers.push_back(&member);
    member.Idle = false;
    member.Redrawing = false;
    member.Next = Now();
    Schedule();
}

void TFrameGroup::Leave(TDrivenPanel& member, bool restore) {
    if (restore && member.KeptInterval) SetInterval(member, true);
    member.KeptInterval.reset();
    std::replace(FMembers.begin(), FMembers.end(), &member, static_cast<TDrivenPanel*>(nullptr));
    // A tick under way still walks the list; it ends the group when it is over.
    if (FTickDepth == 0) EndIfEmpty();
}

bool TFrameGroup::EndIfEmpty() {
    FMembers.erase(std::remove(FMembers.begin(), FMembers.end(), nullptr), FMembers.end());
    if (!FMembers.empty()) return false;
    delete this;
    return true;
}

void TFrameGroup::Schedule() {
    const std::int64_t now = Now();
    Arm(Wanted(now, 0), now);
}

std::int64_t TFrameGroup::Wanted(std::int64_t now, std::int64_t painting) const {
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    for (const TDrivenPanel* member : FMembers) {
        if (!member || member->Idle) continue;
        // A continuous frame comes a moment after the last one: a tick that is always in the
        // queue would keep the application's loop from ever finding it empty (no idle handler,
        // no ProcessMessages that returns) and, as posted messages come first, starve input.
        earliest = std::min(earliest, member->Driver.Mode == TFrameMode::Continuous ? now + painting + Moment() - FLate
                                                                                    : member->Next);
    }
    return earliest;
}

void TFrameGroup::Arm(std::int64_t at, std::int64_t now) {
    if (at == std::numeric_limits<std::int64_t>::max()) return;
    ++FArmed;
    FArmedAt = at;
    const std::int64_t ticks = std::max<std::int64_t>(0, at - now);
    if (FTimer && ArmPacingTimer(FTimer, ticks, FFrequency)) return;
    // A thread timer waits 49.7 days at the most: a longer period is armed again when that ends.
    const double ms = std::ceil(static_cast<double>(ticks) * 1000.0 / static_cast<double>(FFrequency));
    SetTimer(FWindow, kRateTimer, static_cast<UINT>(std::clamp<double>(ms, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM)),
             nullptr);
}

bool TFrameGroup::Due(TDrivenPanel& member, std::int64_t now) {
    if (member.Idle || member.Redrawing || PaintUnderway(member)) return false;
    TOpenGLWrelPanel& panel = member.Panel;
    // A worker draws it (WaitForFrame).
    if (TPanelInternals::Features(panel).ContextAway()) return false;
    // A timer may wake a little early; the schedule, not the wake, keeps the rate.
    if (member.Driver.Mode == TFrameMode::TargetRate && now < member.Next - FramePeriod(member.Driver, FFrequency) / 8)
        return false;
    if (WindowVisibility(TPanelInternals::Window(panel), TPanelInternals::DC(panel)) != TFrameState::Driven) {
        member.Idle = true;
        return false;
    }
    return true;
}

void TFrameGroup::Tick() {
    ++FTickDepth;
    const std::int64_t now = Now();
    // How late the system's timer brings a tick (it may round the time up to its resolution), so
    // that a continuous frame is armed for when it is wanted; a stall is no guide.
    const std::int64_t late = std::clamp<std::int64_t>(now - FArmedAt, 0, Moment());
    FLate += (late - FLate) / 8;
    // A tick inside a modal loop that a frame's OnPaint opened keeps its own list.
    std::vector<std::size_t> nested;
    std::vector<std::size_t>& due = FTickDepth == 1 ? FDue : nested;
    due.clear();
    for (std::size_t i = 0; i < FMembers.size(); ++i)
        if (FMembers[i] && Due(*FMembers[i], now)) due.push_back(i);
    ShareWait(due);
    for (const std::size_t i : due) {
        TDrivenPanel& member = *FMembers[i];
        if (member.Driver.Mode != TFrameMode::TargetRate) continue;
        // The beat after the one this frame belongs to (it may come a little early, or late by
        // most of a period), on the group's grid for this rate: panels of one rate draw in the
        // same tick, and a late frame neither shifts the schedule nor loses a beat.
        const std::int64_t period = FramePeriod(member.Driver, FFrequency);
        const std::int64_t beat = (now - FAnchor + period / 8) / period;
        member.Next = FAnchor + (beat + 1) * period;
    }
    // Armed once, before the paints, so that a modal loop an OnPaint opens still gets ticks: at
    // the next beat, or a moment after paints as long as the last tick's.
    Arm(Wanted(now, FPainting), now);
    int presented = 0;
    for (const std::size_t i : due) {
        // Another panel's OnPaint may have freed it, or this one's.
        if (!FMembers[i]) continue;
        FMembers[i]->Redrawing = true;
        RedrawWindow(TPanelInternals::Window(FMembers[i]->Panel), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (!FMembers[i]) continue;
        FMembers[i]->Redrawing = false;
        ++presented;
    }
    if (FWait == TFrameWait::Compositor && presented >= 2 && FFlush) FFlush();
    const std::int64_t end = Now();
    // Paints that held a modal loop are no guide to the next ones.
    if (!due.empty()) FPainting = std::min(end - now, FFrequency / 10);
    if (--FTickDepth == 0 && EndIfEmpty()) return;
    // Armed again only where that tick would not come about a moment after these paints (they
    // took much longer or shorter than the last ones, or the member it was for has gone).
    const std::int64_t wanted = Wanted(end, 0);
    if (wanted != std::numeric_limits<std::int64_t>::max() && std::abs(FArmedAt - wanted) > Moment() / 2)
        Arm(wanted, end);
}

void TFrameGroup::ShareWait(const std::vector<std::size_t>& due) {
    if (due.size() < 2) {
        // One panel alone waits as its own swap interval says.
        for (const std::size_t i : due) SetInterval(*FMembers[i], true);
        return;
    }
    BOOL composed = FALSE;
    const bool compositor = FCompositionEnabled && FFlush && SUCCEEDED(FCompositionEnabled(&composed)) && composed;
    FWait = compositor ? TFrameWait::Compositor : TFrameWait::SwapInterval;
    for (std::size_t k = 0; k < due.size(); ++k) SetInterval(*FMembers[due[k]], !compositor && k + 1 == due.size());
}

void TFrameGroup::SetInterval(TDrivenPanel& member, bool wait) {
    // Waiting is the panel's own interval, kept while the group has it present at once.
    if (wait != member.KeptInterval.has_value()) return;
    TOpenGLWrelPanel& panel = member.Panel;
    if (!TPanelInternals::RC(panel) || !panel.MakeCurrent()) return;
    TContextFunctions& wgl = TPanelInternals::Features(panel).Functions;
    const auto set = wgl.SwapInterval();
    if (!set) return;
    if (wait) {
        if (!set(*member.KeptInterval)) TPanelInternals::ReportSystemError(panel, "wglSwapIntervalEXT:");
        member.KeptInterval.reset();
        return;
    }
    const auto get = wgl.GetSwapInterval();
    const int kept = get ? get() : 1;
    if (!set(0)) {
        TPanelInternals::ReportSystemError(panel, "wglSwapIntervalEXT:");
        return;
    }
    member.KeptInterval = kept;
}
