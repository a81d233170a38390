// The frame driver: a panel asks for its own frames (continuously or at a target rate) through its
// thread's frame group, or, when its rendering is handed to a worker, the worker waits for each
// frame in WaitForFrame. On demand, the default, it does nothing at any point.
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/frame_group.h"
#include "panel/gl/frame_pacing.h"
#include "panel/gl/frame_visibility.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "rtl/exceptions.h"

namespace {

// How often a worker looks again at a panel nobody can see.
constexpr DWORD kUnseenRecheckMs = 50;

class TFrameDriverStep : public TFeatureStep {
public:
    explicit TFrameDriverStep(TOpenGLWrelPanel& panel) : Member(panel), FPanel(panel) {}
    ~TFrameDriverStep() override {
        Leave(false);
        if (FWorkerTimer) CloseHandle(FWorkerTimer);
        if (FWorkerWake) CloseHandle(FWorkerWake);
    }

    // The window's thread's place in its group; its Driver is that thread's copy.
    TDrivenPanel Member;
    TFrameGroup* Group = nullptr;

    bool Driven() const { return Member.Driver.Mode != TFrameMode::OnDemand; }

    void Set(const TFrameDriver& driver) {
        {
            const std::lock_guard<std::mutex> lock(FShared);
            FWorkerDriver = driver;
            if (FWorkerWake) SetEvent(FWorkerWake);
        }
        Member.Driver = driver;
        if (!FPanel.HandleAllocated()) return;
        if (Driven()) Join();
        else Leave(true);
    }

    void BeforeInit() override {
        if (Driven()) Join();
    }
    // The group's swap interval goes with the context.
    void Teardown() override { Leave(false); }

    void BeforePaint(TPaintCycle&) override {
        if (!Group) return;
        Member.PaintMark = __builtin_frame_address(0);
        // The system paints what became visible again: frames resume at once.
        if (Member.Idle) {
            Member.Idle = false;
            Group->Schedule();
        }
    }
    void AfterPaint(const TPaintCycle&) override { Member.PaintMark = nullptr; }

    // On the worker that holds the panel's context.
    bool WaitOnWorker(HWND window, HDC dc) {
        if (!MakeWorkerHandles()) return false;
        for (;;) {
            TFrameDriver driver;
            {
                const std::lock_guard<std::mutex> lock(FShared);
                driver = FWorkerDriver;
            }
            if (driver.Mode == TFrameMode::OnDemand) return false;
            if (driver.Mode == TFrameMode::TargetRate && !WaitForWorkerTime(driver)) continue;
            if (WindowVisibility(window, dc) == TFrameState::Driven) return true;
            // Unseen: look again in a while, or at once when the driver changes; a frame at a
            // target rate then starts the schedule again.
            FWorkerNext = 0;
            WaitForSingleObject(FWorkerWake, kUnseenRecheckMs);
        }
    }

private:
    // Also with a group already: another driver starts its schedule again.
    void Join() {
        if (FPanel.ComponentState().Contains(csDesigning)) return;
        if (!Group) Group = TFrameGroup::OfThread(FPanel);
        if (Group) Group->Join(Member);
    }
    void Leave(bool restore) {
        if (!Group) return;
        TFrameGroup* group = Group;
        Group = nullptr;
        Member.PaintMark = nullptr;
        group->Leave(Member, restore && TPanelInternals::RC(FPanel));
    }

    bool MakeWorkerHandles() {
        const std::lock_guard<std::mutex> lock(FShared);
        if (!FWorkerWake) FWorkerWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!FWorkerWake) {
            TPanelInternals::ReportSystemError(FPanel, "CreateEventW:");
            return false;
        }
        if (!FWorkerTimer) {
            FWorkerTimer = CreatePacingTimer();
            if (!FWorkerTimer) {
                TPanelInternals::ReportSystemError(FPanel, "CreateWaitableTimerW:");
                return false;
            }
        }
        return true;
    }

    // Sleeps until the worker's next frame is due; false when the driver changed meanwhile.
    bool WaitForWorkerTime(const TFrameDriver& driver) {
        const std::int64_t frequency = std::max<std::int64_t>(1, TPanelInternals::PerfFrequency(FPanel));
        const std::int64_t period = FramePeriod(driver, frequency);
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        if (FWorkerNext == 0 || FWorkerPeriod != period) FWorkerNext = now.QuadPart;
        FWorkerPeriod = period;
        const std::int64_t ticks = FWorkerNext - now.QuadPart;
        if (ticks > period / 8) {
            ArmPacingTimer(FWorkerTimer, ticks, frequency);
            const HANDLE handles[2] = {FWorkerTimer, FWorkerWake};
            if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return false;
        }
        FWorkerNext += period;
        if (FWorkerNext <= now.QuadPart) FWorkerNext = now.QuadPart + period;
        return true;
    }

    TOpenGLWrelPanel& FPanel;
    // The driver as the worker reads it, and the event that tells it of a change.
    std::mutex FShared;
    TFrameDriver FWorkerDriver;
    HANDLE FWorkerWake = nullptr;
    // The worker's own pace.
    HANDLE FWorkerTimer = nullptr;
    std::int64_t FWorkerNext = 0, FWorkerPeriod = 0;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeFrameDriverStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TFrameDriverStep>(panel);
}

void TOpenGLWrelPanel::SetFrameDriver(const TFrameDriver& driver) {
    const auto mode = static_cast<std::int32_t>(driver.Mode);
    if (mode < static_cast<std::int32_t>(TFrameMode::OnDemand) || mode > static_cast<std::int32_t>(TFrameMode::TargetRate))
        throw Exception("SetFrameDriver: " + std::to_string(mode) + " is no frame mode");
    if (driver.Mode == TFrameMode::TargetRate && !(driver.Rate > 0 && driver.Rate <= MaxFrameRate))
        throw Exception("SetFrameDriver: a target rate of " + std::to_string(driver.Rate) +
                        " frames per second is outside above 0 to " + std::to_string(static_cast<int>(MaxFrameRate)));
    RequireWindowThread("SetFrameDriver");
    FFeatures->Get<TFrameDriverStep>().Set(driver);
}

const TFrameDriver& TOpenGLWrelPanel::FrameDriver() const { return FFeatures->Get<TFrameDriverStep>().Member.Driver; }

TFrameState TOpenGLWrelPanel::FrameState() {
    if (!FFeatures->Get<TFrameDriverStep>().Driven()) return TFrameState::OnDemand;
    if (!HandleAllocated() || ComponentState().Contains(csDesigning)) return TFrameState::NoWindow;
    // A worker draws without the group (WaitForFrame).
    if (!FFeatures->Get<TFrameDriverStep>().Group && !FFeatures->ContextAway()) return TFrameState::Failed;
    return WindowVisibility(Handle(), FDC);
}

TFrameWait TOpenGLWrelPanel::FrameWait() const {
    const TFrameGroup* group = FFeatures->Get<TFrameDriverStep>().Group;
    return group ? group->Wait() : TFrameWait::Own;
}

bool TOpenGLWrelPanel::WaitForFrame() {
    if (!HandleAllocated()) throw Exception("WaitForFrame: the panel has no window");
    if (OnWindowThread())
        throw Exception("WaitForFrame: called on the window's thread, whose frames the driver asks for itself");
    return FFeatures->Get<TFrameDriverStep>().WaitOnWorker(Handle(), FDC);
}
