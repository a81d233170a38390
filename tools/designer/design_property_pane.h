// The design window's property grid pane: the selection's shared rows under their groups, a filter,
// and the editor of the chosen row (a text field with Apply, a drop-down list or a check list).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "design_property_grid.h"
#include "vcl/controls.h"

class TButton;
class TCheckListBox;
class TComboBox;
class TComponent;
class TDesignSelection;
class TEdit;
class TListBox;
class TWinControl;

class TDesignPropertyPane {
public:
    // Sets the row's value on each selected component; whether it took.
    using TCommit = std::function<bool(const TPropertyGridRow& row, const std::string& value)>;
    // Asked for a colour starting from the row's; none when cancelled.
    using TChooseColour = std::function<std::optional<int>(int colour)>;
    // Its controls are made on the host, which lays them out. status: tells why a typed value is
    // refused; bind: a double-clicked event row of the component; chooseColour: a colour row's
    // button or double click.
    TDesignPropertyPane(TWinControl* host, const TDesignSelection& selection, TCommit commit,
                        std::function<void(const std::string&)> status,
                        std::function<void(TComponent*, const std::string& event)> bind, TChooseColour chooseColour);
    TDesignPropertyPane(const TDesignPropertyPane&) = delete;
    TDesignPropertyPane& operator=(const TDesignPropertyPane&) = delete;

    TEdit* Filter() const { return FFilter; }
    TListBox* Properties() const { return FProperties; }
    TEdit* Value() const { return FValue; }
    TButton* Apply() const { return FApply; }
    TButton* Colour() const { return FColour; }
    TComboBox* Choice() const { return FChoice; }
    TCheckListBox* Set() const { return FSet; }

    // The rows the selection shares, made anew, the chosen one kept by its path.
    void Refresh();
    // The row of the path is the one chosen at the next refresh.
    void Choose(const std::string& path) { FRowPath = path; }
    // The grid's chosen row; null for none or a heading.
    const TPropertyGridRow* ChosenRow() const;
    // The value set on the chosen row; whether nothing was refused.
    bool Commit(const std::string& value);
    // The value field's text committed, when it has the focus; whether nothing was refused.
    bool CommitValueField();

private:
    void ShowEditor();
    bool ApplyValue();
    void RowChosen(TObject*);
    void RowDoubleClicked(TObject*);
    void FilterChanged(TObject*);
    void ChoiceChosen(TObject*);
    void SetElementClicked(TObject*);
    void ApplyClicked(TObject*);
    void ColourClicked(TObject*);
    // The colour chosen for the chosen colour row, committed as one edit.
    void ChooseColour();
    void ValueKey(TObject*, WORD& key, TShiftState shift);

    const TDesignSelection& FSelection;
    TCommit FCommit;
    std::function<void(const std::string&)> FStatus;
    std::function<void(TComponent*, const std::string&)> FBind;
    TChooseColour FChooseColour;
    TEdit* FFilter;        // shows the rows whose path holds its text
    TListBox* FProperties; // group headings and rows
    TEdit* FValue;
    TButton* FApply;
    TButton* FColour; // a colour row's dialog
    TComboBox* FChoice;
    TCheckListBox* FSet;
    std::vector<TPropertyGridRow> FRows;
    std::vector<int> FItemRows; // each line of the grid's row in FRows, -1 for a heading
    std::string FRowPath;       // the chosen row, kept across refreshes
};
