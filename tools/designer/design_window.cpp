// The design window: its controls laid out, the form embedded in it, its message loop with the
// shortcuts that act anywhere in it, the selection shown in each control, and the overlay drawn
// over the form.
#include "design_window.h"
#include <commdlg.h>
#include "design_grid.h"
#include "design_live_preview.h"
#include "design_overlay.h"
#include "design_mark_windows.h"
#include "panel_reports.h"
#include "rtl/exceptions.h"
#include "vcl/comctrls.h"
#include "vcl/design.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace {

constexpr UINT kDrawOverlay = WM_APP + 1;
constexpr int kFormX = 196;

} // namespace

// The design window's top-level form: it asks before closing and draws the overlay when asked.
class TDesignHost : public TForm {
public:
    TDesignHost(TDesignWindow& window) : TForm(nullptr), FWindow(window) {}
    void Dispatch(void* message) override {
        auto& m = *static_cast<TMessage*>(message);
        if (m.Msg == WM_CLOSE) {
            FWindow.Close();
            return;
        }
        if (m.Msg == kDrawOverlay) {
            FWindow.FOverlayPosted = false;
            FWindow.DrawOverlay();
            return;
        }
        TForm::Dispatch(message);
    }

private:
    TDesignWindow& FWindow;
};

TDesignWindow::TDesignWindow(std::vector<TPalettePage> palette, const std::string& path)
    : FPalette(std::move(palette)), FHost(new TDesignHost(*this)) {
    AskSaveChanges = [this] {
        const std::wstring text =
            L"Save the changes to " + std::filesystem::u8path(FPath.empty() ? "the new form" : FPath).wstring() + L"?";
        return MessageBoxW(Handle(), text.c_str(), L"Designer", MB_YESNOCANCEL | MB_ICONQUESTION);
    };
    AskPath = [this](bool save) -> std::string {
        wchar_t file[MAX_PATH] = L"";
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = Handle();
        dialog.lpstrFilter = L"Forms (*.txt)\0*.txt\0All files\0*.*\0";
        dialog.lpstrFile = file;
        dialog.nMaxFile = MAX_PATH;
        dialog.lpstrDefExt = L"txt";
        dialog.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
        if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return {};
        const std::wstring chosen(file);
        return String(std::u16string(chosen.begin(), chosen.end())).ToUtf8();
    };
    SetDesignMessageHook(&TDesignWindow::DesignHook, this);
    try {
        FHost->SetCaption("Designer");
        FHost->SetClientWidth(1120);
        FHost->SetClientHeight(720);
        Layout();
        FHost->HandleNeeded();
        FMarks = std::make_unique<TDesignMarkWindows>(FSurface->Handle());
        FLivePreview = std::make_unique<TDesignLivePreview>();
        Open(path.empty() ? std::make_unique<TDesignForm>() : std::make_unique<TDesignForm>(path), path);
        FHost->Show();
    } catch (...) {
        FMarks.reset();
        SetDesignMessageHook(nullptr, nullptr);
        throw;
    }
}

TDesignWindow::~TDesignWindow() {
    if (!FPreviewFile.empty()) DeleteFileW(FPreviewFile.c_str());
    FMarks.reset();
    FLivePreview.reset();
    FReports.reset();
    FDocument.reset();
    SetDesignMessageHook(nullptr, nullptr);
    FHost->Destroying();
}

HWND TDesignWindow::Handle() const { return FHost->Handle(); }

int TDesignWindow::LivePreviewFrames() const { return FLivePreview->Frames(); }

void TDesignWindow::ApplySettings() { Refresh(); }

void TDesignWindow::Layout() {
    TForm* host = FHost.get();
    auto label = [host](const char* text, int x, int y, int w) {
        auto* l = new TLabel(host);
        l->SetParent(host);
        l->SetCaption(text);
        l->SetBounds(x, y, w, 16);
        return l;
    };
    auto place = [host](auto* control, int x, int y, int w, int h) {
        control->SetParent(host);
        control->SetBounds(x, y, w, h);
        return control;
    };
    label("Palette", 4, 4, 180);
    FParts.Pages = place(new TComboBox(host), 4, 22, 186, 200);
    FParts.Classes = place(new TListBox(host), 4, 50, 186, 200);
    label("Components", 4, 256, 180);
    FParts.Tree = place(new TTreeView(host), 4, 274, 186, 190);
    label("Properties", 760, 4, 200);
    FParts.Properties = place(new TListBox(host), 760, 22, 356, 380);
    FParts.Value = place(new TEdit(host), 760, 408, 276, 22);
    FParts.Apply = place(new TButton(host), 1040, 407, 76, 24);
    FParts.Apply->SetCaption("Apply");
    FParts.Choice = place(new TComboBox(host), 760, 408, 356, 240);
    FParts.Set = place(new TCheckListBox(host), 760, 436, 356, 150);
    FSurface = place(new TPanel(host), kFormX, 4, 556, 462);
    FSurface->SetCaption("");
    FSurface->SetColor(static_cast<TColor>(0xFF00000C)); // COLOR_APPWORKSPACE
    label("Diagnostics", kFormX, 470, 200);
    FParts.Diagnostics = place(new TEdit(host), kFormX, 488, 556, 206);
    FParts.Diagnostics->SetMultiLine(true);
    FParts.Diagnostics->SetReadOnly(true);
    FParts.Status = place(new TLabel(host), 4, 700, 1112, 18);

    for (const TPalettePage& page : FPalette) FParts.Pages->AddItem(String(page.Name));
    FParts.Pages->OnChange = TNotifyEvent::Bind<&TDesignWindow::PageChosen>(this);
    FParts.Classes->OnChange = TNotifyEvent::Bind<&TDesignWindow::ClassChosen>(this);
    FParts.Tree->OnChange = TNotifyEvent::Bind<&TDesignWindow::TreeChosen>(this);
    FParts.Properties->OnChange = TNotifyEvent::Bind<&TDesignWindow::RowChosen>(this);
    FParts.Choice->OnChange = TNotifyEvent::Bind<&TDesignWindow::ChoiceChosen>(this);
    FParts.Set->OnClickCheck = TNotifyEvent::Bind<&TDesignWindow::SetElementClicked>(this);
    FParts.Apply->OnClick = TNotifyEvent::Bind<&TDesignWindow::ApplyClicked>(this);
    FParts.Value->OnKeyDown = TKeyEvent::Bind<&TDesignWindow::ValueKey>(this);
    if (!FPalette.empty()) {
        FParts.Pages->SetItemIndex(0);
        PageChosen(nullptr);
    }
}

void TDesignWindow::Embed() {
    // The form lives inside the design window, framed as it will be, at its own place within the
    // design surface: its Left and Top stay what the form stores.
    TForm& form = Form();
    HWND window = form.Handle();
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) |
                          WS_CHILD | WS_CLIPSIBLINGS);
    SetParent(window, FSurface->Handle());
    SetWindowPos(window, HWND_TOP, form.Left(), form.Top(), 0, 0, SWP_NOSIZE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void TDesignWindow::Open(std::unique_ptr<TDesignForm> document, const std::string& path) {
    std::unique_ptr<TDesignForm> former = std::move(FDocument);
    FDocument = std::move(document);
    FSelected = nullptr;
    FPath = path;
    AskReports();
    Embed();
    former.reset();
    FHistory.Clear();
    FModified = false;
    Select(&Form());
    SetStatus(path.empty() ? "new form" : "opened " + path);
}

void TDesignWindow::Run() {
    MSG msg;
    while (!FClosed && GetMessageW(&msg, nullptr, 0, 0) > 0) HandleMessage(msg);
}

void TDesignWindow::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) HandleMessage(msg);
}

void TDesignWindow::HandleMessage(MSG& msg) {
    if (Shortcut(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool TDesignWindow::Shortcut(const MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F9 && (msg.hwnd == Handle() || IsChild(Handle(), msg.hwnd))) {
        Preview();
        return true;
    }
    if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return false;
    // A text field keeps its own Ctrl+Z; the form's keys reach the design surface anyway.
    TWinControl* target = TWinControl::FindControl(msg.hwnd);
    if (!target || dynamic_cast<TEdit*>(target) || target->ComponentState().Contains(csDesigning)) return false;
    if (!IsChild(Handle(), msg.hwnd)) return false;
    try {
        return CommandKey(static_cast<WORD>(msg.wParam));
    } catch (const Exception& e) {
        SetStatus(e.Message().ToUtf8());
        return true;
    }
}

bool TDesignWindow::CommandKey(WORD key) {
    switch (key) {
    case 'Z': Undo(); return true;
    case 'Y': Redo(); return true;
    case 'S': Save(); return true;
    case 'O': OpenAsked(); return true;
    default: return false;
    }
}

void TDesignWindow::RequestOverlay() {
    if (FOverlayPosted) return;
    FOverlayPosted = PostMessageW(Handle(), kDrawOverlay, 0, 0);
}

void TDesignWindow::DrawOverlay() {
    // The children's pending paints first: what the designer draws goes over them.
    TForm& form = Form();
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(form.Components(i)); w && w->HandleAllocated())
            UpdateWindow(w->Handle());
    if (!form.HandleAllocated()) return;
    if (FSettings.ShowGrid) DrawDesignGrid(&form, FSettings.GridSize);
    std::vector<TDesignMark> marks = DesignMarks(&form, dynamic_cast<TControl*>(FSelected));
    const std::vector<TDesignMark> guides = GuideMarks(FGuides, FGuideOrigin, FGuideSpan);
    marks.insert(marks.end(), guides.begin(), guides.end());
    FLivePreview->Draw(form, FSettings.LivePreview, FReports ? FReports->Reports() : std::vector<TPanelReport>{},
                       marks, [this](const std::string& failure) { SetStatus(failure); });
    ShowMarks(marks);
}

void TDesignWindow::ShowMarks(const std::vector<TDesignMark>& marks) {
    // Within the form's client area, where the design surface holds it.
    RECT within{};
    GetClientRect(Form().Handle(), &within);
    MapWindowPoints(Form().Handle(), FSurface->Handle(), reinterpret_cast<POINT*>(&within), 2);
    FMarks->Show(marks, POINT{within.left, within.top}, within);
}

void TDesignWindow::Select(TComponent* component) {
    FSelected = component;
    Refresh();
}

void TDesignWindow::Refresh() {
    RefreshTree();
    RefreshPropertyGrid();
    RefreshDiagnostics();
    std::string title = "Designer - " + (FPath.empty() ? std::string("new form") : FPath) + (FModified ? " *" : "");
    FHost->SetCaption(String(title));
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrawOverlay();
}

void TDesignWindow::SetStatus(const std::string& text) { FParts.Status->SetCaption(String(text)); }
