// The property grid pane: its rows and the editors of the chosen one, a text field, a drop-down list
// or a check list, each value handed on to be committed as an edit.
#include "design_property_pane.h"
#include <algorithm>
#include "design_colours.h"
#include "design_selection.h"
#include "rtl/exceptions.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// The selection is kept by reference and must outlive the pane.
TDesignPropertyPane::TDesignPropertyPane(TWinControl* host, const TDesignSelection& selection, TCommit commit,
                                         std::function<void(const std::string&)> status,
                                         std::function<void(TComponent*, const std::string& event)> bind,
                                         TChooseColour chooseColour)
    : FSelection(selection), FCommit(std::move(commit)), FStatus(std::move(status)), FBind(std::move(bind)),
      FChooseColour(std::move(chooseColour)), FFilter(new TEdit(host)), FProperties(new TListBox(host)),
      FValue(new TEdit(host)), FApply(new TButton(host)), FColour(new TButton(host)), FChoice(new TComboBox(host)),
      FSet(new TCheckListBox(host)) {
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{FFilter, FProperties, FValue, FApply, FColour, FChoice, FSet})
        control->SetParent(host);
    FApply->SetCaption("Apply");
    FColour->SetCaption("...");
    FColour->OnClick = TNotifyEvent::Bind<&TDesignPropertyPane::ColourClicked>(this);
    FProperties->OnChange = TNotifyEvent::Bind<&TDesignPropertyPane::RowChosen>(this);
    FProperties->OnDblClick = TNotifyEvent::Bind<&TDesignPropertyPane::RowDoubleClicked>(this);
    FFilter->OnChange = TNotifyEvent::Bind<&TDesignPropertyPane::FilterChanged>(this);
    FChoice->OnChange = TNotifyEvent::Bind<&TDesignPropertyPane::ChoiceChosen>(this);
    FSet->OnClickCheck = TNotifyEvent::Bind<&TDesignPropertyPane::SetElementClicked>(this);
    FApply->OnClick = TNotifyEvent::Bind<&TDesignPropertyPane::ApplyClicked>(this);
    FValue->OnKeyDown = TKeyEvent::Bind<&TDesignPropertyPane::ValueKey>(this);
}

// FRows, FItemRows and the list's lines are made anew together and must stay in step: ChosenRow
// goes from a line to FItemRows and from there to FRows. Row pointers taken before a call are
// dangling after it.
void TDesignPropertyPane::Refresh() {
    FProperties->Clear();
    TComponent* primary = FSelection.Primary();
    FRows = primary ? PropertyGridRows(primary) : std::vector<TPropertyGridRow>{};
    // With more selected: the rows they all have, of one type; a name is each one's own.
    for (TComponent* other : FSelection.Items()) {
        if (other == primary) continue;
        // Each further component strikes out the rows it lacks, so what stays are the primary's
        // own rows, and the editors show the primary's values. With Left and Caption on the
        // primary and just Left on another, Left remains.
        const std::vector<TPropertyGridRow> theirs = PropertyGridRows(other);
        const auto shared = [&](const TPropertyGridRow& row) {
            return row.Path != "Name" && std::any_of(theirs.begin(), theirs.end(), [&](const TPropertyGridRow& t) {
                       return t.Path == row.Path && t.Prop->Type == row.Prop->Type;
                   });
        };
        FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [&](const TPropertyGridRow& r) { return !shared(r); }),
                    FRows.end());
    }
    // Stays -1, no line chosen, when the filter hides the row of FRowPath or the selection no
    // longer shares it.
    int chosen = -1;
    FItemRows.clear();
    for (const TPropertyGridItem& item : PropertyGridItems(FRows, FFilter->Text().ToUtf8())) {
        if (item.Row >= 0 && FRows[static_cast<std::size_t>(item.Row)].Path == FRowPath)
            chosen = static_cast<int>(FItemRows.size());
        FProperties->AddItem(String(item.Text));
        FItemRows.push_back(item.Row);
    }
    FProperties->SetItemIndex(chosen);
    ShowEditor();
}

const TPropertyGridRow* TDesignPropertyPane::ChosenRow() const {
    const int index = FProperties->ItemIndex();
    // A heading's -1 is turned away here, before it could be used as an index.
    if (index < 0 || static_cast<std::size_t>(index) >= FItemRows.size() || FItemRows[index] < 0) return nullptr;
    return &FRows[static_cast<std::size_t>(FItemRows[index])];
}

void TDesignPropertyPane::FilterChanged(TObject*) { Refresh(); }

void TDesignPropertyPane::RowDoubleClicked(TObject*) {
    const TPropertyGridRow* row = ChosenRow();
    if (row && IsColourRow(*row)) return ChooseColour();
    // Only an event row goes on to FBind, and only for the primary, however many are selected.
    if (!row || row->Prop->Type->Kind != TTypeKind::Method || !FSelection.Primary()) return;
    FBind(FSelection.Primary(), row->Path);
}

// Picks the editor by the row's kind, the drop-down list for an enumeration, the check list for a
// set and the value field for the rest, and fills it from the property's present value.
void TDesignPropertyPane::ShowEditor() {
    const TPropertyGridRow* row = ChosenRow();
    const TTypeKind kind = row ? row->Prop->Type->Kind : TTypeKind::Class;
    const bool choice = row && kind == TTypeKind::Enumeration, set = row && kind == TTypeKind::Set;
    // An unfolded object has no text to edit; its own properties are rows below it.
    const bool text = row && !choice && !set && !row->Unfolded;
    FChoice->SetVisible(choice);
    FSet->SetVisible(set);
    // Only an enumeration hides the field and Apply. For a set, a heading or an unfolded object
    // they stay in view, empty and disabled.
    FValue->SetVisible(!choice);
    FApply->SetVisible(!choice);
    FColour->SetVisible(text && IsColourRow(*row));
    FValue->SetEnabled(text);
    FApply->SetEnabled(text);
    FValue->SetText(text ? String(PropertyGridValue(*row)) : String());
    // Selects the whole text, so that typing replaces the old value.
    if (text) SendMessageW(FValue->Handle(), EM_SETSEL, 0, -1);
    FChoice->Clear();
    FSet->Clear();
    if (choice) {
        const TTypeInfo& type = *row->Prop->Type;
        for (std::int64_t i = type.MinValue; i <= type.MaxValue; ++i) FChoice->AddItem(GetEnumName(&type, i));
        // Items start at MinValue, so the index is the distance from it: with a MinValue of 1,
        // value 3 is item 2.
        FChoice->SetItemIndex(static_cast<int>(row->Prop->Access.GetOrd(row->Instance) - type.MinValue));
    }
    if (set) {
        const TTypeInfo& element = *row->Prop->Type->ElementType;
        const auto bits = static_cast<std::uint64_t>(row->Prop->Access.GetOrd(row->Instance));
        // Bit i of the ordinal stands for element i: the value 5, binary 101, checks elements 0
        // and 2.
        for (std::int64_t i = element.MinValue; i <= element.MaxValue; ++i)
            FSet->AddItem(GetEnumName(&element, i), (bits >> i) & 1u);
    }
}

void TDesignPropertyPane::RowChosen(TObject*) {
    const TPropertyGridRow* row = ChosenRow();
    FRowPath = row ? row->Path : std::string();
    ShowEditor();
}

bool TDesignPropertyPane::Commit(const std::string& value) {
    if (!ChosenRow() || FSelection.Items().empty()) return true;
    // A copy: the commit makes the rows anew.
    const TPropertyGridRow row = *ChosenRow();
    return FCommit(row, value);
}

void TDesignPropertyPane::ChoiceChosen(TObject*) {
    const int index = FChoice->ItemIndex();
    if (index >= 0) Commit(FChoice->Items(index).ToUtf8());
}

void TDesignPropertyPane::SetElementClicked(TObject*) {
    if (!ChosenRow()) return;
    const TPropertyGridRow& row = *ChosenRow();
    const int element = FSet->ItemIndex();
    if (element < 0) return;
    // The whole set is committed, with the clicked element as the check box now stands.
    Commit(SetWithElement(row, element, FSet->Checked(element)));
}

void TDesignPropertyPane::ApplyClicked(TObject*) { ApplyValue(); }

void TDesignPropertyPane::ColourClicked(TObject*) { ChooseColour(); }

void TDesignPropertyPane::ChooseColour() {
    const TPropertyGridRow* row = ChosenRow();
    if (!row || !IsColourRow(*row)) return;
    try {
        const std::optional<int> chosen = FChooseColour(static_cast<int>(row->Prop->Access.GetOrd(row->Instance)));
        // As typed: by its name when it has one.
        if (chosen) Commit(SettingValue(*row, String(ColourText(*chosen))));
    } catch (const Exception& e) { FStatus(e.Message().ToUtf8()); }
}

bool TDesignPropertyPane::ApplyValue() {
    if (!ChosenRow()) return true;
    const TPropertyGridRow& row = *ChosenRow();
    try {
        // A handler's name goes on as typed. Other text passes through SettingValue, whose
        // Exception for an unfit value ends up in the status and as false.
        return Commit(row.Prop->Type->Kind == TTypeKind::Method ? FValue->Text().ToUtf8()
                                                                : SettingValue(row, FValue->Text()));
    } catch (const Exception& e) {
        FStatus(e.Message().ToUtf8());
        return false;
    }
}

bool TDesignPropertyPane::CommitValueField() {
    // Without the focus, or disabled for a set or a heading, the field has nothing to commit.
    if (GetFocus() != FValue->Handle() || !FValue->Enabled()) return true;
    // Only a value that differs from the row's is an edit.
    if (!ChosenRow() || FValue->Text().ToUtf8() == PropertyGridValue(*ChosenRow())) return true;
    return ApplyValue();
}

void TDesignPropertyPane::ValueKey(TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN) return;
    // Zero marks the key as handled.
    key = 0;
    ApplyValue();
}
