// Undo in the design window: the form read anew from the text kept before an edit.
#include "designer.h"
#include "vcl/forms.h"

void TDesignForm::Restore(const std::string& text) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetDesigning(true);
    form->LoadFromText(text);
    FForm = std::move(form);
    // The positions set were checked against components now freed; the text holds what stays.
    FLayoutSettings.clear();
}
