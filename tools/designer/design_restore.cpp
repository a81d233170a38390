// Undo in the design window: the form read anew from the text kept before an edit.
#include "designer.h"
#include "vcl/forms.h"

void TDesignForm::Restore(const std::string& text) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetDesigning(true);
    form->LoadFromText(text);
    // The positions set before are checked again at saving on the new form's components; one the
    // restored text no longer holds was taken back with the edit that set it.
    std::vector<TLayoutSetting> standing;
    for (TLayoutSetting layout : FLayoutSettings) {
        const TClass cls = layout.Component->ClassType();
        layout.Component =
            layout.Component == FForm.get() ? form.get() : form->FindComponent(String(NameOf(layout.Component)));
        if (layout.Component && layout.Component->ClassType() == cls &&
            layout.Prop->Access.GetOrd(layout.Component) == layout.Value)
            standing.push_back(layout);
    }
    FLayoutSettings = std::move(standing);
    FForm = std::move(form);
    ++FGeneration;
}
