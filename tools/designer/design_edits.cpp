// The design window's edits: each kept in the undo history, undone and redone by the form's text;
// saving, opening another form and closing, which ask before unsaved edits are lost.
#include "design_window.h"
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"
#include "vcl/forms.h"

// Runs the change as one undoable step, or puts the form back as it was when it throws an
// Exception. The selection is remembered by name because a form made anew has other component
// objects.
bool TDesignWindow::Edit(const std::function<void()>& change) {
    const std::string before = FDocument->Text();
    const int generation = FDocument->Generation();
    const std::vector<std::string> selected = FSelection.Names();
    bool took = true;
    try {
        change();
    } catch (const Exception& e) {
        SetStatus(e.Message().ToUtf8());
        took = false;
    }
    if (!took) {
        // Cleared after a refusal too, or the names would be selected by a later edit that
        // rebuilds the form.
        FReselect.clear();
        // Refused: the form as it was, whatever the edit did before its fault.
        std::string now;
        // If the text cannot be written, now stays empty, differs from before and so forces the
        // restore.
        try {
            now = FDocument->Text();
        } catch (const Exception&) {}
        // The generation counts even when the text is equal: the components are then new objects
        // and must be attached again.
        if (now != before || FDocument->Generation() != generation) {
            FDocument->Restore(before);
            Reattach(selected);
        }
        Refresh();
        return false;
    }
    // Made anew from text: what held the form's components is gone, they are found again by name.
    if (FDocument->Generation() != generation) Reattach(FReselect.empty() ? selected : FReselect);
    FReselect.clear();
    Commit(before);
    return true;
}

void TDesignWindow::Commit(const std::string& before) {
    std::string now;
    try {
        now = FDocument->Text();
    } catch (const Exception& e) { SetStatus("the form cannot be written now: " + e.Message().ToUtf8()); }
    // An edit that changed nothing adds no undo step, nor does text that could not be written.
    if (!now.empty() && now != before) {
        // A joined edit adds no step of its own, so an undo goes back past it to the last text
        // recorded.
        if (!FJoinStep) FHistory.Done(before);
        // Compared with the saved text, so an edit that leads back to it clears the mark.
        FModified = now != FSavedText;
    }
    Refresh();
}

void TDesignWindow::Reattach(const std::vector<std::string>& selected) {
    FSelection.Clear();
    // The panels must be asked before Embed, since their reports are requested before their
    // windows are made.
    AskReports();
    FSurface->Embed(Form());
    std::vector<TComponent*> again;
    for (const std::string& name : selected)
        if (TComponent* c = SameText(String(name), Form().Name()) ? &Form() : Form().FindComponent(String(name)))
            again.push_back(c);
    // When none of the names is found, the form itself is selected, so the selection does not end
    // up empty.
    FSelection.Assign(again.empty() ? std::vector<TComponent*>{&Form()} : again);
}

void TDesignWindow::Restore(const std::string& text) {
    // The names are read while the components still exist; FDocument->Restore replaces them.
    const std::vector<std::string> selected = FSelection.Names();
    FSelection.Clear();
    FDocument->Restore(text);
    Reattach(selected);
    FModified = text != FSavedText;
    Refresh();
}

void TDesignWindow::KeepSavedText() {
    FModified = false;
    try {
        FSavedText = FDocument->Text();
    } catch (const Exception&) {
        // Text that cannot be written matches none an edit makes: every edit then marks the form.
        FSavedText.clear();
    }
}

void TDesignWindow::Undo() {
    if (!FHistory.CanUndo()) return SetStatus("nothing to undo");
    // The history is handed the current text, which a redo needs to come back to.
    Restore(FHistory.Undo(FDocument->Text()));
    SetStatus("undone");
}

void TDesignWindow::Redo() {
    if (!FHistory.CanRedo()) return SetStatus("nothing to redo");
    Restore(FHistory.Redo(FDocument->Text()));
    SetStatus("redone");
}

bool TDesignWindow::Save() {
    std::string path = FPath;
    if (path.empty()) path = AskPath(true);
    if (path.empty()) return false;
    try {
        FDocument->Save(path);
    } catch (const Exception& e) {
        SetStatus(e.Message().ToUtf8());
        return false;
    }
    // The path changes only after the write succeeded, so a failed save leaves the form tied to
    // its former file.
    FPath = path;
    KeepSavedText();
    RefreshTitle();
    SetStatus("saved " + path);
    Remember(path);
    return true;
}

void TDesignWindow::SaveAs() {
    const std::string former = FPath;
    // With no path, Save asks for one; when it is cancelled or fails, the former path comes back.
    FPath.clear();
    if (!Save()) FPath = former;
}

bool TDesignWindow::MayDiscard() {
    if (!FModified) return true;
    switch (AskSaveChanges()) {
    // A save that is cancelled or fails counts as a no, so the caller does not go on and lose the
    // edits.
    case IDYES: return Save();
    case IDNO: return true;
    default: return false;
    }
}

void TDesignWindow::OpenAsked() {
    if (!MayDiscard()) return;
    const std::string path = AskPath(false);
    if (path.empty()) return;
    try {
        // The file is loaded before Open is entered, so one that cannot be read leaves the current
        // form in place.
        Open(std::make_unique<TDesignForm>(path), path);
        Remember(path);
    } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
}

// A failure here is only reported: the save or opening before it has already succeeded.
void TDesignWindow::Remember(const std::string& path) {
    try {
        FRecent.Add(path);
    } catch (const Exception& e) { SetStatus("the recent files are not kept: " + e.Message().ToUtf8()); }
}

void TDesignWindow::FillRecentMenu() {
    while (GetMenuItemCount(FRecentMenu) > 0) DeleteMenu(FRecentMenu, 0, MF_BYPOSITION);
    // A copy of the list as the menu shows it, so that OpenRecent's index means the item the user
    // saw.
    FRecentShown = FRecent.Files();
    for (std::size_t i = 0; i < FRecentShown.size(); ++i) {
        const std::wstring text = L"&" + std::to_wstring(i + 1) + L" " + FilePath(FRecentShown[i]).wstring();
        AppendMenuW(FRecentMenu, MF_STRING, kRecentFirstId + i, text.c_str());
    }
    if (FRecentShown.empty()) AppendMenuW(FRecentMenu, MF_STRING | MF_GRAYED, 0, L"(none yet)");
}

void TDesignWindow::OpenRecent(std::size_t index) {
    if (index >= FRecentShown.size() || !MayDiscard()) return;
    const std::string path = FRecentShown[index];
    try {
        Open(std::make_unique<TDesignForm>(path), path);
        Remember(path);
    } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
}

bool TDesignWindow::Close() {
    if (!MayDiscard()) return false;
    // The window is only hidden and marked closed here, not destroyed.
    FClosed = true;
    ShowWindow(Handle(), SW_HIDE);
    return true;
}
