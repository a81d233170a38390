// The driven panels of one thread, driven together: one tick paints every panel that is due and
// the group pays one wait for the vertical blank. Ticks are messages to a hidden window of the
// thread, so the system's modal loops (moving and sizing, menus, dialogs, scroll bars) dispatch
// them as the application's loop does; a target rate is paced by a waitable timer whose waiting
// thread posts the tick. Used only on the thread that owns the panels' windows.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>
#include <windows.h>
#include "panel/api/frame_driver.h"

class TOpenGLWrelPanel;

// One panel's place in its group, owned by the panel's driver step.
struct TDrivenPanel {
    explicit TDrivenPanel(TOpenGLWrelPanel& panel) : Panel(panel) {}
    TOpenGLWrelPanel& Panel;
    TFrameDriver Driver;
    // The counter reading at which its next frame at a target rate is due (a beat of the group's).
    std::int64_t Next = 0;
    // It could not be seen at the last tick; a paint of its window wakes it.
    bool Idle = false;
    // The group's own redraw of it is under way.
    bool Redrawing = false;
    // The stack frame of a paint under way (see TFrameGroup::PaintUnderway); null after the paint.
    const void* PaintMark = nullptr;
    // The swap interval it had before the group made it present without waiting.
    std::optional<int> KeptInterval;
};

class TFrameGroup {
public:
    // The calling thread's group, made on first use; null after a failure reported to `joining`.
    static TFrameGroup* OfThread(TOpenGLWrelPanel& joining);
    TFrameGroup(const TFrameGroup&) = delete;
    TFrameGroup& operator=(const TFrameGroup&) = delete;

    // Due at once.
    void Join(TDrivenPanel& member);
    // Gives back the swap interval the group took when `restore` (the context still exists); the
    // last member to leave ends the group.
    void Leave(TDrivenPanel& member, bool restore);
    // Arms the next tick for what is due: a moment from now, at the earliest target time, or not at all.
    void Schedule();
    // How the last tick with two or more due panels shared the wait.
    TFrameWait Wait() const { return FWait; }

private:
    TFrameGroup() = default;
    ~TFrameGroup();
    bool Open(TOpenGLWrelPanel& joining);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI Pace(void* group);
    // When the next tick is to be armed for if `painting` counter ticks of paints come first: a
    // moment after them, less the timer's lateness, for a continuous member; its beat for one at a
    // target rate; max() when none is due.
    std::int64_t Wanted(std::int64_t now, std::int64_t painting) const;
    // The gap a continuous frame leaves after the last one, in counter ticks: a millisecond.
    std::int64_t Moment() const { return FFrequency / 1000; }
    void Arm(std::int64_t at, std::int64_t now);
    void Tick();
    bool Due(TDrivenPanel& member, std::int64_t now);
    void ShareWait(const std::vector<std::size_t>& due);
    void SetInterval(TDrivenPanel& member, bool wait);
    // Drops the members that left; with none left, deletes the group. Whether it did.
    bool EndIfEmpty();

    std::vector<TDrivenPanel*> FMembers;
    std::vector<std::size_t> FDue;
    int FTickDepth = 0;
    std::int64_t FFrequency = 1;
    // The counter reading the beats of every target rate count from.
    std::int64_t FAnchor = 0;
    // How many times the window's thread armed the next tick; the pacer's ticks carry it.
    std::atomic<WPARAM> FArmed{0};
    // The counter reading the armed tick is due at.
    std::int64_t FArmedAt = 0;
    // How long the last tick's paints took: the next tick is armed as if its paints took as long.
    std::int64_t FPainting = 0;
    // How late the timer's ticks have come, smoothed.
    std::int64_t FLate = 0;
    TFrameWait FWait = TFrameWait::Own;
    // The hidden window, the pacing timer (null: SetTimer paces), the pacer's stop event and thread.
    HWND FWindow = nullptr;
    HANDLE FTimer = nullptr;
    HANDLE FStop = nullptr;
    HANDLE FPacer = nullptr;
    // The hidden window's own procedure, which the group's passes on to.
    WNDPROC FOriginal = nullptr;
    // dwmapi, for the compositor's one flush per frame; null where it is missing.
    HMODULE FDwm = nullptr;
    HRESULT(WINAPI* FCompositionEnabled)(BOOL*) = nullptr;
    HRESULT(WINAPI* FFlush)() = nullptr;
};
