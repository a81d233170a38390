/*
 * Checks that forms survive being written and read, and that hand-written text is applied as a
 * form loader should apply it. Some tests compare a form with its copy after a trip through text,
 * and others read fixed texts or single settings and inspect the result. The fixture registers the
 * classes and clears the shared list of loaded names before each test, because creation by class
 * name and the check of the Loaded order depend on them.
 */
#include <gtest/gtest.h>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "rtl/form_writer.h"
#include "tests/rtl/form_fixture.h"

namespace {

class FormStreaming : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFormFixtureClasses();
        // The list is static, so names from an earlier test would otherwise appear in the next
        // one.
        TFixtureComponent::LoadedNames.clear();
    }

    // With a null owner the returned pointer is the sole holder of the root and frees it. The cast
    // requires that the text names TFixtureForm, or a class derived from it, as its root.
    static std::unique_ptr<TFixtureForm> ReadBack(const std::string& text) {
        return std::unique_ptr<TFixtureForm>(static_cast<TFixtureForm*>(CreateComponentFromText(text, nullptr)));
    }
};

// Searches the components that `owner` owns, not its visual children, so a nested component is
// found directly from the root. The cast relies on the tests using fixture components throughout,
// and a name that is not found gives null.
TFixtureComponent* Child(TComponent* owner, const char* name) {
    return static_cast<TFixtureComponent*>(owner->FindComponent(name));
}

} // namespace

TEST_F(FormStreaming, RoundTripKeepsEveryKindAndTheObjectTree) {
    TFixtureForm original(nullptr);
    FillSampleForm(&original);
    const std::string text = WriteComponentToText(&original);
    auto form = ReadBack(text);

    EXPECT_EQ(form->Name(), String("Form1"));
    EXPECT_EQ(form->Left(), -7);
    EXPECT_EQ(form->Count(), 200);
    EXPECT_EQ(form->Bits(), 0);
    EXPECT_EQ(form->Shade(), shDark);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Options(), original.Options());
    // Comparing the bits asks for the very same single, which a decimal text with too few digits
    // would not give back.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(form->Scale()), std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(form->Ratio(), 1.0 / 3.0);
    EXPECT_EQ(form->Caption(), original.Caption());
    EXPECT_EQ(form->Style()->Name(), String("Arial"));

    TFixtureComponent* panel = Child(form.get(), "Panel1");
    TFixtureComponent* button = Child(form.get(), "Button1");
    ASSERT_TRUE(panel && button);
    // Finding both by name proves ownership only. The parents are checked separately because
    // nesting is stored apart from it.
    EXPECT_EQ(panel->GetParentComponent(), form.get());
    EXPECT_EQ(button->GetParentComponent(), panel);
    EXPECT_EQ(panel->Bits(), ' ');
    EXPECT_EQ(panel->Caption(), String(std::u16string(70, u'x')));
    EXPECT_EQ(panel->Style()->Shades(), TFixtureShades() << shLight << shDark);
    EXPECT_EQ(form->Buddy(), button);
    EXPECT_EQ(button->Buddy(), panel);

    // Handlers are bound to the new root.
    ASSERT_TRUE(panel->OnPing.Assigned());
    // The original form is still alive here, so a handler wrongly bound to it would run without a
    // crash but leave LastPinged of the new form null.
    panel->OnPing(panel);
    EXPECT_EQ(form->LastPinged, panel);
    EXPECT_EQ(form->OnPing.ToMethod().Data, static_cast<void*>(form.get()));

    // Writing the copy again must give the same text, which also covers written properties that
    // have no check of their own above.
    EXPECT_EQ(WriteComponentToText(form.get()), text);
}

TEST_F(FormStreaming, ValuesAtTheEdgesOfTheirTypesReadBackExactly) {
    struct Case {
        const char* what;
        std::function<void(TFixtureComponent&)> set;
        std::function<bool(const TFixtureComponent&, const TFixtureComponent&)> same;
    };
    // Bits are compared because == would accept 0.0 for -0.0.
    auto sameScale = [](const TFixtureComponent& a, const TFixtureComponent& b) {
        return std::bit_cast<std::uint32_t>(a.Scale()) == std::bit_cast<std::uint32_t>(b.Scale());
    };
    auto sameRatio = [](const TFixtureComponent& a, const TFixtureComponent& b) {
        return std::bit_cast<std::uint64_t>(a.Ratio()) == std::bit_cast<std::uint64_t>(b.Ratio());
    };
    auto sameCaption = [](const TFixtureComponent& a, const TFixtureComponent& b) {
        return a.Caption() == b.Caption();
    };
    auto sameLeft = [](const TFixtureComponent& a, const TFixtureComponent& b) { return a.Left() == b.Left(); };
    std::u16string quotes;
    // Every third character, starting with the first, is the control character 7F and the others
    // are quotes: 34 and 66 of them, so both kinds of escaping alternate over the whole length.
    for (int i = 0; i < 100; ++i) quotes += (i % 3 ? u'\'' : u'\x7F');
    // INT32_MIN is the harder integer limit, as its magnitude 2147483648 does not fit in a
    // positive int. The sum 0.1 + 0.2 is 0.30000000000000004, which needs its seventeenth digit.
    // The mixed caption passes a length of 8 because it starts with a zero unit, where a length
    // found by searching for the terminator would be 0, and the emoji takes two units.
    const Case cases[] = {
        {"smallest subnormal single", [](auto& c) { c.SetScale(1e-45f); }, sameScale},
        {"largest single", [](auto& c) { c.SetScale(-FLT_MAX); }, sameScale},
        {"single needing nine digits", [](auto& c) { c.SetScale(16777215.0f / 3); }, sameScale},
        {"smallest normal double", [](auto& c) { c.SetRatio(DBL_MIN); }, sameRatio},
        {"largest double", [](auto& c) { c.SetRatio(DBL_MAX); }, sameRatio},
        {"double needing seventeen digits", [](auto& c) { c.SetRatio(0.1 + 0.2); }, sameRatio},
        {"integer limits", [](auto& c) { c.SetLeft(INT32_MIN); }, sameLeft},
        {"control, non-ASCII and surrogate units",
         [](auto& c) { c.SetCaption(String(std::u16string(u"\0a\tb\u00FF\U0001F600'", 8))); }, sameCaption},
        {"long run of quotes and escapes across line breaks", [&](auto& c) { c.SetCaption(quotes); }, sameCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFixtureForm original(nullptr);
        original.SetName("Form1");
        c.set(original);
        const std::string text = WriteComponentToText(&original);
        // The temporary form from ReadBack lives until the end of this full expression, so the
        // reference passed to `same` stays valid during the comparison.
        EXPECT_TRUE(c.same(original, *ReadBack(text))) << text;
    }
}

TEST_F(FormStreaming, EveryEightBitCharacterReadsBack) {
    TFixtureForm original(nullptr);
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        original.SetBits(static_cast<unsigned char>(code));
        // A new copy starts with Bits at 8, so a value lost on the way shows up for every code
        // except 8 itself.
        TFixtureForm copy(nullptr);
        ReadComponentFromText(WriteComponentToText(&original), &copy);
        ASSERT_EQ(copy.Bits(), code);
    }
}

// Hand-written text: names without regard to case, strings joined with '+', values applied through the
// setters (foSolo clears the other options) while the components are loading.
TEST_F(FormStreaming, ReadingAppliesSettersWhileLoadingThenCallsLoadedChildrenFirst) {
    TFixtureForm form(nullptr);
    // The caption mixes both ways of joining: 'b'#65 is one string without a plus sign, and the
    // plus signs join the rest, one of them across a line break. Codes 65 and 66 are A and B,
    // which gives abAB.
    ReadComponentFromText("object Form1: tfixtureform\n"
                          "  options = [foAlpha, foSolo]\n"
                          "  Caption = 'a' +\n"
                          "    'b'#65 + #66\n"
                          "  object Panel1: TFixtureComponent\n"
                          "    Options = [foBeta, foIota]\n"
                          "    object Inner: TFixtureComponent\n"
                          "    end\n"
                          "  end\n"
                          "  object Panel2: TFixtureComponent\n"
                          "  end\n"
                          "end\n",
                          &form);
    EXPECT_EQ(form.Name(), String("Form1"));
    EXPECT_EQ(form.Options(), TFixtureOptions() << foSolo);
    // The flag is recorded inside SetOptions, so it shows the state at the moment of the call and
    // not after the read.
    EXPECT_TRUE(form.OptionsSetWhileLoading);
    EXPECT_EQ(form.Caption(), String("abAB"));
    TFixtureComponent* panel = Child(&form, "Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Options(), TFixtureOptions() << foBeta << foIota);
    EXPECT_TRUE(panel->OptionsSetWhileLoading);
    // Inner is looked up in the form although it is written inside Panel1: the root owns it, and
    // the panel is its parent.
    EXPECT_EQ(Child(&form, "Inner")->GetParentComponent(), panel);

    // Components are told in the order the text creates them, so Panel1 comes before the Inner it
    // contains. The root comes last, after everything below it.
    EXPECT_EQ(TFixtureComponent::LoadedNames, (std::vector<String>{"Panel1", "Inner", "Panel2", "Form1"}));
    // The casts give both pointers one type, without which the element type of the braced list
    // could not be deduced.
    for (TComponent* c : {static_cast<TComponent*>(&form), static_cast<TComponent*>(panel)}) {
        EXPECT_FALSE(c->ComponentState().Contains(csLoading));
        EXPECT_FALSE(c->ComponentState().Contains(csReading));
    }
}

// Later does not exist yet when the form's Buddy is read, so the reader has to keep the name and
// resolve it after the objects are created.
TEST_F(FormStreaming, ReferencesMayPointForwardAndToTheRoot) {
    TFixtureForm form(nullptr);
    ReadComponentFromText("object Form1: TFixtureForm\n"
                          "  Buddy = Later\n"
                          "  object Later: TFixtureComponent\n"
                          "    Buddy = Form1\n"
                          "  end\n"
                          "end\n",
                          &form);
    TFixtureComponent* later = Child(&form, "Later");
    EXPECT_EQ(form.Buddy(), later);
    // The root is not among the components it owns, so its name has to be matched separately from
    // theirs.
    EXPECT_EQ(later->Buddy(), &form);
}

// One setting as a design host applies it: through the setter, with the form's own syntax, and
// with a reference resolved in the root.
TEST_F(FormStreaming, OneSettingGoesThroughTheSetterOrNamesItsFault) {
    TFixtureForm form(nullptr);
    form.SetName("Form1");
    auto* item = new TFixtureComponent(&form);
    item->SetName("Item");
    item->SetOptions(TFixtureOptions() << foAlpha);
    // The root is passed along with the target because the names of components are looked up in
    // it, as the Buddy setting below needs.
    ReadPropertyFromText("Options=[foBeta, foSolo]", item, &form);
    EXPECT_EQ(item->Options().Bits(), (TFixtureOptions() << foSolo).Bits());
    // The dotted name leads through the Style getter to the sub-object, and the value goes to that
    // object's SetSize.
    ReadPropertyFromText("Style.Size = 7", item, &form);
    EXPECT_EQ(item->Style()->Size(), 7);
    ReadPropertyFromText("Buddy=Form1", item, &form);
    EXPECT_EQ(item->Buddy(), &form);

    // Each message is the required start of the error text. The one for Count stops before the
    // setter's own words.
    struct Case {
        const char* setting;
        const char* message;
    } cases[] = {
        {"Left=1 2", "Line 1, column 8: unexpected number 2 after the value"},
        {"=1", "Line 1, column 1: expected a property name, found '='"},
        {"Buddy=Nobody", "Line 1, column 7: unknown component 'Nobody' for 'Buddy' of TFixtureComponent"},
        {"Count=13", "Line 1, column 7: cannot set 'Count' of TFixtureComponent: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        try {
            ReadPropertyFromText(c.setting, item, &form);
            // Reached when the setting was accepted. It records a failure without ending the loop,
            // so the remaining settings are still tried.
            ADD_FAILURE() << "applied";
        } catch (const EReadError& e) { EXPECT_EQ(e.Message().ToUtf8().rfind(c.message, 0), 0u) << e.Message(); }
    }
    // "Left=1 2" holds a valid value before the surplus number. Left staying 0 shows that the
    // whole setting is checked before the setter runs.
    EXPECT_EQ(item->Left(), 0);
    // A name that cannot be resolved leaves the earlier reference in place and does not clear it.
    EXPECT_EQ(item->Buddy(), &form);
}
