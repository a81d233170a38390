#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

#undef RegisterClass // the system header's window-class macro, not the class registry

namespace {

class TStreamForm : public TForm {
    RTL_CLASS(TStreamForm)
public:
    using TForm::TForm;
    // Counted per instance, so a test can tell which of two forms an event reached.
    void HeadClick(TObject*) { ++clicks; }
    int clicks = 0;
};

// Ties the name stored in the form text to the method itself, so that loading can turn "HeadClick"
// back into an event on the form being read.
const TMethodEntry StreamFormMethods[] = {
    PublishedMethod<TNotifyEvent, &TStreamForm::HeadClick, TStreamForm>("HeadClick", &TypeInfo_TNotifyEvent),
};
// The closing 1 is the number of entries in StreamFormMethods and has to grow with that table.
const TClassInfo TStreamForm::StaticClass = {
    "TStreamForm", &TForm::StaticClass, &CreateInstance<TStreamForm>, nullptr, 0, StreamFormMethods, 1};

TEST(FormStreaming, AFormAndItsPanelsSurviveARoundTripThroughText) {
    RegisterClass(&TStreamForm::StaticClass);
    TStreamForm original(nullptr);
    original.SetName("StreamForm");
    original.SetCaption("Round trip");
    original.SetClientWidth(240);
    original.SetClientHeight(120);
    auto* head = new TPanel(&original);
    head->SetName("Head");
    head->SetParent(&original);
    head->SetAlign(alTop);
    head->SetHeight(30);
    head->SetCaption("Heading");
    head->Font()->SetName("Arial");
    head->Font()->SetStyle(TFontStyles() << fsBold);
    head->OnClick = TNotifyEvent::Bind<&TStreamForm::HeadClick>(&original);
    auto* body = new TPanel(&original);
    body->SetName("Body"); // its caption comes from the name and is not stored
    body->SetParent(&original);
    body->SetAlign(alClient);
    // Body gets its parent second, so a tab order of 0 goes against the order of creation and has
    // to come from the text when loaded.
    body->SetTabOrder(0);
    const std::string text = WriteComponentToText(&original);
    EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;
    EXPECT_NE(text.find("  Font.Style = []"), std::string::npos) << "the form's empty style is written too:\n" << text;
    EXPECT_EQ(text.find("Font.Name = 'Tahoma'", text.find("object Body")), std::string::npos)
        << "a parent's font is not stored again:\n"
        << text;
    EXPECT_EQ(text.find("Caption = 'Body'"), std::string::npos) << text;

    TStreamForm loaded(nullptr);
    loaded.LoadFromText(text);
    // Comparing whole texts catches a stored property that was lost or altered, even one that has
    // no check of its own below.
    EXPECT_EQ(WriteComponentToText(&loaded), text);
    EXPECT_EQ(loaded.Caption(), String("Round trip"));
    EXPECT_EQ(loaded.ClientWidth(), 240);
    ASSERT_EQ(loaded.ControlCount(), 2);
    auto* loadedHead = static_cast<TPanel*>(loaded.FindComponent("Head"));
    auto* loadedBody = static_cast<TPanel*>(loaded.FindComponent("Body"));
    // FindComponent's results are tested before use, since the lines below dereference both
    // pointers.
    ASSERT_TRUE(loadedHead && loadedBody);
    EXPECT_EQ(loadedHead->Parent(), &loaded);
    EXPECT_EQ(loadedHead->Font()->Name(), String("Arial"));
    EXPECT_TRUE(loadedHead->Font()->Style().Contains(fsBold));
    EXPECT_EQ(loadedBody->Caption(), String("Body"));
    EXPECT_EQ(loadedBody->TabOrder(), 0);
    // Aligned once loaded: the body fills what the heading leaves.
    EXPECT_EQ(loadedBody->Top(), 30);
    EXPECT_EQ(loadedBody->Width(), 240);
    // The client height of 120 less the heading's 30.
    EXPECT_EQ(loadedBody->Height(), 90);
    // The event names a method of the form that was loaded, not of the one that was written.
    loadedHead->OnClick(loadedHead);
    EXPECT_EQ(loaded.clicks, 1);
    EXPECT_EQ(original.clicks, 0);
    UnRegisterClass(&TStreamForm::StaticClass);
}

// Colours and cursors go by the names the framework's forms give them, in any case, or by number;
// a value with a name is written by it, one without as its number; a name that is none is refused
// where it stands.
TEST(FormStreaming, ColoursAndCursorsGoByTheirNames) {
    TForm form(nullptr);
    form.LoadFromText("object Form1: TForm\n  Color = clwindow\n  Cursor = crHandPoint\n  Font.Color = 255\n"
                      "  object Back: TPanel\n    Color = 1193046\n    Cursor = crSize\n  end\nend\n");
    auto* back = static_cast<TPanel*>(form.FindComponent("Back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ((std::vector<int>{form.Color(), form.Cursor(), form.Font()->Color(), back->Color(), back->Cursor()}),
              (std::vector<int>{clWindow, -21, 0x0000FF, 0x123456, -22}));
    const std::string text = WriteComponentToText(&form);
    for (const char* line : {"  Color = clWindow\n", "  Cursor = crHandPoint\n", "  Font.Color = clRed\n",
                             "    Color = 1193046\n", "    Cursor = crSizeAll\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    TForm refused(nullptr);
    try {
        refused.LoadFromText("object Form1: TForm\n  Color = clBurgundy\nend\n");
        ADD_FAILURE() << "an unknown colour was read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "Line 2, column 11: unknown value 'clBurgundy' for 'Color' of TForm (TColor)");
    }
}

TEST(FormStreaming, AFormFileWhoseNameTheAnsiCodePageCannotHoldLoads) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its result with a backslash, so the file name is appended directly.
    const String path = String(reinterpret_cast<const char16_t*>(folder)) + String(u"\u8868\u5355.txt");
    const std::filesystem::path file(path.Data());
    // The stream is a temporary, destroyed at the end of this statement; the text is therefore
    // flushed and the file closed before the form opens it.
    std::ofstream(file, std::ios::binary) << "object Form1: TForm\n  Caption = 'From a file'\nend\n";
    TForm form(nullptr);
    form.LoadFromFile(path);
    EXPECT_EQ(form.Caption(), String("From a file"));
    std::filesystem::remove(file);
    try {
        form.LoadFromFile(path);
        ADD_FAILURE() << "read a file that is gone";
    } catch (const EReadError& e) { EXPECT_EQ(e.Message(), String("Cannot open form file ") + path); }
}

// Read into a form that already has its window, the new controls get theirs inside it, aligned.
TEST(FormStreaming, ControlsReadIntoAFormWithAWindowGetWindowsOfTheirOwn) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    // Asking for the handle creates the window, which has to exist before the text is read for
    // this test to mean anything.
    HWND window = form.Handle();
    form.LoadFromText("object Form1: TForm\n"
                      "  object Outer: TPanel\n"
                      "    Align = alClient\n"
                      "    object Inner: TPanel\n"
                      "      Align = alTop\n"
                      "      Height = 30\n"
                      "    end\n"
                      "  end\n"
                      "end\n");
    auto* outer = static_cast<TPanel*>(form.FindComponent("Outer"));
    auto* inner = static_cast<TPanel*>(form.FindComponent("Inner"));
    ASSERT_TRUE(outer && inner);
    // Asked before Handle() is called, because Handle() could create the missing window itself and
    // hide the failure.
    ASSERT_TRUE(outer->HandleAllocated());
    ASSERT_TRUE(inner->HandleAllocated());
    EXPECT_EQ(GetParent(outer->Handle()), window);
    EXPECT_EQ(GetParent(inner->Handle()), outer->Handle());
    // A client rectangle starts at 0,0, so right and bottom are the width and height. Outer fills
    // the 200 by 100 form, and Inner takes its full width and keeps its own height of 30.
    RECT r;
    GetClientRect(inner->Handle(), &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 30);
}

} // namespace
