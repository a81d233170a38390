#include <gtest/gtest.h>
#include <vector>
#include "panel_access.h"
#include "system_text.h"

namespace {

using P = TOpenGLWrelPanel;
using A = TOpenGLWrelPanelAccess;
using panel_test::SystemText;

struct TErrorSink {
    std::vector<String> messages;
    void OnError(const String& s) { messages.push_back(s); }
};

} // namespace

TEST(ErrorReport, PrefixIsFollowedDirectlyByTheSystemTextOrTheCode) {
    P panel(nullptr);
    TErrorSink sink;
    panel.SetOnError(TGetStrProc::Bind<&TErrorSink::OnError>(&sink));
    struct Case {
        DWORD code;
        String text;
    };
    const Case cases[] = {
        {ERROR_ACCESS_DENIED, SystemText(ERROR_ACCESS_DENIED)},
        // Its text holds an insert, which must stay as it is and read no arguments.
        {ERROR_BAD_EXE_FORMAT, SystemText(ERROR_BAD_EXE_FORMAT)},
        // The customer bit marks a code no system has a text for: the report names the code
        // rather than repeat the text of the report before it.
        {0x20001234, String("system error 536875572 (0x20001234)\r\n")},
        {ERROR_INVALID_PIXEL_FORMAT, SystemText(ERROR_INVALID_PIXEL_FORMAT)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.IsEmpty());
        sink.messages.clear();
        SetLastError(c.code);
        A::ReportSystemError(panel, "SetPixelFormat:");
        EXPECT_EQ(sink.messages, std::vector<String>{String("SetPixelFormat:") + c.text}) << c.code;
    }
    EXPECT_NE(SystemText(ERROR_BAD_EXE_FORMAT).ToUtf8().find("%1"), std::string::npos);
}
