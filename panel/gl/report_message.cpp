// The answer to the report message (panel/gl/report_message.h).
#include "panel/gl/report_message.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "panel/gl/extensions.h"
#include "panel/Topenglwrelpanel.h"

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
        TPanelExtensions& x = Extensions();
        x.ReportEnabled = true;
        // A design host's diagnostics count the driver's messages too.
        x.Debug.ForDiagnostics = true;
        if (x.Report.Reached == TOpenGLCreationStage::NotStarted) return;
        const std::string text = x.Report.Text().ToUtf8();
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
