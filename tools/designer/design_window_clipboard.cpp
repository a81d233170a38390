// Cut, copy, paste and duplicate of the selection as form text on the system clipboard, so that
// components go between design windows and text editors; select all.
#include "design_window.h"
#include "design_clipboard.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

constexpr int kPasteOffset = 8; // a paste lands beside what it copies, not over it

} // namespace

void TDesignWindow::CopySelection(bool cut) {
    std::vector<TComponent*> copied;
    for (TControl* c : FSelection.Controls(&Form())) copied.push_back(c);
    if (copied.empty()) return SetStatus("nothing selected to copy");
    PutClipboardText(Handle(), FDocument->CopyText(copied));
    if (cut) FSurface->RemoveSelected();
    SetStatus((cut ? "cut " : "copied ") + std::to_string(copied.size()) + " component(s)");
}

TWinControl* TDesignWindow::PasteContainer() {
    TComponent* primary = FSelection.Primary();
    if (auto* panel = dynamic_cast<TPanel*>(primary)) return panel;
    if (auto* control = dynamic_cast<TControl*>(primary); control && control->Parent()) return control->Parent();
    return &Form();
}

void TDesignWindow::Paste() {
    const std::string text = ClipboardText(Handle());
    if (text.empty()) return SetStatus("the clipboard holds no text to paste");
    TWinControl* container = PasteContainer();
    const std::string into = NameOf(container);
    Edit([&] {
        const std::vector<std::string> names = FDocument->Paste(text, container, kPasteOffset);
        // The form is read anew: the pasted are selected there by name.
        FReselect = names;
        SetStatus("pasted " + std::to_string(names.size()) + " component(s) into " + into);
    });
}

void TDesignWindow::Duplicate() {
    std::vector<TComponent*> copied;
    for (TControl* c : FSelection.Controls(&Form())) copied.push_back(c);
    if (copied.empty()) return;
    auto* parent = dynamic_cast<TControl*>(copied.front())->Parent();
    TWinControl* container = parent ? parent : &Form();
    Edit([&] {
        const std::vector<std::string> names = FDocument->Paste(FDocument->CopyText(copied), container, kPasteOffset);
        FReselect = names;
        SetStatus("duplicated " + std::to_string(names.size()) + " component(s)");
    });
}

void TDesignWindow::SelectAll() {
    // What lies in the container the primary is in, or the form's own controls.
    auto* primary = dynamic_cast<TControl*>(FSelection.Primary());
    TWinControl* container = primary && primary != &Form() && primary->Parent() ? primary->Parent() : &Form();
    std::vector<TComponent*> all;
    for (int i = 0; i < container->ControlCount(); ++i)
        if (container->Controls(i)->Owner() == &Form()) all.push_back(container->Controls(i));
    Select(all.empty() ? std::vector<TComponent*>{&Form()} : all);
}
