#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"
#include "tests/rtl/form_fixture.h"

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
    EXPECT_EQ(WriteComponentToText(&form),
              "object Form1: TFixtureForm\n"
              "  Left = 0\n"
              "  Shade = shNone\n"
              "  Style.Shades = []\n"
              "end\n");
}

TEST(FormWriter, RefusesValuesTheFormCannotName) {
    struct Case {
        const char* what;
        std::function<void(TFixtureForm& form, TFixtureForm& other)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"handler bound to another object",
         [](TFixtureForm& form, TFixtureForm& other) { form.OnPing = TNotifyEvent::Bind<&TFixtureForm::Ping>(&other); },
         "cannot write OnPing: its handler is not a published method of TFixtureForm"},
        {"handler that is not published",
         [](TFixtureForm& form, TFixtureForm&) { form.OnPing = TNotifyEvent(&form, [](void*, TObject*) {}); },
         "cannot write OnPing: its handler is not a published method of TFixtureForm"},
        {"reference outside the form",
         [](TFixtureForm& form, TFixtureForm& other) { form.SetBuddy(&other); },
         "cannot write Buddy: the component it refers to is not named within TFixtureForm"},
        {"set bit beyond the enumeration",
         [](TFixtureForm& form, TFixtureForm&) { form.Style()->SetShades(TFixtureShades::FromBits(0x11)); },
         "cannot write Style.Shades: set element 4 is not in TFixtureShade"},
        {"non-finite float",
         [](TFixtureForm& form, TFixtureForm&) { form.SetRatio(INFINITY); },
         "cannot write Ratio: the value is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFixtureForm form(nullptr), other(nullptr);
        form.SetName("Form1");
        other.SetName("Other");
        c.spoil(form, other);
        try {
            WriteComponentToText(&form);
            ADD_FAILURE() << "no EWriteError";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message().ToUtf8(), c.message);
        }
    }
}
