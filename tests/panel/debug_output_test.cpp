// The driver's debug messages: through the panel's callback, filtered, to OnError without one,
// counted in the report, and no exception across the driver.
#include <gtest/gtest.h>
#include <future>
#include <string>
#include <thread>
#include <vector>
#include "gl_readback.h"
#include "panel_rig.h"
#include "rtl/exceptions.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::Contains;
using panel_test::PanelModule;
using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;
using S = TOpenGLDebugSeverity;

TOpenGLContextRequest DebugCore45() { return {4, 5, TOpenGLProfile::Core, true}; }

// A panel with a 4.5 core debug context, current, and the messages its callback received.
struct DebugRig {
    PanelRig rig;
    std::vector<TOpenGLDebugMessage> received;
    PFNGLDEBUGMESSAGEINSERTPROC insert = nullptr;

    explicit DebugRig(bool callback = true, S minimum = S::Notification) {
        rig.panel->SetContextRequest(DebugCore45());
        if (callback)
            rig.panel->SetDebugMessageCallback([this](const TOpenGLDebugMessage& m) { received.push_back(m); },
                                               minimum);
        rig.MakeWindow();
        insert = reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(rig.panel->GetProcAddress("glDebugMessageInsert"));
    }
    // A deliberate error of the API: no such capability.
    static void MakeError() { glEnable(0xDEAD); }
    void Insert(GLuint id, GLenum severity, const char* text) {
        insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, id, severity, -1, text);
    }
};

} // namespace

TEST(DebugOutput, ADeliberateErrorArrivesThroughTheCallbackInsideTheCall) {
    DebugRig d;
    ASSERT_TRUE(d.rig.errors.empty()) << d.rig.errors[0];
    ASSERT_NE(d.insert, nullptr);
    ASSERT_TRUE(d.received.empty()) << d.received[0].Line();

    DebugRig::MakeError();
    // Synchronous: the message is there when the call returns.
    ASSERT_EQ(d.received.size(), 1u);
    const TOpenGLDebugMessage error = d.received[0];
    EXPECT_EQ(error.Source, static_cast<unsigned>(GL_DEBUG_SOURCE_API));
    EXPECT_EQ(error.Type, static_cast<unsigned>(GL_DEBUG_TYPE_ERROR));
    EXPECT_EQ(error.Severity, S::High);
    EXPECT_FALSE(error.Text.IsEmpty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "the error itself stays the host's";
    // The driver numbers its messages: the same error has the same id.
    DebugRig::MakeError();
    ASSERT_EQ(d.received.size(), 2u);
    EXPECT_EQ(d.received[1].Id, error.Id);
    glGetError();

    // The id and the severity as they were given.
    d.Insert(4711, GL_DEBUG_SEVERITY_MEDIUM, "from the host");
    ASSERT_EQ(d.received.size(), 3u);
    EXPECT_EQ(d.received[2].Id, 4711u);
    EXPECT_EQ(d.received[2].Severity, S::Medium);
    EXPECT_EQ(d.received[2].Source, static_cast<unsigned>(GL_DEBUG_SOURCE_APPLICATION));
    EXPECT_EQ(d.received[2].Line(), "medium other from the application, id 4711: from the host");

    // The report counts them and shows the last ones.
    const TOpenGLDebugOutputReport& report = d.rig.panel->ContextReport().DebugOutput;
    EXPECT_TRUE(report.Listening);
    EXPECT_EQ(report.Count(S::High), 2);
    EXPECT_EQ(report.Count(S::Medium), 1);
    EXPECT_EQ(report.Total(), 3);
    const String text = d.rig.panel->ContextReport().Text();
    EXPECT_TRUE(Contains(text, "Debug output: 3 messages (2 high, 1 medium, 0 low, 0 notifications)\n")) << text;
    EXPECT_TRUE(Contains(text, "  debug: medium other from the application, id 4711: from the host\n")) << text;
    EXPECT_TRUE(d.rig.errors.empty()) << "with a callback nothing goes to OnError";
}

TEST(DebugOutput, TheDriverSendsOnlyWhatTheFilterLetsThrough) {
    struct Case {
        S minimum;
        std::vector<unsigned> ids; // of the four inserted below, lowest severity first
    };
    const Case cases[] = {{S::Notification, {1, 2, 3, 4}}, {S::Low, {2, 3, 4}}, {S::Medium, {3, 4}}, {S::High, {4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TOpenGLDebugMessage::SeverityName(c.minimum));
        DebugRig d(true, c.minimum);
        d.Insert(1, GL_DEBUG_SEVERITY_NOTIFICATION, "notification");
        d.Insert(2, GL_DEBUG_SEVERITY_LOW, "low");
        d.Insert(3, GL_DEBUG_SEVERITY_MEDIUM, "medium");
        d.Insert(4, GL_DEBUG_SEVERITY_HIGH, "high");
        std::vector<unsigned> ids;
        for (const auto& m : d.received) ids.push_back(m.Id);
        EXPECT_EQ(ids, c.ids);
        // Filtered at the driver: nothing below the filter was counted either.
        EXPECT_EQ(d.rig.panel->ContextReport().DebugOutput.Total(), static_cast<int>(c.ids.size()));
    }
    // Changed while the context lives, it takes effect at once.
    DebugRig d(true, S::High);
    d.rig.panel->SetDebugMessageCallback([&](const TOpenGLDebugMessage& m) { d.received.push_back(m); }, S::Low);
    d.Insert(2, GL_DEBUG_SEVERITY_LOW, "low");
    ASSERT_EQ(d.received.size(), 1u);
    EXPECT_EQ(d.received[0].Id, 2u);
}

TEST(DebugOutput, WithoutACallbackHighSeverityGoesToOnErrorWithItsPrefix) {
    DebugRig d(false);
    ASSERT_TRUE(d.rig.errors.empty()) << d.rig.errors[0];
    d.Insert(7, GL_DEBUG_SEVERITY_MEDIUM, "medium: counted, not an error");
    EXPECT_TRUE(d.rig.errors.empty());
    DebugRig::MakeError();
    glGetError();
    ASSERT_EQ(d.rig.errors.size(), 1u);
    const std::string error = d.rig.errors[0].ToUtf8();
    EXPECT_EQ(error.rfind("GL debug: high error from the API, id ", 0), 0u) << error;
    d.Insert(8, GL_DEBUG_SEVERITY_HIGH, "high from the host");
    ASSERT_EQ(d.rig.errors.size(), 2u);
    EXPECT_EQ(d.rig.errors[1], "GL debug: high other from the application, id 8: high from the host");
    EXPECT_EQ(d.rig.panel->ContextReport().DebugOutput.Total(), 3);
}

// The driver's frames cannot unwind: what the callback or OnError raises comes out of the paint.
TEST(DebugOutput, AnExceptionOfTheCallbackComesOutOfThePaintNotTheDriver) {
    for (const bool callback : {true, false}) {
        SCOPED_TRACE(callback ? "the callback raises" : "OnError raises");
        DebugRig d(false);
        if (callback)
            d.rig.panel->SetDebugMessageCallback([](const TOpenGLDebugMessage& m) { throw Exception(m.Text); });
        else d.rig.onError = [](const String& message) { throw Exception(message); };
        int errorsSeen = 0;
        d.rig.onPaint = [&] {
            DebugRig::MakeError();
            // The paint's own code goes on after the call.
            errorsSeen += glGetError() == GL_INVALID_ENUM;
            DebugRig::MakeError();
            glGetError();
        };
        EXPECT_THROW(A::Paint(*d.rig.panel), Exception);
        EXPECT_EQ(errorsSeen, 1);
        // Raised once: the next paint is clean.
        d.rig.onPaint = nullptr;
        EXPECT_NO_THROW(A::Paint(*d.rig.panel));
    }
}

TEST(DebugOutput, WithoutDebugAskedThePanelDoesNotListen) {
    PanelRig rig;
    rig.panel->SetContextRequest({4, 5, TOpenGLProfile::Core});
    rig.panel->SetDebugMessageCallback([](const TOpenGLDebugMessage&) { ADD_FAILURE() << "no message expected"; });
    hooks::ExtensionFunctions ext(PanelModule(), {});
    rig.MakeWindow();
    for (const auto& [name] : ext.Lookups().Calls())
        EXPECT_EQ(std::string(name).find("glDebug"), std::string::npos) << name;
    glEnable(0xDEAD);
    glGetError();
    EXPECT_FALSE(rig.panel->ContextReport().DebugOutput.Listening);
    EXPECT_FALSE(Contains(rig.panel->ContextReport().Text(), "Debug output"));
}

// The panel's own font lists are built before the host has the context: what the driver says of
// them (Wine's wglUseFontBitmapsA makes an empty glyph an error) is not the host's; OnInit's is.
TEST(DebugOutput, TheHostsMessagesBeginWithOnInit) {
    PanelRig rig;
    rig.panel->SetContextRequest({4, 5, TOpenGLProfile::Compatibility, true});
    rig.panel->SetFont2D_Enabled(true);
    rig.panel->SetFont3D_Enabled(true);
    bool listeningInInit = false;
    rig.onInit = [&] {
        listeningInInit = rig.panel->ContextReport().DebugOutput.Listening;
        DebugRig::MakeError();
        glGetError();
    };
    rig.MakeWindow();
    EXPECT_TRUE(listeningInInit);
    ASSERT_EQ(rig.errors.size(), 1u) << rig.errors[0];
    EXPECT_EQ(rig.errors[0].ToUtf8().rfind("GL debug: high error from the API, id ", 0), 0u) << rig.errors[0];
    EXPECT_EQ(rig.panel->ContextReport().DebugOutput.Total(), 1);
}

// While a worker holds the context through the hand-over, a new filter waits: the window's thread
// does not try to take the context (the system would refuse it as busy), and once it has the
// context back the driver sends only what the filter lets through.
TEST(DebugOutput, ANewFilterWaitsWhileAWorkerHoldsTheContext) {
    DebugRig d;
    ASSERT_TRUE(d.rig.panel->ReleaseCurrent());
    std::promise<void> holding, goOn;
    std::thread worker([&] {
        d.rig.panel->MakeCurrent();
        holding.set_value();
        goOn.get_future().wait();
        d.rig.panel->ReleaseCurrent();
    });
    holding.get_future().wait();
    d.rig.log.Clear();
    d.rig.panel->SetDebugMessageCallback([&](const TOpenGLDebugMessage& m) { d.received.push_back(m); }, S::High);
    const std::vector<std::string> whileHeld = d.rig.Names();
    goOn.set_value();
    worker.join();
    EXPECT_EQ(whileHeld, std::vector<std::string>{});
    EXPECT_TRUE(d.rig.errors.empty()) << d.rig.errors[0];

    ASSERT_TRUE(d.rig.panel->MakeCurrent());
    d.received.clear();
    d.Insert(2, GL_DEBUG_SEVERITY_LOW, "low");
    d.Insert(4, GL_DEBUG_SEVERITY_HIGH, "high");
    ASSERT_EQ(d.received.size(), 1u);
    EXPECT_EQ(d.received[0].Id, 4u);
}
