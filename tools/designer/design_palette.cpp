// The design window's palette: its pages and the class chosen to place.
#include "design_window.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

TPalettePage TDesignWindow::StandardPage() {
    return TPalettePage{"Standard",
                        {&TPanel::StaticClass, &TLabel::StaticClass, &TEdit::StaticClass, &TButton::StaticClass,
                         &TCheckBox::StaticClass, &TListBox::StaticClass, &TComboBox::StaticClass,
                         &TCheckListBox::StaticClass}};
}

void TDesignWindow::PageChosen(TObject*) {
    FParts.Classes->Clear();
    const int page = FParts.Pages->ItemIndex();
    if (page < 0) return;
    for (TClass cls : FPalette[static_cast<std::size_t>(page)].Classes) FParts.Classes->AddItem(cls->Name);
}

void TDesignWindow::ClassChosen(TObject*) {
    const int page = FParts.Pages->ItemIndex(), index = FParts.Classes->ItemIndex();
    if (page < 0 || index < 0) return;
    FPlacing = FPalette[static_cast<std::size_t>(page)].Classes[static_cast<std::size_t>(index)];
    SetStatus(std::string("click or drag on the form to place a ") + FPlacing->Name);
}
