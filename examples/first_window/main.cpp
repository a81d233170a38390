// A first framework application: a form with a heading panel along the top and a panel filling
// the rest, shown, painted, and saved as a screenshot to the path given on the command line.
#include <cstdio>
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "example_form.h"
#include "tools/capture/window_capture.h"

namespace {

TPanel* AddPanel(TForm* form, const char* caption, TAlign align, TColor color) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetCaption(caption);
    panel->SetAlign(align);
    panel->SetColor(color);
    return panel;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_window OUTPUT.png\n");
        return 2;
    }
    try {
        TForm* form = CreateExampleForm("First window", 480, 320);
        TPanel* heading = AddPanel(form, "Heading: aligned to the top", alTop, RGB(40, 90, 160));
        heading->SetHeight(56);
        heading->Font()->SetHeight(-20);
        heading->Font()->SetStyle(TFontStyles() << fsBold);
        heading->Font()->SetColor(clWhite);
        TPanel* body = AddPanel(form, "Body: fills the client area", alClient, RGB(245, 245, 235));
        body->Font()->SetHeight(-16);
        form->Show();
        SettleForCapture(form);
        SaveWindowAsPng(form->Handle(), argv[1]);
        std::printf("%s\n", argv[1]);
        delete form;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "first_window: %s\n", e.what());
        return 1;
    }
}
