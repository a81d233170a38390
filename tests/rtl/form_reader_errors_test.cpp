/*
 * Feeds malformed form texts to the reader and checks that each ends in an EReadError giving the
 * place and the fault. One test reads a table of texts into a root it already holds; the other
 * lets the reader create the root by class name. Both compare the fixture's live instance count
 * before and after, so a component left over from a half-finished read shows up. A form class with
 * a deliberately narrow set property adds the one fault the shared fixture cannot produce.
 */
#include <gtest/gtest.h>
#include <string>
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "tests/rtl/form_fixture.h"

namespace {

// A set type narrower than its enumeration: foSolo (element 10) has no bit in it.
const char* const NarrowNames[] = {"foAlpha", "foBeta",  "foGamma", "foDelta", "foEpsilon", "foZeta",
                                   "foEta",   "foTheta", "foIota",  "foKappa", "foSolo"};
// The element type lists all eleven names, so foSolo is recognised as a name and fails only for
// want of a bit, not as an unknown element.
const TTypeInfo NarrowElement = MakeEnumType("TFixtureOption", NarrowNames, 11, TOrdType::UByte);
// The size is one byte, giving bits for elements 0 to 7: foTheta (7) is the last that fits, and
// foIota (8), foKappa (9) and foSolo (10) do not.
const TTypeInfo NarrowSet = MakeSetType("TNarrowOptions", &NarrowElement, 1);

// Adds the narrow set to everything TFixtureForm publishes, so the same root class serves the
// cases on inherited properties too.
class TNarrowForm : public TFixtureForm {
    RTL_CLASS(TNarrowForm)
public:
    using TFixtureForm::TFixtureForm;
    // Eight elements wide, which must agree with the one-byte size given in NarrowSet.
    TSet<TFixtureOption, 8> Narrow;
};

const TPropInfo NarrowProps[] = {OrdProp<&TNarrowForm::Narrow, &TNarrowForm::Narrow>("Narrow", &NarrowSet)};

std::string Nested(int depth) {
    std::string text = "object Form1: TNarrowForm\n";
    for (int i = 1; i <= depth; ++i)
        text += std::string(2 * i, ' ') + "object C" + std::to_string(i) + ": TFixtureComponent\n";
    return text;
}

// Each text creates a child first, so a failure has something to free.
const std::string Head = "object Form1: TNarrowForm\n  object Panel1: TFixtureComponent\n    Left = 1\n  end\n";

// The text with each LF replaced by `end`.
std::string LinesEndedBy(const std::string& text, const std::string& end) {
    std::string out;
    // CR LF makes the text longer, but only after the last column of a line, so a case keeps its
    // expected line and column whichever ending is used.
    for (const char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

// One text and the error it must give. Line and column count from 1; `reason` need only be a part
// of the message, so it may leave out the tail.
struct MalformedCase {
    std::string text;
    int line, column;
    const char* reason;
};

const MalformedCase Cases[] = {
    {Head + "  Foo = 1\nend\n", 5, 3, "unknown property 'Foo' of TNarrowForm"},
    {Head + "  Style.Colour = 1\nend\n", 5, 9, "unknown property 'Colour' of TFixtureStyle"},
    {Head + "  object P: TNope\n  end\nend\n", 5, 13, "unknown class 'TNope'"},
    {Head + "  object Panel1: TFixtureComponent\n  end\nend\n", 5, 10, "duplicate component name 'Panel1'"},
    {Head + "  object form1: TFixtureComponent\n  end\nend\n", 5, 10, "duplicate component name 'form1'"},
    {Head + "  Shade = shBright\nend\n", 5, 11, "unknown value 'shBright' for 'Shade' of TNarrowForm (TFixtureShade)"},
    {Head + "  Options = [foAlpha, foNope]\nend\n", 5, 23, "unknown set element 'foNope' for 'Options'"},
    {Head + "  Options = [foAlpha foBeta]\nend\n", 5, 22,
     "expected ',' or ']' for 'Options' of TNarrowForm, found identifier 'foBeta'"},
    {Head + "  Narrow = [foAlpha, foSolo]\nend\n", 5, 22, "set element 'foSolo' does not fit for 'Narrow'"},
    {Head + "  Left = 'ten'\nend\n", 5, 10, "expected an integer for 'Left' of TNarrowForm, found string"},
    {Head + "  Left = 1.5\nend\n", 5, 10, "expected an integer for 'Left' of TNarrowForm, found number 1.5"},
    {Head + "  Count = 256\nend\n", 5, 11, "value 256 out of range 0..255 for 'Count'"},
    {Head + "  Count = 13\nend\n", 5, 11, "cannot set 'Count' of TNarrowForm: 13 is unlucky"},
    {Head + "  Caption = 'refused'\nend\n", 5, 13, "cannot set 'Caption' of TNarrowForm: caption refused"},
    {Head + "  Left = -99999999999999999999\nend\n", 5, 10,
     "value -99999999999999999999 out of range -2147483648..2147483647"},
    {Head + "  Scale = 1e39\nend\n", 5, 11, "number 1e39 out of range for 'Scale'"},
    {Head + "  Bits = #256\nend\n", 5, 10, "character #256 out of range 0..255 for 'Bits'"},
    {Head + "  Bits = 'ab'\nend\n", 5, 10, "expected a single character for 'Bits' of TNarrowForm, found string"},
    {Head + "  Caption = #70000\nend\n", 5, 13, "character code out of range 0..65535"},
    {Head + "  Caption = 'ab\nend\n", 5, 13, "unterminated string"},
    {Head + "  Caption = 'a' +\nend\n", 6, 1, "expected a string after '+', found identifier 'end'"},
    {Head + "  Version = '2'\nend\n", 5, 13, "'Version' of TNarrowForm is read-only"},
    {Head + "  Name = 'a b'\nend\n", 5, 10, "'Name' of TNarrowForm is not stored in forms"},
    {Head + "  Style = 1\nend\n", 5, 11, "'Style' of TNarrowForm is an object"},
    {Head + "  Left.Size = 1\nend\n", 5, 3, "'Left' of TNarrowForm is not an object with properties"},
    {Head + "  Buddy = Nobody\nend\n", 5, 11, "unknown component 'Nobody' for 'Buddy'"},
    {Head + "  OnPing = Nope\nend\n", 5, 12, "unknown method 'Nope' of TNarrowForm"},
    {Head + "  OnPing = Text\nend\n", 5, 12, "method 'Text' does not fit 'OnPing' (TNotifyEvent)"},
    {Head + "  Left : 1\nend\n", 5, 8, "expected '=' after 'Left', found ':'"},
    {Head + "  Options = foAlpha\nend\n", 5, 13,
     "expected '[' for 'Options' of TNarrowForm, found identifier 'foAlpha'"},
    {Head + "  Left @ 1\nend\n", 5, 8, "unexpected character '@'"},
    {Head + "  Caption = '\xC3\xA9' \xC3\xA9\nend\n", 5, 18, "unexpected character #195"},
    // A string's bytes are UTF-8: another encoding is named at its first stray byte.
    {Head + "  Caption = 'Caf\xE9'\nend\n", 5, 17, "byte #233 in a string is not UTF-8"},
    {Head + "  Caption = 'a' + 'b\xC3'\nend\n", 5, 21, "byte #195 in a string is not UTF-8"},
    {Head + "  Caption = '\xED\xA0\x80'\nend\n", 5, 14, "byte #237 in a string is not UTF-8"},
    {std::string("\xFF\xFEo\0b\0", 6), 1, 1, "the text is UTF-16"},
    {std::string("o\0b\0j\0", 6), 1, 1, "the text looks like UTF-16"},
    {Head + "  Left =", 5, 9, "unexpected end of text"},
    {Head + "  Left = 1\n", 6, 1, "missing 'end' of object 'Form1'"},
    {Head + "end\nend\n", 6, 1, "unexpected identifier 'end' after the final 'end'"},
    {"object Form1: TFixtureComponent\nend\n", 1, 15,
     "class 'TFixtureComponent' does not match the root's class TNarrowForm"},
    {"thing Form1: TNarrowForm\nend\n", 1, 1, "expected 'object', found identifier 'thing'"},
    {Nested(33), 34, 67, "objects nested deeper than 32 levels"},
    {Nested(5), 7, 1, "missing 'end' of object 'C5'"},
    // CR, LF and CR LF each end one line, mixed too.
    {LinesEndedBy(Head + "  Foo = 1\nend\n", "\r"), 5, 3, "unknown property 'Foo'"},
    {LinesEndedBy(Head + "  Foo = 1\nend\n", "\r\n"), 5, 3, "unknown property 'Foo'"},
    {LinesEndedBy(Head + "  Caption = 'ab\nend\n", "\r"), 5, 13, "unterminated string"},
    {"object Form1: TNarrowForm\r\n  Left = 1\r\r\n\n\r  Foo = 1\nend\n", 6, 3, "unknown property 'Foo'"},
};

} // namespace

// Only Narrow is listed here, with 1 as the count; Left, Options and the others are found through
// the parent class.
const TClassInfo TNarrowForm::StaticClass = {"TNarrowForm", &TFixtureForm::StaticClass, &CreateInstance<TNarrowForm>,
                                             NarrowProps, 1};

TEST(FormReaderErrors, MalformedTextIsAReadErrorNamingPlaceAndFaultAndLeavesNothingBehind) {
    // Each test registers the classes itself, so either can run alone.
    RegisterFormFixtureClasses();
    for (const MalformedCase& c : Cases) {
        SCOPED_TRACE(c.text);
        TNarrowForm root(nullptr);
        // Counted once the root exists, so the root is part of the baseline and any surplus
        // afterwards is a child the reader failed to free.
        const int live = TFixtureComponent::LiveCount;
        try {
            // Setters that throw are covered here too: Count refuses 13 with an Exception and
            // Caption refuses 'refused' with a standard exception, yet both must arrive as an
            // EReadError with a position.
            ReadComponentFromText(c.text, &root);
            ADD_FAILURE() << "no EReadError";
        } catch (const EReadError& e) {
            const std::string at = "Line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ";
            // The position has to match exactly at the start of the message, while the reason may
            // stand anywhere in it.
            EXPECT_EQ(e.Message().ToUtf8().substr(0, at.size()), at) << e.Message();
            EXPECT_NE(e.Message().ToUtf8().find(c.reason), std::string::npos) << e.Message();
        }
        EXPECT_EQ(TFixtureComponent::LiveCount, live);
        EXPECT_EQ(root.ComponentCount(), 0);
        // The root outlives the failed read, so it must not be left marked as loading or reading.
        EXPECT_FALSE(root.ComponentState().Contains(csLoading) || root.ComponentState().Contains(csReading));
    }
}

TEST(FormReaderErrors, CreatingTheRootByNameFreesItOnFailure) {
    RegisterFormFixtureClasses();
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"object Form1: TUnknownForm\nend\n", "Line 1, column 15: unknown class 'TUnknownForm'"},
        {"object Form1: TFixtureForm\n  object P: TFixtureComponent\n    Shade = 3\n  end\nend\n",
         "Line 3, column 13: expected an identifier for 'Shade' of TFixtureComponent, found number 3"},
    };
    TFixtureComponent owner(nullptr);
    for (const Case& c : cases) {
        // The owner is already counted, so a return to this number means that the root and its
        // child are both gone.
        const int live = TFixtureComponent::LiveCount;
        try {
            CreateComponentFromText(c.text, &owner);
            ADD_FAILURE() << "no EReadError";
        } catch (const EReadError& e) { EXPECT_EQ(e.Message().ToUtf8(), c.message); }
        EXPECT_EQ(TFixtureComponent::LiveCount, live);
        // A freed root must also have left its owner's list, or the owner would free it again at
        // the end of the test.
        EXPECT_EQ(owner.ComponentCount(), 0);
    }
}
