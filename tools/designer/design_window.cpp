// The design window: its controls laid out, the form embedded in it, its message loop with the
// shortcuts that act anywhere in it, the selection shown in each control, and the overlay drawn
// over the form.
#include "design_window.h"
#include <commdlg.h>
#include "design_overlay_view.h"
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
constexpr int kToolbarHeight = 28; // the controls below the toolbar start there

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
            FWindow.FOverlay->Arrived();
            FWindow.DrawOverlay();
            return;
        }
        // A menu's item; a control's notification comes with its window.
        if (m.Msg == WM_COMMAND && m.LParam == 0 && HIWORD(m.WParam) == 0) {
            FWindow.MenuCommand(LOWORD(m.WParam));
            return;
        }
        if (m.Msg == WM_INITMENUPOPUP) {
            const auto menu = reinterpret_cast<HMENU>(m.WParam);
            if (menu == FWindow.FRecentMenu) FWindow.FillRecentMenu();
            else FWindow.FCommands.UpdateMenu(menu);
            return;
        }
        TForm::Dispatch(message);
    }
    // Alt held through a mouse press (to place or drag freely) was the press's modifier: its
    // release is taken here, so that it does not open the menu bar as a tap of Alt alone does.
    bool TakesAltRelease(const MSG& msg) {
        switch (msg.message) {
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_MENU && !(msg.lParam & (1 << 30))) FAltModifiedAPress = false;
            return false;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (GetKeyState(VK_MENU) < 0) FAltModifiedAPress = true;
            return false;
        case WM_SYSKEYUP:
            if (msg.wParam != VK_MENU || !FAltModifiedAPress) return false;
            FAltModifiedAPress = false;
            return true;
        default: return false;
        }
    }

private:
    TDesignWindow& FWindow;
    bool FAltModifiedAPress = false;
};

TDesignWindow::TDesignWindow(std::vector<TPalettePage> palette, const std::string& path)
    : FHost(new TDesignHost(*this)) {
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
        // The focus back where it was, so that the keys go on working as before the dialog.
        const HWND focus = GetFocus();
        const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
        if (focus && IsWindow(focus)) ::SetFocus(focus);
        if (!chosen) return {};
        const std::wstring name(file);
        return String(std::u16string(name.begin(), name.end())).ToUtf8();
    };
    ChooseFromMenu = [this](HMENU menu, POINT at) {
        return static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr));
    };
    SetDesignMessageHook(&TDesignWindow::DesignHook, this);
    try {
        FHost->SetCaption("Designer");
        MakeCommands();
        Layout(std::move(palette));
        FHost->HandleNeeded();
        HMENU bar = FCommands.MenuBar();
        SetMenu(Handle(), bar);
        FRecentMenu = CreatePopupMenu();
        if (FRecentMenu &&
            !AppendMenuW(GetSubMenu(bar, 0), MF_POPUP, reinterpret_cast<UINT_PTR>(FRecentMenu), L"Recent Files")) {
            DestroyMenu(FRecentMenu);
            FRecentMenu = nullptr;
        }
        FHost->SetClientWidth(Scaled(1120));
        FHost->SetClientHeight(Scaled(720 + kToolbarHeight));
        FOverlay = std::make_unique<TDesignOverlayView>(FSurface->Handle());
        // A file that cannot be read opens as a new form with the reason shown, where a user
        // started from a desktop sees it; its path is not taken, so a save cannot replace it.
        std::string refused;
        std::unique_ptr<TDesignForm> document;
        if (!path.empty()) try {
                document = std::make_unique<TDesignForm>(path);
            } catch (const Exception& e) { refused = e.Message().ToUtf8(); }
        const bool opened = document != nullptr;
        Open(opened ? std::move(document) : std::make_unique<TDesignForm>(), opened ? path : std::string());
        if (!refused.empty()) SetStatus("cannot open " + refused + "; a new form instead");
        if (opened) Remember(path);
        FHost->Show();
    } catch (...) {
        FOverlay.reset();
        SetDesignMessageHook(nullptr, nullptr);
        throw;
    }
}

TDesignWindow::~TDesignWindow() {
    if (!FPreviewFile.empty()) DeleteFileW(FPreviewFile.c_str());
    FOverlay.reset();
    FReports.reset();
    FDocument.reset();
    SetDesignMessageHook(nullptr, nullptr);
    FHost->Destroying();
}

HWND TDesignWindow::Handle() const { return FHost->Handle(); }

int TDesignWindow::LivePreviewFrames() const { return FOverlay->LivePreviewFrames(); }

void TDesignWindow::ApplySettings() { Refresh(); }

int TDesignWindow::Scaled(int length) const { return MulDiv(length, static_cast<int>(FDpi), USER_DEFAULT_SCREEN_DPI); }

void TDesignWindow::Layout(std::vector<TPalettePage> palette) {
    TForm* host = FHost.get();
    // Laid out at 96 dpi, drawn at the display's.
    host->Font()->SetHeight(Scaled(host->Font()->Height()));
    auto label = [host, this](const char* text, int x, int y, int w) {
        auto* l = new TLabel(host);
        l->SetParent(host);
        l->SetCaption(text);
        l->SetBounds(Scaled(x), Scaled(y), Scaled(w), Scaled(16));
        return l;
    };
    auto place = [host, this](auto* control, int x, int y, int w, int h) {
        control->SetParent(host);
        control->SetBounds(Scaled(x), Scaled(y), Scaled(w), Scaled(h));
        return control;
    };
    constexpr int kTop = kToolbarHeight;
    MakeToolbar(2);
    label("Palette", 4, kTop + 4, 180);
    FPalette = std::make_unique<TDesignPalette>(host, std::move(palette), [this](TClass cls) {
        SetStatus(std::string("click or drag on the form to place a ") + cls->Name);
    });
    FParts.Pages = place(FPalette->Pages(), 4, kTop + 22, 186, 200);
    FParts.Classes = place(FPalette->Classes(), 4, kTop + 50, 186, 200);
    label("Components", 4, kTop + 256, 180);
    FTree = std::make_unique<TDesignTree>(host, FSelection,
                                          [this](std::vector<TComponent*> chosen) { Select(std::move(chosen)); });
    FParts.Tree = place(FTree->View(), 4, kTop + 274, 186, 190);
    label("Properties", 760, kTop + 4, 76);
    FProperties = std::make_unique<TDesignPropertyPane>(
        host, FSelection,
        [this](const TPropertyGridRow& row, const std::string& value) { return CommitRow(row, value); },
        [this](const std::string& text) { SetStatus(text); },
        [this](TComponent* component, const std::string& event) { BindProposedHandler(component, event); });
    FParts.Filter = place(FProperties->Filter(), 840, kTop + 1, 276, 20);
    FParts.Properties = place(FProperties->Properties(), 760, kTop + 22, 356, 380);
    FParts.Value = place(FProperties->Value(), 760, kTop + 408, 276, 22);
    FParts.Apply = place(FProperties->Apply(), 1040, kTop + 407, 76, 24);
    FParts.Choice = place(FProperties->Choice(), 760, kTop + 408, 356, 240);
    FParts.Set = place(FProperties->Set(), 760, kTop + 436, 356, 150);
    FSurface = place(new TPanel(host), kFormX, kTop + 4, 556, 462);
    FSurface->SetCaption("");
    FSurface->SetColor(static_cast<TColor>(0xFF00000C)); // COLOR_APPWORKSPACE
    label("Diagnostics", kFormX, kTop + 470, 200);
    FParts.Diagnostics = place(new TEdit(host), kFormX, kTop + 488, 556, 206);
    FParts.Diagnostics->SetMultiLine(true);
    FParts.Diagnostics->SetReadOnly(true);
    FParts.Status = place(new TLabel(host), 4, kTop + 700, 1112, 18);
}

void TDesignWindow::MakeToolbar(int top) {
    int x = 4;
    for (const TDesignCommand& command : FCommands.All()) {
        if (command.Button.empty()) continue;
        auto* button = new TButton(FHost.get());
        button->SetParent(FHost.get());
        button->SetCaption(String(command.Button));
        button->SetBounds(Scaled(x), Scaled(top), Scaled(46), Scaled(24));
        button->OnClick = TNotifyEvent::Bind<&TDesignWindow::ToolbarClicked>(this);
        FParts.Toolbar.push_back(button);
        x += 48;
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
    FSelection.Clear();
    FPath = path;
    AskReports();
    Embed();
    former.reset();
    FHistory.Clear();
    FModified = false;
    FTabOrderMode = false;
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
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && KeyCommand(msg)) return;
    if (FHost->TakesAltRelease(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool TDesignWindow::KeyCommand(const MSG& msg) {
    // With no window focused (after a dialog) the keys come to the window itself.
    if (msg.hwnd != Handle() && !IsChild(Handle(), msg.hwnd)) return false;
    // With Alt held the key is the menu's.
    if (msg.message == WM_SYSKEYDOWN && (msg.lParam & (1 << 29))) return false;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    TKeyPlace place = TKeyPlace::Window;
    if (dynamic_cast<TEdit*>(TWinControl::FindControl(msg.hwnd))) place = TKeyPlace::Text;
    else if (msg.hwnd == Form().Handle() || IsChild(Form().Handle(), msg.hwnd)) place = TKeyPlace::Form;
    const TDesignCommand* command = FCommands.FindKey(static_cast<WORD>(msg.wParam), ctrl, shift, place);
    if (!command) return false;
    FKeyRepeat = (msg.lParam & (1 << 30)) != 0;
    Execute(*command);
    FKeyRepeat = false;
    return true;
}

void TDesignWindow::Execute(const TDesignCommand& command) {
    // A held key's repeats are the step its first press began.
    FJoinStep = FKeyRepeat && command.Repeats && FLastCommand == &command;
    FLastCommand = &command;
    try {
        if (FCommands.IsEnabled(command)) command.Run();
        else SetStatus(command.Name + " cannot be done now");
    } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
    FJoinStep = false;
}

void TDesignWindow::MenuCommand(UINT id) {
    if (id >= kRecentFirstId && id < kRecentFirstId + TRecentFiles::kMost) return OpenRecent(id - kRecentFirstId);
    if (const TDesignCommand* command = FCommands.FromId(id)) Execute(*command);
}

void TDesignWindow::ContextMenu(POINT screen) {
    HMENU menu = FCommands.ContextMenu();
    UINT chosen = 0;
    try {
        chosen = ChooseFromMenu(menu, screen);
    } catch (...) {
        DestroyMenu(menu);
        throw;
    }
    DestroyMenu(menu);
    MenuCommand(chosen);
}

void TDesignWindow::RequestOverlay() { FOverlay->Request(Handle(), kDrawOverlay); }

void TDesignWindow::DrawOverlay() {
    FOverlay->Draw(Form(), FSettings, FSelection.Controls(&Form()), FTabOrderMode, FDrag.Marks(), FReports.get(),
                   [this](const std::string& failure) { SetStatus(failure); });
}

void TDesignWindow::Select(TComponent* component) { Select(std::vector<TComponent*>{component}); }

void TDesignWindow::Select(std::vector<TComponent*> components) {
    FSelection.Assign(std::move(components));
    Refresh();
}

void TDesignWindow::Refresh() {
    FTree->Refresh(Form());
    FProperties->Refresh();
    RefreshDiagnostics();
    RefreshTitle();
    RefreshToolbar();
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrawOverlay();
}

void TDesignWindow::RefreshTitle() {
    const std::string title =
        "Designer - " + (FPath.empty() ? std::string("new form") : FPath) + (FModified ? " *" : "");
    FHost->SetCaption(String(title));
}

void TDesignWindow::SetStatus(const std::string& text) { FParts.Status->SetCaption(String(text)); }
