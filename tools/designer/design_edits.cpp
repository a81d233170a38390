// The design window's edits: each kept in the undo history, undone and redone by the form's text;
// saving, opening another form and closing, which ask before unsaved edits are lost.
#include "design_window.h"
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"
#include "vcl/forms.h"

void TDesignWindow::Edit(const std::function<void()>& change) {
    const std::string before = WriteComponentToText(&Form());
    try {
        change();
    } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
    // One that failed halfway may have changed the form all the same.
    Commit(before);
}

void TDesignWindow::Commit(const std::string& before) {
    std::string now;
    try {
        now = WriteComponentToText(&Form());
    } catch (const Exception& e) { SetStatus("the form cannot be written now: " + e.Message().ToUtf8()); }
    if (!now.empty() && now != before) {
        FHistory.Done(before);
        FModified = true;
    }
    Refresh();
}

void TDesignWindow::Restore(const std::string& text) {
    const std::string selected = FSelected ? NameOf(FSelected) : std::string();
    FSelected = nullptr;
    FDocument->Restore(text);
    AskReports();
    Embed();
    TComponent* again = Form().FindComponent(String(selected));
    FModified = true;
    Select(again ? again : &Form());
}

void TDesignWindow::Undo() {
    if (!FHistory.CanUndo()) return SetStatus("nothing to undo");
    Restore(FHistory.Undo(WriteComponentToText(&Form())));
    SetStatus("undone");
}

void TDesignWindow::Redo() {
    if (!FHistory.CanRedo()) return SetStatus("nothing to redo");
    Restore(FHistory.Redo(WriteComponentToText(&Form())));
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
    FPath = path;
    FModified = false;
    SetStatus("saved " + path);
    return true;
}

bool TDesignWindow::MayDiscard() {
    if (!FModified) return true;
    switch (AskSaveChanges()) {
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
        Open(std::make_unique<TDesignForm>(path), path);
    } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
}

bool TDesignWindow::Close() {
    if (!MayDiscard()) return false;
    FClosed = true;
    ShowWindow(Handle(), SW_HIDE);
    return true;
}
