// What the property grid pane hands on: a value set on each selected component as one edit, and a
// handler bound to an event.
#include "design_window.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

bool TDesignWindow::CommitRow(const TPropertyGridRow& row, const std::string& value) {
    const std::vector<TComponent*> components = FSelection.Items();
    // On each selected, as one step: one refused, none changes.
    return Edit([&] {
        for (TComponent* component : components) {
            if (row.Prop->Type->Kind == TTypeKind::Method) {
                FDocument->Bind(component, row.Path, value);
                continue;
            }
            FDocument->Set(component, row.Path + "=" + value);
            // A panel's settings take effect when its window is made: made anew, the diagnostics
            // report what they give.
            if (auto* windowed = dynamic_cast<TWinControl*>(component); windowed && windowed != &Form()) {
                AskReports();
                windowed->RecreateWnd();
            }
        }
        SetStatus(
            (components.size() == 1 ? NameOf(components.front()) : std::to_string(components.size()) + " components") +
            "." + row.Path + " = " + value);
    });
}

void TDesignWindow::BindProposedHandler(TComponent* component, const std::string& event) {
    // A bound event keeps its handler; the rest are proposed the component's and the event's name.
    std::string handler = component->HandlerName(event);
    if (handler.empty()) handler = ProposedHandlerName(component->Name().ToUtf8(), event);
    FProperties->Choose(event);
    if (FSelection.Primary() != component) Select(component);
    FProperties->Refresh();
    if (!FProperties->ChosenRow() && !FParts.Filter->Text().IsEmpty()) {
        // The filter hides the event's row: shown all again, so that the binding shows where it is made.
        FParts.Filter->SetText("");
        FProperties->Choose(event);
        FProperties->Refresh();
    }
    if (!FProperties->ChosenRow()) return SetStatus(NameOf(component) + " has no event " + event);
    if (component->HandlerName(event) != handler) FProperties->Commit(handler);
    FProperties->Value()->SetText(String(handler));
}
