/*
 * Checks the text form of a component: WriteComponentToText is given fixture objects built in
 * memory, and its whole output is compared with the expected lines. The tests cover a full nested
 * form, values that are left out, values that are refused with EWriteError, and values compared
 * with a new instance of the class. For that last group two classes extend the fixture component,
 * described by static type, property and class tables that the writer works from. Where the class
 * can be created, the text is also read into a second object, which has to end up with the same
 * values.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "rtl/form_writer.h"
#include "tests/rtl/form_fixture.h"

// The whole text is compared, so property order, indentation and the final newline are fixed too.
// A quote is doubled, and characters such as CR, LF and U+00E9 become #13, #10 and #233 outside
// the quotes. Buddy is written as a bare name at any depth: the form names Button1, which sits
// inside Panel1 and is written later.
TEST(FormWriter, WritesEveryKindOfStoredValueAndNestedObjects) {
    TFixtureForm form(nullptr);
    FillSampleForm(&form);
    EXPECT_EQ(WriteComponentToText(&form),
              "object Form1: TFixtureForm\n"
              "  Left = -7\n"
              "  Count = 200\n"
              "  Bits = #0\n"
              "  Shade = shDark\n"
              "  Visible = False\n"
              "  Options = [foAlpha, foKappa]\n"
              "  Scale = 0.1\n"
              "  Ratio = 0.3333333333333333\n"
              "  Caption = 'It''s'#13#10'two lines '#233\n"
              "  Style.Name = 'Arial'\n"
              "  Style.Shades = []\n"
              "  Buddy = Button1\n"
              "  OnPing = Ping\n"
              "  object Panel1: TFixtureComponent\n"
              "    Left = 0\n"
              "    Bits = ' '\n"
              "    Shade = shNone\n"
              "    Caption = 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +\n"
              "      'xxxxxxx'\n"
              "    Style.Shades = [shLight, shDark]\n"
              "    OnPing = Ping\n"
              "    object Button1: TFixtureComponent\n"
              "      Left = 0\n"
              "      Shade = shNone\n"
              "      Options = [foSolo]\n"
              "      Style.Shades = []\n"
              "      Buddy = Panel1\n"
              "    end\n"
              "  end\n"
              "end\n");
}

// Left, Shade and the sub-object's Shades have no declared default, so even their zero is written;
// everything else here is at its default, empty or unassigned.
TEST(FormWriter, LeavesOutDefaultsEmptyValuesAndReadOnlyProperties) {
    TFixtureForm form(nullptr);
    form.SetName("Form1");
    EXPECT_EQ(WriteComponentToText(&form), "object Form1: TFixtureForm\n"
                                           "  Left = 0\n"
                                           "  Shade = shNone\n"
                                           "  Style.Shades = []\n"
                                           "end\n");
}

// A handler needs both the right object and a published method. The first case has a published
// method on another object, the second has the right object with an unpublished function, and both
// give the same message.
TEST(FormWriter, RefusesValuesTheFormCannotName) {
    struct Case {
        const char* what;
        std::function<void(TFixtureForm& form, TFixtureForm& other)> spoil;
        const char* message;
    };
    // In the set case 0x11 is 1 + 16, so it holds elements 0 and 4; the message names 4, the one
    // outside the enumeration.
    const Case cases[] = {
        {"handler bound to another object",
         [](TFixtureForm& form, TFixtureForm& other) { form.OnPing = TNotifyEvent::Bind<&TFixtureForm::Ping>(&other); },
         "cannot write OnPing: its handler is not a published method of TFixtureForm"},
        {"handler that is not published",
         [](TFixtureForm& form, TFixtureForm&) { form.OnPing = TNotifyEvent(&form, [](void*, TObject*) {}); },
         "cannot write OnPing: its handler is not a published method of TFixtureForm"},
        {"reference outside the form", [](TFixtureForm& form, TFixtureForm& other) { form.SetBuddy(&other); },
         "cannot write Buddy: the component it refers to is not named within TFixtureForm"},
        {"set bit beyond the enumeration",
         [](TFixtureForm& form, TFixtureForm&) { form.Style()->SetShades(TFixtureShades::FromBits(0x11)); },
         "cannot write Style.Shades: set element 4 is not in TFixtureShade"},
        {"non-finite float", [](TFixtureForm& form, TFixtureForm&) { form.SetRatio(INFINITY); },
         "cannot write Ratio: the value is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFixtureForm form(nullptr), other(nullptr);
        form.SetName("Form1");
        // The other form has a name as well, so the Buddy case fails because the component lies
        // outside the form being written, not because it is nameless.
        other.SetName("Other");
        c.spoil(form, other);
        // Caught by hand because the exact message matters; a write that returns normally is
        // reported by ADD_FAILURE.
        try {
            WriteComponentToText(&form);
            ADD_FAILURE() << "no EWriteError";
        } catch (const EWriteError& e) { EXPECT_EQ(e.Message().ToUtf8(), c.message); }
    }
}

namespace {

// Floats without a declared default that a newly constructed instance holds off 0, directly and in
// a sub-object, and a string it holds non-empty.
class TTunedTone : public TPersistent {
    RTL_CLASS(TTunedTone)
public:
    double Weight() const { return FWeight; }
    void SetWeight(double weight) { FWeight = weight; }

private:
    double FWeight = 2;
};

class TTunedComponent : public TFixtureComponent {
    RTL_CLASS(TTunedComponent)
public:
    using TFixtureComponent::TFixtureComponent;
    float Gain() const { return FGain; }
    void SetGain(float gain) { FGain = gain; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& title) { FTitle = title; }
    TTunedTone* Tone() const { return FTone.get(); }

private:
    float FGain = 0.5f;
    String FTitle = "untitled";
    // Each component owns its own tone from construction on, so a new instance already holds a
    // weight of 2 for the writer to compare with.
    std::unique_ptr<TTunedTone> FTone = std::make_unique<TTunedTone>();
};

// The same, but no instance of it can be constructed by its class reference.
class TUncreatableTuned : public TTunedComponent {
    RTL_CLASS(TUncreatableTuned)
public:
    using TTunedComponent::TTunedComponent;
};

const TTypeInfo ToneType = MakeClassType("TTunedTone", &TTunedTone::StaticClass);
const TPropInfo ToneProps[] = {FloatProp<&TTunedTone::Weight, &TTunedTone::SetWeight>("Weight", &TypeInfo_Double)};
const TPropInfo TunedProps[] = {
    FloatProp<&TTunedComponent::Gain, &TTunedComponent::SetGain>("Gain", &TypeInfo_Single),
    StrProp<&TTunedComponent::Title, &TTunedComponent::SetTitle>("Title"),
    ClassProp<&TTunedComponent::Tone>("Tone", &ToneType),
};

} // namespace

// There is no creator function here, yet a weight of 0 is still written: the value to compare with
// comes from the tone inside a new TTunedComponent, not from a tone created alone.
const TClassInfo TTunedTone::StaticClass = {"TTunedTone", &TPersistent::StaticClass, nullptr, ToneProps,
                                            std::size(ToneProps)};
const TClassInfo TTunedComponent::StaticClass = {"TTunedComponent", &TFixtureComponent::StaticClass,
                                                 &CreateInstance<TTunedComponent>, TunedProps, std::size(TunedProps)};
// The null creator is what sets this class apart; it lists no properties of its own and names
// TTunedComponent as its parent.
const TClassInfo TUncreatableTuned::StaticClass = {"TUncreatableTuned", &TTunedComponent::StaticClass, nullptr};

// A float or a string without a declared default is written when it is not 0 (empty) or when a new
// instance of the class would not hold 0 (empty) there, so that it reads back as it was.
TEST(FormWriter, WritesAValueThatDiffersFromANewInstance) {
    struct Case {
        const char* what;
        bool creatable;
        float gain;
        const char* title;
        double weight;
        const char* values; // the lines after the fixture's own
    };
    const Case cases[] = {
        {"as constructed", true, 0.5f, "untitled", 2, "  Gain = 0.5\n  Title = 'untitled'\n  Tone.Weight = 2\n"},
        {"zero and empty", true, 0, "", 0, "  Gain = 0\n  Title = ''\n  Tone.Weight = 0\n"},
        {"other values", true, -0.25f, "x", 1e-3, "  Gain = -0.25\n  Title = 'x'\n  Tone.Weight = 0.001\n"},
        {"zero and empty, without a new instance to compare with", false, 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Direct construction works for both classes; only creation through the class information
        // is missing for the second.
        std::unique_ptr<TTunedComponent> tuned(c.creatable ? new TTunedComponent(nullptr)
                                                           : new TUncreatableTuned(nullptr));
        tuned->SetName("Tuned1");
        tuned->SetGain(c.gain);
        tuned->SetTitle(c.title);
        tuned->Tone()->SetWeight(c.weight);
        // Counted once the component under test exists, so an instance that the writer makes for
        // comparison and does not free would show as a higher count.
        const int live = TFixtureComponent::LiveCount;
        const std::string text = WriteComponentToText(tuned.get());
        EXPECT_EQ(TFixtureComponent::LiveCount, live);
        EXPECT_EQ(text, std::string("object Tuned1: ") + tuned->ClassName() +
                            "\n  Left = 0\n  Shade = shNone\n  Style.Shades = []\n" + c.values + "end\n");
        // The last case cannot read back: its text leaves out all three values, so a new object
        // would keep 0.5, "untitled" and 2.
        if (!c.creatable) continue;
        // Starts with the constructor's values, so the zero and empty case passes only if those
        // lines were written and read.
        TTunedComponent read(nullptr);
        ReadComponentFromText(text, &read);
        // Exact equality is intended, even for 1e-3, which binary cannot hold exactly: the text
        // 0.001 has to give back the same double.
        EXPECT_EQ(read.Gain(), c.gain);
        EXPECT_EQ(read.Title().ToUtf8(), c.title);
        EXPECT_EQ(read.Tone()->Weight(), c.weight);
    }
}

// The type decides the spelling: the same kind of number becomes a character, a name or plain
// digits.
TEST(FormWriter, NamesAnOrdinalAsTheFormWritesIt) {
    EXPECT_EQ(OrdinalValueText(TypeInfo_Char8, 0), "#0");
    EXPECT_EQ(OrdinalValueText(TypeInfo_Char8, 'A'), "'A'");
    EXPECT_EQ(OrdinalValueText(TypeInfo_Boolean, 1), "True");
    EXPECT_EQ(OrdinalValueText(TypeInfo_Integer, -12), "-12");
    // A Boolean has no name for 5, so the call throws instead of falling back to digits.
    EXPECT_THROW(OrdinalValueText(TypeInfo_Boolean, 5), EWriteError);
}
