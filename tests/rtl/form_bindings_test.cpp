/*
 * Follows event handler names through reading, rebinding and writing a form's text. In design mode
 * a name the root has no method for is kept beside the component and written back; at run time it
 * is an error, or an entry in a list if the caller passes one. Most checks compare the written
 * text with the text that was read, so a binding lost or changed on the way shows up as a
 * difference. The last test does the same for byte order marks and line ends.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "rtl/event_binding.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "rtl/form_text_layout.h"
#include "rtl/form_writer.h"
#include "tests/rtl/form_fixture.h"

namespace {

// A form made in a designer: the panel's handler is the application's, not the fixture root's.
const std::string kDesigned = "object Form1: TFixtureForm\n"
                              "  Left = 0\n"
                              "  Shade = shNone\n"
                              "  Style.Shades = []\n"
                              "  OnPing = Ping\n"
                              "  object Panel1: TFixtureComponent\n"
                              "    Left = 0\n"
                              "    Shade = shNone\n"
                              "    Style.Shades = []\n"
                              "    OnPing = ScenePaint\n"
                              "  end\n"
                              "end\n";

class FormBindings : public ::testing::Test {
protected:
    // The reader makes components by class name, so the fixture's classes must be registered
    // before any text is read.
    void SetUp() override { RegisterFormFixtureClasses(); }
    static std::unique_ptr<TFixtureForm> DesignForm() {
        auto form = std::make_unique<TFixtureForm>(nullptr);
        // Design mode has to be on before the text is read, as it decides what happens to unknown
        // handlers and to an unknown root class.
        form->SetDesigning(true);
        return form;
    }
};

// Returns the message so that tests can compare it whole. Another kind of exception is not caught
// and fails the test.
std::string ReadError(const std::string& text, TComponent* root) {
    try {
        ReadComponentFromText(text, root);
    } catch (const EReadError& e) { return e.what(); }
    return "no error";
}

} // namespace

TEST_F(FormBindings, ADesignedFormKeepsTheNamesOfHandlersItsRootLacksAndWritesThemBack) {
    auto form = DesignForm();
    ReadComponentFromText(kDesigned, form.get());
    auto* panel = static_cast<TFixtureComponent*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    // The event itself stays empty, since there is no method to call; the name is found through
    // BoundHandler.
    EXPECT_FALSE(panel->OnPing.Assigned());
    EXPECT_EQ(BoundHandler(form.get(), panel, "OnPing"), "ScenePaint");
    // The root's own method is bound for real, in design mode too.
    EXPECT_TRUE(form->OnPing.Assigned());
    EXPECT_EQ(BoundHandler(form.get(), form.get(), "OnPing"), "Ping");
    EXPECT_EQ(WriteComponentToText(form.get()), kDesigned);

    // Rebinding by name replaces the name; binding to the root's method drops it; unbinding
    // takes the line away.
    BindEvent(form.get(), panel, "onping", "Other");
    // The binding was made as "onping", so event names are matched without regard to case.
    EXPECT_EQ(BoundHandler(form.get(), panel, "OnPing"), "Other");
    BindEvent(form.get(), panel, "OnPing", "Ping");
    EXPECT_TRUE(panel->OnPing.Assigned());
    // With a real method bound, the kept name must be gone, or there would be two answers for one
    // event.
    EXPECT_TRUE(panel->HandlerNames().empty());
    BindEvent(form.get(), panel, "OnPing", "");
    EXPECT_FALSE(panel->OnPing.Assigned());
    // Four spaces single out the panel's line: the form's own OnPing is indented by two and still
    // stands in the text.
    EXPECT_EQ(WriteComponentToText(form.get()).find("    OnPing"), std::string::npos);
}

// The application's own form class (TSceneForm) is unknown to a design host: a form in design mode
// stands in for it and writes its name back; a class the host knows is still no root of another's.
TEST_F(FormBindings, AFormInDesignModeStandsInForTheApplicationsFormClass) {
    std::string application = kDesigned;
    // The 12 is the length of "TFixtureForm", whose first occurrence is the root's class.
    application.replace(application.find("TFixtureForm"), 12, "TSceneForm");
    auto form = DesignForm();
    ReadComponentFromText(application, form.get());
    EXPECT_EQ(form->StoredClassName(), "TSceneForm");
    EXPECT_EQ(WriteComponentToText(form.get()), application);
    auto own = DesignForm();
    ReadComponentFromText(kDesigned, own.get());
    // A root whose class matches the text has no other name to remember.
    EXPECT_EQ(own->StoredClassName(), "");

    TFixtureForm running(nullptr);
    // "object Form1: " takes 14 characters, so the class name starts at column 15.
    EXPECT_EQ(ReadError(application, &running),
              "Line 1, column 15: class 'TSceneForm' does not match the root's class TFixtureForm");
    std::string known = kDesigned;
    // This class is registered, so even a form in design mode may not stand in for it.
    known.replace(known.find("TFixtureForm"), 12, "TFixtureComponent");
    EXPECT_EQ(ReadError(known, form.get()),
              "Line 1, column 15: class 'TFixtureComponent' does not match the root's class TFixtureForm");
}

TEST_F(FormBindings, BadBindingsAreRefusedByNameAndChangeNothing) {
    auto form = DesignForm();
    ReadComponentFromText(kDesigned, form.get());
    TComponent* panel = form->FindComponent("Panel1");
    // The cases cover an event that does not exist, a property that is no event, a dotted path,
    // two malformed names, and a method of the root with the wrong signature.
    struct Case {
        std::string event, handler, message;
    } cases[] = {
        {"OnPong", "X", "unknown event 'OnPong' of TFixtureComponent"},
        {"Left", "X", "'Left' of TFixtureComponent is not an event"},
        {"Style.OnPing", "X", "unknown event 'Style.OnPing' of TFixtureComponent"},
        {"OnPing", "2x", "expected a method name for 'OnPing' of Panel1 (TFixtureComponent), found number 2"},
        {"OnPing", "A B", "unexpected identifier 'B' after the value"},
        {"OnPing", "Text", "method 'Text' does not fit 'OnPing' (TNotifyEvent)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + " = " + c.handler);
        try {
            BindEvent(form.get(), panel, c.event, c.handler);
            ADD_FAILURE() << "bound";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Compared after every case, so a refused binding that had already dropped "ScenePaint"
        // would be noticed at once.
        EXPECT_EQ(WriteComponentToText(form.get()), kDesigned);
    }
}

TEST_F(FormBindings, AtRunTimeAMissingHandlerIsAnErrorNamingItsPlaceOrListedWhenAsked) {
    TFixtureForm form(nullptr);
    // The panel's OnPing is the tenth line of the text, and "    OnPing = " takes 13 characters,
    // which puts the name at column 14.
    EXPECT_EQ(ReadError(kDesigned, &form),
              "Line 10, column 14: unknown method 'ScenePaint' of TFixtureForm for 'OnPing' of Panel1 "
              "(TFixtureComponent)");
    // The error came while Panel1 was being read, yet no half-read component is left on the form.
    EXPECT_EQ(form.ComponentCount(), 0);

    TFixtureForm host(nullptr);
    std::vector<TUnboundHandler> unbound;
    // With a list passed, the same text is read to its end and the missing handler is noted with
    // its place.
    ReadComponentFromText(kDesigned, &host, &unbound);
    ASSERT_EQ(unbound.size(), 1u);
    EXPECT_EQ(unbound[0].Component, "Panel1");
    EXPECT_EQ(unbound[0].Event, "OnPing");
    EXPECT_EQ(unbound[0].Handler, "ScenePaint");
    EXPECT_EQ(unbound[0].Line, 10);
    EXPECT_TRUE(host.OnPing.Assigned());
    EXPECT_FALSE(static_cast<TFixtureComponent*>(host.FindComponent("Panel1"))->OnPing.Assigned());
}

TEST_F(FormBindings, AFormFileKeepsItsByteOrderMarkAndLineEnds) {
    struct Case {
        std::string mark, end;
    } cases[] = {{"", "\n"}, {"", "\r\n"}, {"\xEF\xBB\xBF", "\r\n"}, {"\xEF\xBB\xBF", "\n"}, {"", "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark.size() + c.end.size());
        std::string file = c.mark;
        // The text is rebuilt with the case's line end in place of each line feed.
        for (const char ch : kDesigned) file += ch == '\n' ? c.end : std::string(1, ch);
        auto form = DesignForm();
        ReadComponentFromText(file, form.get());
        // The layout is taken from the file as read and applied to the newly written text, which
        // must then match it byte for byte.
        EXPECT_EQ(LaidOut(WriteComponentToText(form.get()), FormTextLayout(file)), file);
    }
    // A text without any line end falls back to a line feed.
    EXPECT_EQ(FormTextLayout("object A: TB").LineEnd, "\n");
    // A mark anywhere but at the start is still a fault at its place.
    TFixtureForm form(nullptr);
    // The text before the mark is 14 + 12 = 26 characters long, so its first byte, 0xEF or 239, is
    // at column 27.
    EXPECT_EQ(ReadError("object Form1: TFixtureForm\xEF\xBB\xBF\nend\n", &form),
              "Line 1, column 27: unexpected character #239");
}
