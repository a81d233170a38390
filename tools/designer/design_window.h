// The design window of `designer edit`: the palette, the form in design mode with its outlines
// and handles, the component tree, the property grid and the diagnostics of the selected panel.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "designer.h"
#include "design_commands.h"
#include "design_history.h"
#include "design_layout.h"
#include "design_recent_files.h"
#include "design_selection.h"
#include "design_property_grid.h"
#include "design_property_pane.h"
#include "design_kept_settings.h"
#include "design_settings.h"
#include "design_overlay.h"
#include "design_palette.h"
#include "design_snap.h"
#include "design_surface.h"
#include "design_tree.h"
#include "vcl/controls.h"

class TButton;
class TCheckListBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPanelReportRequest;
class TTreeView;
class TDesignHost;
class TDesignOverlayView;

// The design window's own controls, which a user (or a test acting as one) works with.
struct TDesignWindowParts {
    TComboBox* Pages;
    TListBox* Classes;
    TTreeView* Tree;
    TEdit* Filter;        // shows the property grid's rows whose path holds its text
    TListBox* Properties; // group headings and rows
    TEdit* Value;         // integers, characters, floats, strings, references, handler names
    TButton* Apply;
    TButton* Colour;    // a colour row's dialog
    TComboBox* Choice;  // enumerations and booleans
    TCheckListBox* Set; // sets
    TEdit* Diagnostics;
    TLabel* Status;
    std::vector<TButton*> Toolbar; // each a command's, in the table's order
};

class TDesignWindow : private TDesignSurfaceOwner {
public:
    // The recent files' menu items from here, after the command table's.
    static constexpr UINT kRecentFirstId = 0x2000;
    // Opens the form of the file, or a new one when path is empty; palette: the pages shown.
    TDesignWindow(std::vector<TPalettePage> palette, const std::string& path);
    ~TDesignWindow();
    TDesignWindow(const TDesignWindow&) = delete;
    TDesignWindow& operator=(const TDesignWindow&) = delete;

    // Runs the window's messages until it is closed.
    void Run();
    // Handles the messages there are now, as Run does.
    void ProcessMessages();
    bool Closed() const { return FClosed; }

    HWND Handle() const;
    TForm& Form() const { return FDocument->Form(); }
    const TDesignWindowParts& Parts() const { return FParts; }
    // The primary of the selection: the one the property grid's values and the diagnostics show.
    TComponent* Selected() const { return FSelection.Primary(); }
    const TDesignSelection& Selection() const { return FSelection; }
    const TDesignCommands& Commands() const { return FCommands; }
    // The toolbar button's command, or null.
    const TDesignCommand* ButtonCommand(const TButton* button) const;
    bool TabOrderMode() const { return FSurface->TabOrderMode(); }
    // Where the recent files are kept; a test points it elsewhere.
    TRecentFiles& RecentFiles() { return FRecent; }
    // The File menu's list of recent files, filled each time it opens.
    HMENU RecentMenu() const { return FRecentMenu; }
    const std::string& Path() const { return FPath; }
    bool Modified() const { return FModified; }

    // Asked when a window with unsaved edits closes or opens another form: IDYES, IDNO or
    // IDCANCEL. A message box unless replaced.
    std::function<int()> AskSaveChanges;
    // Asked for a file to open (save false) or to save to: empty for none. A file dialog unless replaced.
    std::function<std::string(bool save)> AskPath;
    // Asked for a colour (0x00BBGGRR) starting from the row's: none when cancelled. The system's
    // colour dialog unless replaced.
    std::function<std::optional<int>(int colour)> ChooseColour;
    // Shows the context menu at the screen point and gives the chosen item's id, 0 for none.
    // The system's popup menu unless replaced.
    std::function<UINT(HMENU menu, POINT screen)> ChooseFromMenu;

    // What the window draws and how a drag places; Apply after a change.
    TDesignSettings& Settings() { return FSettings; }
    // Shows them and keeps them for the next session.
    void ApplySettings();
    // Where the settings are kept; a test points it elsewhere, and the settings are read from there.
    void KeepSettingsIn(const std::string& key);
    // The guides of the drag under way, in the dragged control's parent's coordinates.
    const std::vector<TDesignGuide>& Guides() const { return FSurface->Guides(); }
    // The preview scenes drawn in the form's panels so far.
    int LivePreviewFrames() const;

    // The packages the form's preview (F9) loads; none: the designer's installed one.
    std::vector<std::filesystem::path> PreviewPackages;

    // The framework's standard controls, as the palette's first page.
    static TPalettePage StandardPage() { return TDesignPalette::StandardPage(); }

private:
    friend class TDesignHost;
    void Layout(std::vector<TPalettePage> palette);
    // The controls placed for the window's size now.
    void FitLayout();
    // A length of the window's layout, made at 96 dpi, at the display's.
    int Scaled(int length) const;
    // The table behind the keys, the menus and the toolbar.
    void MakeCommands();
    void MakeToolbar(int top);
    void ToolbarClicked(TObject* sender);
    // Runs the command when it can run now, else says why not.
    void Execute(const TDesignCommand& command);
    void MenuCommand(UINT id);
    void ContextMenu(POINT screen) override;
    bool KeyCommand(const MSG& msg);
    void RefreshTitle();
    void RefreshToolbar();
    void Arrange(int arrangement);
    void CopySelection(bool cut);
    void Paste();
    void Duplicate();
    void SelectAll();
    void ToFront(bool front);
    void SaveAs();
    void Remember(const std::string& path);
    void FillRecentMenu();
    void OpenRecent(std::size_t index);
    // Where a paste goes: the selected panel, else the primary's parent, else the form.
    TWinControl* PasteContainer();
    // The form, made anew from text by an edit: embedded again, with the selection found again by name.
    void Reattach(const std::vector<std::string>& selected);
    void Open(std::unique_ptr<TDesignForm> document, const std::string& path);
    // Runs one edit: the form's text before it goes to the undo history when the edit changed it.
    // An edit that fails changes nothing: the form goes back to its text from before. Whether it took.
    bool Edit(const std::function<void()>& change) override;
    void Commit(const std::string& before) override;
    void Restore(const std::string& text);
    // The form is as opened or saved now: an edit or an undo that brings it back to this text
    // leaves it unmodified.
    void KeepSavedText();
    void Undo();
    void Redo();
    bool Save();
    void OpenAsked();
    bool MayDiscard();
    bool Close();
    void Select(TComponent* component);
    void Select(std::vector<TComponent*> components) override;
    void Refresh() override;
    void RefreshDiagnostics();
    // Asks the panels for their reports before their windows are made (anew).
    void AskReports() override;
    // The value set on the row of each selected component, as one edit; whether it took.
    bool CommitRow(const TPropertyGridRow& row, const std::string& value);
    void SetStatus(const std::string& text) override;
    void RequestOverlay() override;
    void DrawOverlay() override;
    TDesignForm* Document() override { return FDocument.get(); }
    // Shows the form running, through `designer run` (F9).
    void Preview();
    void HandleMessage(MSG& msg);
    // A double click on an event's row binds it to the handler it names, or to one named after the
    // component and the event; on a control of the form, its OnPaint (else OnClick) likewise.
    void BindProposedHandler(TComponent* component, const std::string& event) override;

    std::unique_ptr<TDesignHost> FHost;
    std::unique_ptr<TDesignPalette> FPalette;
    std::unique_ptr<TDesignTree> FTree;
    std::unique_ptr<TDesignPropertyPane> FProperties;
    std::unique_ptr<TDesignSurface> FSurface; // the form shown, and the mouse on it
    TDesignWindowParts FParts{};
    TDesignLayout FLayout;
    SIZE FFirstClient{}, FLeastSize{}; // the client area it was laid out for, and the least frame
    std::unique_ptr<TDesignForm> FDocument;
    std::filesystem::path FPreviewFile; // the form as the last preview runs it
    std::string FPath;
    TDesignHistory FHistory;
    TDesignCommands FCommands;
    UINT FDpi = GetDpiForSystem();
    // A held key's repeat of the command run last: the same undo step goes on.
    bool FKeyRepeat = false, FJoinStep = false;
    const TDesignCommand* FLastCommand = nullptr;
    TRecentFiles FRecent{"Software\\OpenGLWrel\\Designer\\Recent Files"};
    HMENU FRecentMenu = nullptr; // owned by the menu bar
    std::vector<std::string> FRecentShown;
    bool FModified = false, FClosed = false;
    std::string FSavedText; // the form's text as last opened or saved
    TDesignSelection FSelection;
    std::vector<std::string> FReselect; // what an edit that reads the form anew selects after it
    TDesignSettings FSettings;
    TKeptSettings FKept{"Software\\OpenGLWrel\\Designer\\View"};
    COLORREF FCustomColours[16]{}; // the colour dialog's own, kept while the window lives
    std::unique_ptr<TDesignOverlayView> FOverlay;
    std::unique_ptr<TPanelReportRequest> FReports;
    int FReportsAsked = -1; // the form's component count when they were asked
};

// Opens the design window on the form (none: a new one) and runs it until it is closed.
int EditInDesignWindow(const TDesignPackages& packages, const std::vector<std::string>& forms);
