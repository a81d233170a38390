#include "example_form.h"

TForm* CreateExampleForm(const char* caption, int clientWidth, int clientHeight) {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(caption);
    form->SetBounds(40, 40, 0, 0);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    return form;
}

void SettleForCapture(TForm* form) {
    for (int i = 0; i < 20; ++i) {
        Application->ProcessMessages();
        Sleep(20);
    }
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Application->ProcessMessages();
}
