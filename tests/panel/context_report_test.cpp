// The report of what a creation obtained against what was asked, and why anything differs.
#include <gtest/gtest.h>
#include "gl_readback.h"
#include "panel_rig.h"
#include "panel/api/report_message.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::Contains;
using panel_test::PanelModule;
using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;
using Attr = TOpenGLAttribute;
using Why = TOpenGLDifference;

// Whether a format of the device that draws to a window with OpenGL matches, looked at directly.
template <class Match> bool AnyWindowFormat(HDC dc, Match match) {
    PIXELFORMATDESCRIPTOR pfd{};
    // DescribePixelFormat returns the highest format index of the device, whichever format it
    // describes, so this call serves for the count. A failed call returns 0: the loop then does
    // not run and the answer is false.
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
    for (int i = 1; i <= count; ++i) {
        DescribePixelFormat(dc, i, sizeof pfd, &pfd);
        const DWORD usable = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if ((pfd.dwFlags & usable) == usable && match(pfd)) return true;
    }
    return false;
}

} // namespace

// The expected reasons are worked out from the device's own formats by AnyWindowFormat and
// compared with the report's, so they hold with or without accumulation formats. The obtained
// values, 0 and 8, are fixed.
TEST(ContextReport, TheDefaultPanelNamesWhatItDidNotGetAndWhy) {
    PanelRig rig;
    rig.panel->SetContextReportEnabled(true);
    rig.MakeWindow();
    ASSERT_TRUE(rig.errors.empty());
    const HDC dc = rig.panel->DC();
    const TOpenGLContextReport& report = rig.panel->ContextReport();
    EXPECT_EQ(report.Reached, TOpenGLCreationStage::ContextCurrent);
    EXPECT_EQ(report.PixelFormat, GetPixelFormat(dc));
    EXPECT_FALSE(report.FormatByARB);

    const TOpenGLAttributeOutcome& accumulation = report[Attr::Accumulation];
    EXPECT_EQ(accumulation.Asked, 8);
    EXPECT_EQ(accumulation.Obtained, A::PFD(*rig.panel).cAccumBits);
    EXPECT_EQ(accumulation.Obtained, 0);
    // The reasons hold for the device as it is.
    const bool accumulationExists = AnyWindowFormat(dc, [](const auto& f) { return f.cAccumBits >= 8; });
    // A window format with 8 or more accumulation bits would have met the request, so missing it
    // was a trade for other attributes. Without one the device had nothing to offer.
    EXPECT_EQ(accumulation.Reason, accumulationExists ? Why::Traded : Why::NotOffered);
    const TOpenGLAttributeOutcome& alpha = report[Attr::Alpha];
    EXPECT_EQ(alpha.Asked, 1);
    EXPECT_EQ(alpha.Obtained, 8);
    // Alpha was overshot, 8 for 1, so the question is whether something closer existed: a format
    // with 1 to 7 alpha bits, such as 4, makes the reason Traded; with none of those it is
    // NotOffered.
    const bool nearerAlpha = AnyWindowFormat(dc, [](const auto& f) { return f.cAlphaBits >= 1 && f.cAlphaBits < 8; });
    EXPECT_EQ(alpha.Reason, nearerAlpha ? Why::Traded : Why::NotOffered);
    EXPECT_TRUE(Contains(report.Text(),
                         std::string("accumulation 8 -> 0: ") + TOpenGLContextReport::ReasonText(accumulation.Reason)));
    EXPECT_TRUE(
        Contains(report.Text(), std::string("alpha 1 -> 8: ") + TOpenGLContextReport::ReasonText(alpha.Reason)));
    for (const Attr a : {Attr::Color, Attr::DoubleBuffer, Attr::Stereo, Attr::GdiSupport, Attr::PixelType}) {
        SCOPED_TRACE(TOpenGLContextReport::AttributeName(a));
        EXPECT_FALSE(report[a].Differs());
    }

    // The context as the driver says, without any request.
    EXPECT_FALSE(report.ContextByAttribs);
    // glGetString answers for the context current on this thread, which MakeWindow has left to be
    // the panel's.
    EXPECT_EQ(report.Renderer, String::FromAnsi(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    EXPECT_EQ(report.Vendor, String::FromAnsi(reinterpret_cast<const char*>(glGetString(GL_VENDOR))));
    EXPECT_EQ(report.Version, String::FromAnsi(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    EXPECT_EQ(report.Software, Contains(report.Renderer, "llvmpipe"));
    EXPECT_EQ(report.Major, panel_test::GlInteger(GL_MAJOR_VERSION));
    EXPECT_TRUE(
        Contains(report.Summary(), "; " + std::to_string(report.DifferenceCount()) + " differences, 0 fallbacks"));
    EXPECT_EQ(report.Summary().ToUtf8().find('\n'), std::string::npos);
}

// Each case steers the panel down one way of choosing a format, by its settings or a missing
// function, and expects one attribute to differ for the reason that belongs to that way.
TEST(ContextReport, ThePathTakenExplainsItsOwnDifferences) {
    struct Case {
        const char* what;
        bool multiSample, gdi, hideArb;
        Attr attribute;
        int asked, obtained;
        Why reason;
    };
    const Case cases[] = {
        {"no multisampled format", true, false, true, Attr::Samples, 4, 0, Why::MultiSampleOff},
        {"the multisample search's own alpha", true, false, false, Attr::Alpha, 1, 8, Why::MultiSamplePath},
        {"GDI support with the multisampled double buffer", true, true, false, Attr::DoubleBuffer, 0, 1,
         Why::GdiNoSwap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        std::optional<hooks::ExtensionFunctions> ext;
        // A null entry makes the panel's look-up of wglChoosePixelFormatARB find nothing. It must
        // be in place before MakeWindow, and the optional confines it to this case: it ends with
        // the loop's pass, before the rig.
        if (c.hideArb) ext.emplace(PanelModule(), std::map<std::string, PROC>{{"wglChoosePixelFormatARB", nullptr}});
        rig.panel->SetContextReportEnabled(true);
        rig.panel->SetMultiSample(c.multiSample);
        if (c.gdi) A::StoreFlags(*rig.panel, 0x0D); // draw to window, GDI and OpenGL support
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        const TOpenGLAttributeOutcome& outcome = rig.panel->ContextReport()[c.attribute];
        EXPECT_EQ(outcome.Asked, c.asked);
        EXPECT_EQ(outcome.Obtained, c.obtained);
        EXPECT_EQ(outcome.Reason, c.reason);
        EXPECT_TRUE(Contains(rig.panel->ContextReport().Text(), TOpenGLContextReport::ReasonText(c.reason)));
    }
}

TEST(ContextReport, OnErrorSeesHowFarTheCreationWent) {
    struct Case {
        const char* what;
        std::function<void(PanelRig&)> plan;
        TOpenGLCreationStage reached;
        bool formatKnown;
        const char *context, *summary;
    };
    const Case cases[] = {
        {"pixel format refused", [](PanelRig& r) { r.setPixelFormat.FailCall(1, FALSE, ERROR_INVALID_PIXEL_FORMAT); },
         TOpenGLCreationStage::Started, false, "Context: none current", "OpenGL: no context"},
        {"no context", [](PanelRig& r) { r.createContext.FailCall(1, nullptr, ERROR_INVALID_HANDLE); },
         TOpenGLCreationStage::FormatSet, true, "Context: none current", "OpenGL: no context"},
        // wglCreateContext gave a context; only making it current failed.
        {"not made current", [](PanelRig& r) { r.makeCurrent.FailCall(1, FALSE, ERROR_INVALID_HANDLE); },
         TOpenGLCreationStage::ContextCreated, true, "Context made, not current", "OpenGL: context made, not current"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetContextReportEnabled(true);
        c.plan(rig);
        std::vector<TOpenGLCreationStage> seen;
        std::vector<String> texts;
        // The handler copies the stage and the text at the moment of each error, so later changes
        // to the report cannot hide what it said then.
        rig.onError = [&](const String&) {
            seen.push_back(rig.panel->ContextReport().Reached);
            texts.push_back(rig.panel->ContextReport().Text());
        };
        rig.MakeWindow();
        ASSERT_EQ(seen.size(), 2u); // the call's report, then "Open GL Context Create Failed"
        EXPECT_EQ(seen[0], c.reached);
        // What was asked is known even when no format is set, but the obtained value is not. With
        // SetPixelFormat refused it stays Unknown; in the two later failures the format is set and
        // it is a real number.
        EXPECT_EQ(rig.panel->ContextReport()[Attr::Color].Asked, 32);
        EXPECT_EQ(rig.panel->ContextReport()[Attr::Color].Obtained != TOpenGLAttributeOutcome::Unknown, c.formatKnown);
        EXPECT_TRUE(Contains(texts[0], c.context)) << texts[0].ToUtf8();
        EXPECT_EQ(rig.panel->ContextReport().Summary(), c.summary);
    }
}

TEST(ContextReport, NothingAskedForCallsNothingMore) {
    std::vector<std::string> plain;
    {
        PanelRig rig;
        rig.MakeWindow();
        plain = rig.Names();
    }
    PanelRig rig;
    // The panel's extension object exists, with no request and the report off.
    rig.panel->SetContextReportEnabled(false);
    rig.MakeWindow();
    EXPECT_EQ(rig.Names(), plain);
    // Read after the names are compared, since reading a report can itself call
    // DescribePixelFormat. Nothing was collected, so the report is empty: NotStarted, although a
    // context was made.
    EXPECT_EQ(rig.panel->ContextReport().Reached, TOpenGLCreationStage::NotStarted);
}

TEST(ContextReport, TheRegisteredMessageCopiesTheTextForHostsThatDoNotLinkThePanel) {
    const UINT message = RegisterWindowMessageA(OpenGLWrelReportMessageName);
    ASSERT_NE(message, 0u);
    PanelRig rig;
    // Asked before the window exists, as a designer asks through the object's message map: no
    // report yet, and the first creation collects one.
    TMessage early{message, 0, 0, 0};
    // Dispatch goes through the object's message map and needs no window handle. This request is
    // also what makes the coming creation collect a report, as the test does not call
    // SetContextReportEnabled.
    rig.panel->Dispatch(&early);
    EXPECT_EQ(early.Result, 0);
    rig.MakeWindow();
    ASSERT_EQ(rig.panel->ContextReport().Reached, TOpenGLCreationStage::ContextCurrent);
    const std::string text = rig.panel->ContextReport().Text().ToUtf8();
    const HWND window = rig.panel->Handle();
    // With no buffer the message returns the size needed, in UTF-8 bytes and with the terminator,
    // so a host can allocate and ask again.
    EXPECT_EQ(SendMessageA(window, message, 0, 0), static_cast<LRESULT>(text.size() + 1));

    // Cut to fit, always terminated, nothing written past the buffer.
    for (const std::size_t capacity : {text.size() + 1, std::size_t{10}, std::size_t{1}}) {
        SCOPED_TRACE(capacity);
        // One byte more than the message is told of: it must still be 'x' afterwards, which shows
        // that the terminator went inside the capacity.
        std::string buffer(capacity + 1, 'x');
        // The result stays the full size even when the text was cut, so a result above the
        // capacity tells the host that something is missing.
        EXPECT_EQ(SendMessageA(window, message, capacity, reinterpret_cast<LPARAM>(buffer.data())),
                  static_cast<LRESULT>(text.size() + 1));
        // A capacity of 10 takes 9 bytes of text and the terminator; a capacity of 1 takes the
        // terminator alone, which reads as an empty string.
        EXPECT_EQ(std::string(buffer.c_str()), text.substr(0, capacity - 1));
        EXPECT_EQ(buffer[capacity], 'x');
    }
}

// The same report as data: what a host acts on, without reading the text. A MultiSample the search
// could not meet (no format has 16 samples here) is told as switched off.
TEST(ContextReport, TheDataMessageGivesTheFactsAHostActsOn) {
    const UINT message = RegisterWindowMessageA(OpenGLWrelReportDataMessageName);
    ASSERT_NE(message, 0u);
    struct Case {
        const char* what;
        bool multiSample;
        bool switchedOff;
    };
    const Case cases[] = {{"the default panel", false, false}, {"16 samples asked", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetMultiSample(c.multiSample);
        // Set in both cases; with MultiSample off the 16 samples are not asked for, so the first
        // case must not be told as switched off.
        rig.panel->SetMultiSampleSettings(16);
        TOpenGLWrelReportData data{};
        TMessage early{message, sizeof data, reinterpret_cast<LPARAM>(&data), 0};
        rig.panel->Dispatch(&early);
        EXPECT_EQ(early.Result, 0);
        rig.MakeWindow();
        const HWND window = rig.panel->Handle();
        // wParam is the size of the caller's structure. One byte short is refused with 0 and
        // nothing is copied, so a host with a smaller structure is not written past its end.
        EXPECT_EQ(SendMessageA(window, message, sizeof data - 1, reinterpret_cast<LPARAM>(&data)), 0);
        EXPECT_EQ(data.Reached, TOpenGLCreationStage::NotStarted) << "untouched";
        ASSERT_EQ(SendMessageA(window, message, sizeof data, reinterpret_cast<LPARAM>(&data)), 1);
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_EQ(data.Reached, TOpenGLCreationStage::ContextCurrent);
        EXPECT_EQ(data.Software, report.Software);
        EXPECT_TRUE(data.Software) << "llvmpipe";
        EXPECT_EQ(data.MultiSampleSwitchedOff, c.switchedOff);
        EXPECT_EQ(std::string(data.Renderer), report.Renderer.ToUtf8());
        EXPECT_EQ(std::string(data.Summary), report.Summary().ToUtf8());
        for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(data.Attributes[i].Asked, report.Attributes[i].Asked);
            EXPECT_EQ(data.Attributes[i].Obtained, report.Attributes[i].Obtained);
            EXPECT_EQ(data.Attributes[i].Reason, report.Attributes[i].Reason);
        }
    }
}

// Each context flag by its own name, asked and obtained (GL_CONTEXT_FLAGS bits), and no other's.
TEST(ContextReport, TheTextNamesEachContextFlag) {
    struct Case {
        const char* name;
        int bit;
        bool TOpenGLContextRequest::*asked;
    };
    const Case cases[] = {
        {"forward-compatible", 1, &TOpenGLContextRequest::ForwardCompatible},
        {"debug", 2, &TOpenGLContextRequest::Debug},
        {"robust", 4, &TOpenGLContextRequest::Robust},
        {"no-error", 8, &TOpenGLContextRequest::NoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report is filled by hand, without a panel or a driver, so the wording of a flag can
        // be tested whether or not the driver here would give it.
        TOpenGLContextReport report;
        report.Reached = TOpenGLCreationStage::ContextCurrent;
        report.ContextRequested = true;
        report.ContextAsked = {4, 5, TOpenGLProfile::Core};
        report.ContextAsked.*c.asked = true;
        report.ContextByAttribs = true;
        report.Major = 4;
        report.Minor = 5;
        report.ProfileMask = 1;
        report.ContextFlags = c.bit;
        const std::string flag = c.name;
        // For debug this looks for "Context 4.5 core debug by wglCreateContextAttribsARB (asked
        // 4.5 core debug)". The words directly after the flag leave no room for a second flag's
        // name in either place.
        EXPECT_TRUE(Contains(report.Text(), "Context 4.5 core " + flag +
                                                " by wglCreateContextAttribsARB (asked 4.5 core " + flag + ")\n"))
            << report.Text().ToUtf8();
        EXPECT_EQ(report.Summary().ToUtf8().rfind("OpenGL 4.5 core " + flag + ",", 0), 0u) << report.Summary().ToUtf8();
    }
}

// A creation with a request costs no walk over the device's formats: the reasons are worked out
// when the report is first read, once.
TEST(ContextReport, TheReasonsAreWorkedOutWhenTheReportIsFirstRead) {
    PanelRig rig;
    rig.panel->SetContextRequest({4, 5, TOpenGLProfile::Core});
    rig.MakeWindow();
    ASSERT_TRUE(rig.errors.empty());
    // The one description of the chosen format, as without a request.
    EXPECT_EQ(rig.describePixelFormat.CallCount(), 1u);
    const TOpenGLContextReport& report = rig.panel->ContextReport();
    const std::size_t walked = rig.describePixelFormat.CallCount();
    // The first read walks the formats to find the reasons, so the count goes beyond the
    // creation's single call.
    EXPECT_GT(walked, 2u);
    ASSERT_TRUE(report[Attr::Accumulation].Differs());
    EXPECT_NE(report[Attr::Accumulation].Reason, Why::None);
    EXPECT_NE(report[Attr::Alpha].Reason, Why::None);
    rig.panel->ContextReport();
    EXPECT_EQ(rig.describePixelFormat.CallCount(), walked) << "read again, walked again";
}

// After the teardown the report is the last creation's, and nothing walks the gone window's device
// context for its reasons.
TEST(ContextReport, AReportReadAfterTheWindowIsGoneWalksNoFormats) {
    PanelRig rig;
    rig.panel->SetContextReportEnabled(true);
    rig.MakeWindow();
    ASSERT_TRUE(rig.errors.empty());
    rig.DropWindow();
    const std::size_t described = rig.describePixelFormat.CallCount();
    const TOpenGLContextReport& report = rig.panel->ContextReport();
    EXPECT_EQ(rig.describePixelFormat.CallCount(), described);
    EXPECT_EQ(report.Reached, TOpenGLCreationStage::ContextCurrent);
    ASSERT_TRUE(report[Attr::Accumulation].Differs());
    // The difference was recorded at creation, but its reason was not yet worked out. A host that
    // wants reasons has to read the report while the window exists.
    EXPECT_EQ(report[Attr::Accumulation].Reason, Why::None);
    EXPECT_TRUE(rig.errors.empty());
}

// Once read, the report follows each later creation, also after the last request is gone; a
// creation nothing collects leaves it empty rather than an earlier creation's.
TEST(ContextReport, OnceReadTheReportFollowsEveryCreation) {
    PanelRig rig;
    TOpenGLWrelPanel partner(nullptr);
    rig.panel->SetSharedWith(&partner);
    rig.MakeWindow();
    ASSERT_EQ(rig.panel->ContextReport()[Attr::Depth].Asked, 32);
    rig.panel->SetSharedWith(nullptr);
    rig.panel->SetcDepthBits(16);
    // By now no request is left and the depth asked has changed. The report read above keeps the
    // collecting on, and 16 instead of 32 shows that it describes this creation and not the first.
    rig.panel->RecreateContext();
    EXPECT_EQ(rig.panel->ContextReport().Reached, TOpenGLCreationStage::ContextCurrent);
    EXPECT_EQ(rig.panel->ContextReport()[Attr::Depth].Asked, 16);

    // Switching the report off outweighs the earlier reads: the next creation collects nothing,
    // and the report goes back to NotStarted.
    rig.panel->SetContextReportEnabled(false);
    rig.panel->RecreateContext();
    EXPECT_EQ(rig.panel->ContextReport().Reached, TOpenGLCreationStage::NotStarted);
    EXPECT_TRUE(rig.errors.empty());
}
