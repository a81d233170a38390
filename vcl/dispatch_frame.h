// Which controls are handling a window message right now, so that the framework stops touching a
// control that one of its event handlers destroyed meanwhile.
#pragma once

class TControl;

class TDispatchFrame {
public:
    explicit TDispatchFrame(const TControl* control);
    ~TDispatchFrame();
    TDispatchFrame(const TDispatchFrame&) = delete;
    TDispatchFrame& operator=(const TDispatchFrame&) = delete;

    // Whether the control of the innermost frame for it was destroyed; false outside any frame.
    static bool Destroyed(const TControl* control);
    // Marks the control's frames; its destructor calls this.
    static void ControlDestroyed(const TControl* control);

private:
    const TControl* FControl;
    bool FDestroyed = false;
    TDispatchFrame* FOuter;
};
