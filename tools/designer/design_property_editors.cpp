// The property grid's editors: a text field, a drop-down list or a check list for the chosen row,
// each value committed as an edit through the property's setter.
#include "design_window.h"
#include <algorithm>
#include "rtl/exceptions.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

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
        FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [&](const TPropertyGridRow& r) { return !shared(r); }),
                    FRows.end());
    }
    int chosen = -1;
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const TPropertyGridRow& row = FRows[i];
        const std::string value = PropertyGridValue(row);
        FParts.Properties->AddItem(String(row.Path + " = " + value));
        if (row.Path == FRowPath) chosen = static_cast<int>(i);
    }
    FParts.Properties->SetItemIndex(chosen);
    ShowEditor();
}

void TDesignWindow::ShowEditor() {
    const int index = FParts.Properties->ItemIndex();
    const TPropertyGridRow* row = index >= 0 ? &FRows[static_cast<std::size_t>(index)] : nullptr;
    const TTypeKind kind = row ? row->Prop->Type->Kind : TTypeKind::Class;
    const bool choice = row && kind == TTypeKind::Enumeration, set = row && kind == TTypeKind::Set;
    const bool text = row && !choice && !set && !row->Unfolded;
    FParts.Choice->SetVisible(choice);
    FParts.Set->SetVisible(set);
    FParts.Value->SetVisible(!choice);
    FParts.Apply->SetVisible(!choice);
    FParts.Value->SetEnabled(text);
    FParts.Apply->SetEnabled(text);
    FParts.Value->SetText(text ? String(PropertyGridValue(*row)) : String());
    if (text) SendMessageW(FParts.Value->Handle(), EM_SETSEL, 0, -1);
    FParts.Choice->Clear();
    FParts.Set->Clear();
    if (choice) {
        const TTypeInfo& type = *row->Prop->Type;
        for (std::int64_t i = type.MinValue; i <= type.MaxValue; ++i) FParts.Choice->AddItem(GetEnumName(&type, i));
        FParts.Choice->SetItemIndex(static_cast<int>(row->Prop->Access.GetOrd(row->Instance) - type.MinValue));
    }
    if (set) {
        const TTypeInfo& element = *row->Prop->Type->ElementType;
        const auto bits = static_cast<std::uint64_t>(row->Prop->Access.GetOrd(row->Instance));
        for (std::int64_t i = element.MinValue; i <= element.MaxValue; ++i)
            FParts.Set->AddItem(GetEnumName(&element, i), (bits >> i) & 1u);
    }
}

void TDesignWindow::RowChosen(TObject*) {
    const int index = FParts.Properties->ItemIndex();
    FRowPath = index >= 0 ? FRows[static_cast<std::size_t>(index)].Path : std::string();
    ShowEditor();
}

bool TDesignWindow::CommitRow(const std::string& value) {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0 || FSelection.Items().empty()) return true;
    const TPropertyGridRow row = FRows[static_cast<std::size_t>(index)];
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

void TDesignWindow::ChoiceChosen(TObject*) {
    const int index = FParts.Choice->ItemIndex();
    if (index >= 0) CommitRow(FParts.Choice->Items(index).ToUtf8());
}

void TDesignWindow::SetElementClicked(TObject*) {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0) return;
    const TPropertyGridRow& row = FRows[static_cast<std::size_t>(index)];
    const int element = FParts.Set->ItemIndex();
    if (element < 0) return;
    CommitRow(SetWithElement(row, element, FParts.Set->Checked(element)));
}

void TDesignWindow::ApplyClicked(TObject*) { ApplyValue(); }

bool TDesignWindow::ApplyValue() {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0) return true;
    const TPropertyGridRow& row = FRows[static_cast<std::size_t>(index)];
    try {
        return CommitRow(row.Prop->Type->Kind == TTypeKind::Method ? FParts.Value->Text().ToUtf8()
                                                                   : SettingValue(row, FParts.Value->Text()));
    } catch (const Exception& e) {
        SetStatus(e.Message().ToUtf8());
        return false;
    }
}

bool TDesignWindow::CommitValueField() {
    if (GetFocus() != FParts.Value->Handle() || !FParts.Value->Enabled()) return true;
    // Only a value that differs from the row's is an edit.
    const int index = FParts.Properties->ItemIndex();
    if (index < 0 || FParts.Value->Text().ToUtf8() == PropertyGridValue(FRows[static_cast<std::size_t>(index)]))
        return true;
    return ApplyValue();
}

void TDesignWindow::ValueKey(TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    ApplyValue();
}
