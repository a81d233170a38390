// The design window's command table: every command its keys, its menu bar, its toolbar and the
// form's context menu run, with when each can run.
#include "design_window.h"
#include "design_arrange.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// Fills FCommands, the one table behind every way to run a command; an entry pairs its names and
// keys with closures that test whether it can run, run it and, for settings, tell whether it is
// on. The closures read the window's state when called, so their answers follow the selection, the
// history and the settings. The order of the entries matters: ButtonCommand matches toolbar
// buttons to captioned entries by position, and both ToolbarClicked and RefreshToolbar rely on
// that match.
void TDesignWindow::MakeCommands() {
    const auto any = [this] { return !FSelection.Controls(&Form()).empty(); };
    // Gives back a test that holds its own copy of n, since the parameter is gone by the time the
    // test is called.
    const auto atLeast = [this](int n) {
        return [this, n] { return static_cast<int>(FSelection.Controls(&Form()).size()) >= n; };
    };
    const auto key = [](WORD k, bool ctrl = false, bool shift = false) { return TDesignShortcut{k, ctrl, shift}; };
    // The form's own keys: the arrows and Delete go to the lists and fields elsewhere.
    const auto formKey = [](WORD k, bool shift = false) { return TDesignShortcut{k, false, shift, false, false}; };
    // Keys that mean the same in a text field.
    const auto everywhere = [](WORD k, bool ctrl = false, bool shift = false) {
        return TDesignShortcut{k, ctrl, shift, true, true};
    };
    TDesignCommands& c = FCommands;
    c.Add({"Open...", "File", key('O', true), "Open", false, false, false, nullptr, [this] { OpenAsked(); }});
    // A value still being typed in the property grid is committed first, so that the file gets it;
    // when that commit gives false, nothing is saved.
    c.Add({"Save", "File", everywhere('S', true), "Save", false, false, false, nullptr, [this] {
               if (FProperties->CommitValueField()) Save();
           }});
    c.Add({"Save As...", "File", everywhere('S', true, true), "", false, false, false, nullptr, [this] {
               if (FProperties->CommitValueField()) SaveAs();
           }});
    c.Add({"Preview", "File", everywhere(VK_F9), "Run", false, true, false, nullptr, [this] { Preview(); }});

    c.Add({"Undo", "Edit", key('Z', true), "Undo", false, false, false, [this] { return FHistory.CanUndo(); },
           [this] { Undo(); }});
    c.Add({"Redo", "Edit", key('Y', true), "Redo", false, false, false, [this] { return FHistory.CanRedo(); },
           [this] { Redo(); }});
    c.Add({"Cut", "Edit", key('X', true), "Cut", true, true, false, any, [this] { CopySelection(true); }});
    c.Add({"Copy", "Edit", key('C', true), "Copy", true, false, false, any, [this] { CopySelection(false); }});
    // Has no condition because Paste reads the clipboard itself and says in the status when there
    // is no text.
    c.Add({"Paste", "Edit", key('V', true), "Paste", true, false, false, nullptr, [this] { Paste(); }});
    c.Add({"Duplicate", "Edit", key('D', true), "", true, false, false, any, [this] { Duplicate(); }});
    c.Add({"Delete", "Edit", formKey(VK_DELETE), "", true, false, false, any, [this] { FSurface->RemoveSelected(); }});
    c.Add({"Select All", "Edit", key('A', true), "", false, true, false, nullptr, [this] { SelectAll(); }});
    // The mode is tested first because the call toggles: without the test, Escape would turn tab
    // order mode on when it was off.
    c.Add({"Select the Form", "Edit", formKey(VK_ESCAPE), "", false, false, false, nullptr, [this] {
               FPalette->Forget();
               if (FSurface->TabOrderMode()) FSurface->ToggleTabOrderMode();
               Select(&Form());
           }});

    c.Add({"Bring to Front", "Arrange", {}, "Front", true, true, false, any, [this] { ToFront(true); }});
    c.Add({"Send to Back", "Arrange", {}, "Back", true, false, false, any, [this] { ToFront(false); }});
    const struct {
        const char* Name;
        const char* Button;
        TArrangement Arrangement;
        // True on the first row of each group: aligning, spacing, sizing, centring.
        bool Separated;
    } arrangements[] = {
        {"Align Left Edges", "Lefts", TArrangement::Lefts, true},
        {"Align Right Edges", "Rights", TArrangement::Rights, false},
        {"Align Top Edges", "Tops", TArrangement::Tops, false},
        {"Align Bottom Edges", "Bottoms", TArrangement::Bottoms, false},
        {"Align Horizontal Centres", "H mid", TArrangement::HorizontalCentres, false},
        {"Align Vertical Centres", "V mid", TArrangement::VerticalCentres, false},
        {"Space Evenly Across", "Across", TArrangement::SpaceAcross, true},
        {"Space Evenly Down", "Down", TArrangement::SpaceDown, false},
        {"Make Same Width", "Width", TArrangement::SameWidth, true},
        {"Make Same Height", "Height", TArrangement::SameHeight, false},
        {"Make Same Size", "Size", TArrangement::SameSize, false},
        {"Centre in Parent", "Centre", TArrangement::CentreInParent, true},
    };
    for (const auto& a : arrangements) {
        // Copied out as the int that Arrange takes, because the rows are local and gone when the
        // command runs.
        const int arrangement = static_cast<int>(a.Arrangement);
        // The least number of selected controls depends on the arrangement: where
        // ArrangementMinimum gives 2, one selected control leaves the command disabled.
        c.Add({a.Name,
               "Arrange",
               {},
               a.Button,
               true,
               a.Separated,
               false,
               atLeast(ArrangementMinimum(a.Arrangement)),
               [this, arrangement] { Arrange(arrangement); }});
    }
    // The arrows move the selection a pixel, with Shift they size it: a held key is one step.
    const struct {
        const char* Name;
        WORD Key;
        bool Shift;
        // Pixels added to left, top, width and height: Wider is 0, 0, 1, 0.
        int Dx, Dy, Dw, Dh;
    } nudges[] = {
        {"Move Left", VK_LEFT, false, -1, 0, 0, 0}, {"Move Right", VK_RIGHT, false, 1, 0, 0, 0},
        {"Move Up", VK_UP, false, 0, -1, 0, 0},     {"Move Down", VK_DOWN, false, 0, 1, 0, 0},
        {"Narrower", VK_LEFT, true, 0, 0, -1, 0},   {"Wider", VK_RIGHT, true, 0, 0, 1, 0},
        {"Shorter", VK_UP, true, 0, 0, 0, -1},      {"Taller", VK_DOWN, true, 0, 0, 0, 1},
    };
    // The closure keeps a copy of the whole row. The last flag before the condition is true for
    // these commands alone, the ones whose key is meant to be held.
    for (const auto& n : nudges)
        c.Add({n.Name, "", formKey(n.Key, n.Shift), "", false, false, true, any,
               [this, n] { FSurface->Nudge(n.Dx, n.Dy, n.Dw, n.Dh); }});

    c.Add({"Tab Order", "View", {}, "Tabs", true, true, false, nullptr, [this] { FSurface->ToggleTabOrderMode(); }});

    // What the window draws and how a drag places: settings that are on or off (the toolbar is full).
    const struct {
        const char* Name;
        // A pointer to member lets one loop serve all the switches; it fits bool fields only, so
        // the grid size has its own loop below.
        bool TDesignSettings::*Setting;
        bool Separated;
    } toggles[] = {
        {"Live Preview", &TDesignSettings::LivePreview, true},
        {"Show Grid", &TDesignSettings::ShowGrid, true},
        {"Snap to Grid", &TDesignSettings::SnapToGrid, false},
        {"Alignment Guides", &TDesignSettings::Guides, false},
    };
    for (const auto& t : toggles) {
        bool TDesignSettings::*setting = t.Setting;
        c.Add({t.Name,
               "View",
               {},
               "",
               false,
               t.Separated,
               false,
               nullptr,
               [this, setting] {
                   // The inner parentheses are needed, as ! binds tighter than .* and would
                   // otherwise apply to FSettings.
                   FSettings.*setting = !(FSettings.*setting);
                   ApplySettings();
               },
               [this, setting] { return FSettings.*setting; }});
    }
    // The sizes act as one choice: picking 8 unchecks 4 and 16, and a size outside the three
    // leaves them all unchecked.
    for (const int size : {4, 8, 16}) {
        c.Add({"Grid " + std::to_string(size) + " Pixels",
               "View",
               {},
               "",
               false,
               size == 4,
               false,
               nullptr,
               [this, size] {
                   FSettings.GridSize = size;
                   ApplySettings();
               },
               [this, size] { return FSettings.GridSize == size; }});
    }
}

// Counts only the entries with a caption: Open is 0, Save is 1, Save As is passed over and Preview
// is 2, so the third button gives Preview.
const TDesignCommand* TDesignWindow::ButtonCommand(const TButton* button) const {
    std::size_t index = 0;
    for (const TDesignCommand& command : FCommands.All()) {
        if (command.Button.empty()) continue;
        // The bound is tested first, so a toolbar with fewer buttons than captioned entries is not
        // read past its end.
        if (index < FParts.Toolbar.size() && FParts.Toolbar[index] == button) return &command;
        ++index;
    }
    return nullptr;
}

// A sender that is no TButton becomes null, matches no button and does nothing.
void TDesignWindow::ToolbarClicked(TObject* sender) {
    if (const TDesignCommand* command = ButtonCommand(dynamic_cast<TButton*>(sender))) Execute(*command);
}

// The conditions are evaluated now and not watched, so this has to run again after a change they
// depend on, such as a new selection or an undo.
void TDesignWindow::RefreshToolbar() {
    for (TButton* button : FParts.Toolbar)
        if (const TDesignCommand* command = ButtonCommand(button)) button->SetEnabled(FCommands.IsEnabled(*command));
}
