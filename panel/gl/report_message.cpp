// The answer to the report message (panel/api/report_message.h).
#include "panel/api/report_message.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/debug_output.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/report_collection.h"

bool TOpenGLWrelPanel::IsContextReportMessage(UINT message) {
    // Registered messages lie above 0xC000: the panel's usual traffic never reaches the system call.
    if (message < 0xC000) return false;
    static const UINT registered = RegisterWindowMessageA(OpenGLWrelReportMessageName);
    return registered != 0 && message == registered;
}

void TOpenGLWrelPanel::WMContextReport(TMessage& Message) {
    Message.Result = 0;
    // Sent across the window procedure: nothing may escape.
    try {
        TReportStep& report = FFeatures->Get<TReportStep>();
        report.Enabled = true;
        // A design host's diagnostics count the driver's messages too.
        FFeatures->Get<TDebugOutputStep>().ForDiagnostics = true;
        if (report.Collected().Reached == TOpenGLCreationStage::NotStarted) return;
        const std::string text = report.Read().Text().ToUtf8();
        auto* buffer = reinterpret_cast<char*>(Message.LParam);
        const std::size_t capacity = Message.WParam;
        if (buffer && capacity > 0) {
            const std::size_t copied = std::min(text.size(), capacity - 1);
            std::memcpy(buffer, text.data(), copied);
            buffer[copied] = '\0';
        }
        Message.Result = static_cast<LRESULT>(text.size() + 1);
    } catch (...) { Message.Result = 0; }
}
