// The design window of `designer edit`: the palette, the form in design mode with its outlines
// and handles, the component tree, the property grid and the diagnostics of the selected panel.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "designer.h"
#include "design_history.h"
#include "design_property_grid.h"
#include "design_settings.h"
#include "design_overlay.h"
#include "design_snap.h"
#include "vcl/controls.h"

class TButton;
class TCheckListBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPanel;
class TPanelReportRequest;
class TTreeView;
class TDesignHost;
class TDesignLivePreview;
class TDesignMarkWindows;

// The design window's own controls, which a user (or a test acting as one) works with.
struct TDesignWindowParts {
    TComboBox* Pages;
    TListBox* Classes;
    TTreeView* Tree;
    TListBox* Properties;
    TEdit* Value; // integers, characters, floats, strings, references, handler names
    TButton* Apply;
    TComboBox* Choice;  // enumerations and booleans
    TCheckListBox* Set; // sets
    TEdit* Diagnostics;
    TLabel* Status;
};

class TDesignWindow {
public:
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
    TComponent* Selected() const { return FSelected; }
    const std::string& Path() const { return FPath; }
    bool Modified() const { return FModified; }

    // Asked when a window with unsaved edits closes or opens another form: IDYES, IDNO or
    // IDCANCEL. A message box unless replaced.
    std::function<int()> AskSaveChanges;
    // Asked for a file to open (save false) or to save to: empty for none. A file dialog unless replaced.
    std::function<std::string(bool save)> AskPath;

    // What the window draws and how a drag places; Apply after a change.
    TDesignSettings& Settings() { return FSettings; }
    void ApplySettings();
    // The guides of the drag under way, in the dragged control's parent's coordinates.
    const std::vector<TDesignGuide>& Guides() const { return FGuides; }
    // The preview scenes drawn in the form's panels so far.
    int LivePreviewFrames() const;

    // The packages the form's preview (F9) loads; none: the designer's installed one.
    std::vector<std::filesystem::path> PreviewPackages;

    // The framework's standard controls, as the palette's first page.
    static TPalettePage StandardPage();

private:
    friend class TDesignHost;
    static bool DesignHook(void* self, TWinControl* control, TMessage& message);
    bool SurfaceMessage(TWinControl* control, TMessage& message);
    void Layout();
    void Embed();
    void Open(std::unique_ptr<TDesignForm> document, const std::string& path);
    // Runs one edit: the form's text before it goes to the undo history when the edit changed it.
    void Edit(const std::function<void()>& change);
    void Commit(const std::string& before);
    void Restore(const std::string& text);
    void Undo();
    void Redo();
    bool Save();
    void OpenAsked();
    bool MayDiscard();
    bool Close();
    void Select(TComponent* component);
    void Refresh();
    void RefreshTree();
    void RefreshPropertyGrid();
    void RefreshDiagnostics();
    // Asks the panels for their reports before their windows are made (anew).
    void AskReports();
    void ShowEditor();
    void CommitRow(const std::string& value);
    void SetStatus(const std::string& text);
    void RequestOverlay();
    void DrawOverlay();
    // Shows the outlines, names, handles and guides above the form's windows.
    void ShowMarks(const std::vector<TDesignMark>& marks);
    // Where the drag's bounds go: the settings' grid and guides, or as they are with Alt held.
    RECT Snapped(const TControl* control, RECT bounds, TMovedEdges moved);
    void Place(const RECT& bounds);
    void MouseDown(POINT p);
    void MouseMove(POINT p);
    void MouseUp(POINT p);
    // The selection, dragged to where the container is, goes into it at the same place on the form.
    void MoveInto(TWinControl* container);
    bool Key(WORD key);
    // Ctrl+Z, Ctrl+Y, Ctrl+S and Ctrl+O anywhere in the window but in a text field; F9 anywhere.
    bool Shortcut(const MSG& msg);
    bool CommandKey(WORD key);
    // Shows the form running, through `designer run` (F9).
    void Preview();
    void HandleMessage(MSG& msg);
    void Nudge(int dx, int dy, int dw, int dh);
    void RemoveSelected();
    void PageChosen(TObject*);
    void ClassChosen(TObject*);
    void TreeChosen(TObject*);
    void RowChosen(TObject*);
    void ChoiceChosen(TObject*);
    void SetElementClicked(TObject*);
    void ApplyClicked(TObject*);
    void ValueKey(TObject*, WORD& key, TShiftState shift);

    std::vector<TPalettePage> FPalette;
    std::unique_ptr<TDesignHost> FHost;
    TDesignWindowParts FParts{};
    TPanel* FSurface = nullptr; // where the form is shown
    std::unique_ptr<TDesignForm> FDocument;
    std::filesystem::path FPreviewFile; // the form as the last preview runs it
    std::string FPath;
    TDesignHistory FHistory;
    bool FModified = false, FClosed = false, FOverlayPosted = false;
    TComponent* FSelected = nullptr;
    std::vector<TComponent*> FTreeItems;
    std::vector<TPropertyGridRow> FRows;
    std::string FRowPath; // the property grid's chosen row, kept across refreshes
    TClass FPlacing = nullptr;
    // A press on the form: what it started and where.
    enum class TDrag { None, Place, Move, Resize } FDrag = TDrag::None;
    int FHandle = -1;
    POINT FPressed{};
    RECT FStartBounds{};
    std::string FBeforeDrag;
    TDesignSettings FSettings;
    std::unique_ptr<TDesignMarkWindows> FMarks;
    std::unique_ptr<TDesignLivePreview> FLivePreview;
    std::vector<TDesignGuide> FGuides;
    POINT FGuideOrigin{}; // the guides' parent's client origin on the form
    SIZE FGuideSpan{};    // and its client size
    std::unique_ptr<TPanelReportRequest> FReports;
    int FReportsAsked = -1; // the form's component count when they were asked
};

// Opens the design window on the form (none: a new one) and runs it until it is closed.
int EditInDesignWindow(const TDesignPackages& packages, const std::vector<std::string>& forms);
