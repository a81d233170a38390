// The property grid's editors: a text field, a drop-down list or a check list for the chosen row,
// each value committed as an edit through the property's setter.
#include "design_window.h"
#include <algorithm>
#include "rtl/exceptions.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// Rebuilds the rows from the selection and the list from the rows and the filter. The chosen row
// is found again by its path, since indexes shift with both. When the filter hides it, nothing is
// chosen but FRowPath is kept, so the row is chosen again once the filter lets it through.
void TDesignWindow::RefreshPropertyGrid() {
    FParts.Properties->Clear();
    TComponent* primary = FSelection.Primary();
    FRows = primary ? PropertyGridRows(primary) : std::vector<TPropertyGridRow>{};
    // With more selected: the rows they all have, of one type; a name is each one's own.
    for (TComponent* other : FSelection.Items()) {
        if (other == primary) continue;
        const std::vector<TPropertyGridRow> theirs = PropertyGridRows(other);
        const auto shared = [&](const TPropertyGridRow& row) {
            return row.Path != "Name" && std::any_of(theirs.begin(), theirs.end(), [&](const TPropertyGridRow& t) {
                       return t.Path == row.Path && t.Prop->Type == row.Prop->Type;
                   });
        };
        // Each further component narrows the rows left by the ones before. The rows that stay are
        // the primary's, so the grid shows the primary's values.
        FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [&](const TPropertyGridRow& r) { return !shared(r); }),
                    FRows.end());
    }
    int chosen = -1;
    // Runs parallel to the list box: one entry for each item, holding the row's index in FRows, or
    // -1 for a group heading.
    FItemRows.clear();
    for (const TPropertyGridItem& item : PropertyGridItems(FRows, FParts.Filter->Text().ToUtf8())) {
        if (item.Row >= 0 && FRows[static_cast<std::size_t>(item.Row)].Path == FRowPath)
            chosen = static_cast<int>(FItemRows.size());
        FParts.Properties->AddItem(String(item.Text));
        FItemRows.push_back(item.Row);
    }
    FParts.Properties->SetItemIndex(chosen);
    ShowEditor();
}

// Null when nothing or a heading is chosen. The pointer leads into FRows, so it must not be kept
// across RefreshPropertyGrid, which replaces the rows.
const TPropertyGridRow* TDesignWindow::ChosenRow() const {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= FItemRows.size() || FItemRows[index] < 0) return nullptr;
    return &FRows[static_cast<std::size_t>(FItemRows[index])];
}

void TDesignWindow::FilterChanged(TObject*) { RefreshPropertyGrid(); }

void TDesignWindow::RowDoubleClicked(TObject*) {
    const TPropertyGridRow* row = ChosenRow();
    if (!row || row->Prop->Type->Kind != TTypeKind::Method || !FSelection.Primary()) return;
    BindProposedHandler(FSelection.Primary(), row->Path);
}

void TDesignWindow::BindProposedHandler(TComponent* component, const std::string& event) {
    // A bound event keeps its handler; the rest are proposed the component's and the event's name.
    std::string handler = component->HandlerName(event);
    if (handler.empty()) handler = ProposedHandlerName(component->Name().ToUtf8(), event);
    // Set before the refresh, which looks for this path to choose the event's row.
    FRowPath = event;
    if (FSelection.Primary() != component) Select(component);
    RefreshPropertyGrid();
    // The row can be absent, when the filter hides it or the event isn't shared by all selected;
    // then nothing is bound.
    if (!ChosenRow()) return;
    // An event that already has this handler makes no edit.
    if (component->HandlerName(event) != handler) CommitRow(handler);
    FParts.Value->SetText(String(handler));
}

void TDesignWindow::ShowEditor() {
    const TPropertyGridRow* row = ChosenRow();
    // Without a row the kind is only a filler; each test below asks for the row first.
    const TTypeKind kind = row ? row->Prop->Type->Kind : TTypeKind::Class;
    const bool choice = row && kind == TTypeKind::Enumeration, set = row && kind == TTypeKind::Set;
    const bool text = row && !choice && !set && !row->Unfolded;
    FParts.Choice->SetVisible(choice);
    FParts.Set->SetVisible(set);
    // For a set or an unfolded object the text field stays visible, but empty and disabled.
    FParts.Value->SetVisible(!choice);
    FParts.Apply->SetVisible(!choice);
    FParts.Value->SetEnabled(text);
    FParts.Apply->SetEnabled(text);
    FParts.Value->SetText(text ? String(PropertyGridValue(*row)) : String());
    // The whole text is selected, so that typing replaces it.
    if (text) SendMessageW(FParts.Value->Handle(), EM_SETSEL, 0, -1);
    FParts.Choice->Clear();
    FParts.Set->Clear();
    if (choice) {
        const TTypeInfo& type = *row->Prop->Type;
        for (std::int64_t i = type.MinValue; i <= type.MaxValue; ++i) FParts.Choice->AddItem(GetEnumName(&type, i));
        // Items start at the type's MinValue, so the index is the value less that: with MinValue
        // 1, the value 3 is item 2.
        FParts.Choice->SetItemIndex(static_cast<int>(row->Prop->Access.GetOrd(row->Instance) - type.MinValue));
    }
    if (set) {
        const TTypeInfo& element = *row->Prop->Type->ElementType;
        const auto bits = static_cast<std::uint64_t>(row->Prop->Access.GetOrd(row->Instance));
        // Bit i stands for element i: with bits 5, elements 0 and 2 are checked.
        for (std::int64_t i = element.MinValue; i <= element.MaxValue; ++i)
            FParts.Set->AddItem(GetEnumName(&element, i), (bits >> i) & 1u);
    }
}

void TDesignWindow::RowChosen(TObject*) {
    const TPropertyGridRow* row = ChosenRow();
    // Choosing a heading forgets the path, so the next refresh chooses nothing.
    FRowPath = row ? row->Path : std::string();
    ShowEditor();
}

// Gives the value to every selected component through one Edit and returns its result. With no row
// or no selection there is nothing to commit, which counts as success.
bool TDesignWindow::CommitRow(const std::string& value) {
    if (!ChosenRow() || FSelection.Items().empty()) return true;
    // The row and the components are copied, so that the edit still has them if the grid or the
    // selection is rebuilt while it runs.
    const TPropertyGridRow row = *ChosenRow();
    const std::vector<TComponent*> components = FSelection.Items();
    // On each selected, as one step: one refused, none changes.
    return Edit([&] {
        for (TComponent* component : components) {
            // A handler is bound by its name; any other property goes to the document as a
            // "path=value" setting.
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
        // With three components selected and Width set to 80, this reads "3 components.Width =
        // 80".
        SetStatus(
            (components.size() == 1 ? NameOf(components.front()) : std::to_string(components.size()) + " components") +
            "." + row.Path + " = " + value);
    });
}

void TDesignWindow::ChoiceChosen(TObject*) {
    const int index = FParts.Choice->ItemIndex();
    // The list shows the enumeration's names, and the name itself is the value committed.
    if (index >= 0) CommitRow(FParts.Choice->Items(index).ToUtf8());
}

void TDesignWindow::SetElementClicked(TObject*) {
    if (!ChosenRow()) return;
    const TPropertyGridRow& row = *ChosenRow();
    const int element = FParts.Set->ItemIndex();
    if (element < 0) return;
    // The set is committed whole: its current value with this one element switched.
    CommitRow(SetWithElement(row, element, FParts.Set->Checked(element)));
}

void TDesignWindow::ApplyClicked(TObject*) { ApplyValue(); }

// Commits the text field's content. SettingValue throws on text the property can't take, before
// any edit begins; the message goes to the status line and the result is false. A handler's name
// skips that conversion.
bool TDesignWindow::ApplyValue() {
    if (!ChosenRow()) return true;
    const TPropertyGridRow& row = *ChosenRow();
    try {
        return CommitRow(row.Prop->Type->Kind == TTypeKind::Method ? FParts.Value->Text().ToUtf8()
                                                                   : SettingValue(row, FParts.Value->Text()));
    } catch (const Exception& e) {
        SetStatus(e.Message().ToUtf8());
        return false;
    }
}

// Commits text still being typed, if the field has the focus and is enabled. False means that the
// value was refused; having nothing to commit gives true.
bool TDesignWindow::CommitValueField() {
    if (GetFocus() != FParts.Value->Handle() || !FParts.Value->Enabled()) return true;
    // Only a value that differs from the row's is an edit.
    if (!ChosenRow() || FParts.Value->Text().ToUtf8() == PropertyGridValue(*ChosenRow())) return true;
    return ApplyValue();
}

void TDesignWindow::ValueKey(TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN) return;
    // Zero marks the key as handled, so Enter gets no further processing.
    key = 0;
    ApplyValue();
}
