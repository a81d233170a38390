#include "vcl/dispatch_frame.h"

namespace {
thread_local TDispatchFrame* g_innermost = nullptr;
} // namespace

TDispatchFrame::TDispatchFrame(const TControl* control) : FControl(control), FOuter(g_innermost) { g_innermost = this; }

TDispatchFrame::~TDispatchFrame() { g_innermost = FOuter; }

bool TDispatchFrame::Destroyed(const TControl* control) {
    // The innermost frame decides: a new control may reuse the address of one destroyed further out.
    for (const TDispatchFrame* f = g_innermost; f; f = f->FOuter)
        if (f->FControl == control) return f->FDestroyed;
    return false;
}

void TDispatchFrame::ControlDestroyed(const TControl* control) {
    for (TDispatchFrame* f = g_innermost; f; f = f->FOuter)
        if (f->FControl == control) f->FDestroyed = true;
}
