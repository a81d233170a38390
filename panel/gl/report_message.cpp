// The answer to the report message (panel/api/report_message.h).
#include "panel/api/report_message.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/debug_output.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/report_collection.h"

namespace {

// Each registered once, on the first registered message the panel sees.
UINT TextMessage() {
    static const UINT registered = RegisterWindowMessageA(OpenGLWrelReportMessageName);
    return registered;
}
UINT DataMessage() {
    static const UINT registered = RegisterWindowMessageA(OpenGLWrelReportDataMessageName);
    return registered;
}

// `text` into `buffer` of `capacity` bytes, cut to fit and always terminated.
void CopyCut(const std::string& text, char* buffer, std::size_t capacity) {
    const std::size_t copied = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
}

template <std::size_t N> void CopyCut(const String& text, char (&buffer)[N]) { CopyCut(text.ToUtf8(), buffer, N); }

} // namespace

bool TOpenGLWrelPanel::IsContextReportMessage(UINT message) {
    // Registered messages lie above 0xC000: the panel's usual traffic never reaches the system call.
    if (message < 0xC000) return false;
    return (TextMessage() != 0 && message == TextMessage()) || (DataMessage() != 0 && message == DataMessage());
}

void TOpenGLWrelPanel::WMContextReport(TMessage& Message) {
    Message.Result = 0;
    // Sent across the window procedure: nothing may escape.
    try {
        TReportStep& step = FFeatures->Get<TReportStep>();
        step.Enabled = true;
        // A design host's diagnostics count the driver's messages too.
        FFeatures->Get<TDebugOutputStep>().ForDiagnostics = true;
        if (step.Collected().Reached == TOpenGLCreationStage::NotStarted) return;
        const TOpenGLContextReport& report = step.Read();
        if (Message.Msg == DataMessage()) {
            auto* data = reinterpret_cast<TOpenGLWrelReportData*>(Message.LParam);
            if (!data || Message.WParam != sizeof *data) return;
            data->Reached = report.Reached;
            data->Software = report.Software;
            data->MultiSampleSwitchedOff =
                report[TOpenGLAttribute::Samples].Reason == TOpenGLDifference::MultiSampleOff;
            std::copy(report.Attributes.begin(), report.Attributes.end(), data->Attributes);
            CopyCut(report.Renderer, data->Renderer);
            CopyCut(report.Summary(), data->Summary);
            Message.Result = 1;
            return;
        }
        const std::string text = report.Text().ToUtf8();
        auto* buffer = reinterpret_cast<char*>(Message.LParam);
        if (buffer && Message.WParam > 0) CopyCut(text, buffer, Message.WParam);
        Message.Result = static_cast<LRESULT>(text.size() + 1);
    } catch (...) { Message.Result = 0; }
}
