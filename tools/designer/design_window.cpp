// The design window: its controls laid out, the form opened in its surface, its message loop with the
// shortcuts that act anywhere in it, the selection shown in each control, and the overlay drawn
// over the form.
#include "design_window.h"
#include <algorithm>
#include <commdlg.h>
#include "design_colour_dialog.h"
#include "design_kept_focus.h"
#include "design_overlay_view.h"
#include "panel_reports.h"
#include "window_dc.h"
#include "rtl/exceptions.h"
#include "vcl/comctrls.h"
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
        if (m.Msg == WM_GETMINMAXINFO && FWindow.FLeastSize.cx > 0) {
            auto& limits = *reinterpret_cast<MINMAXINFO*>(m.LParam);
            limits.ptMinTrackSize = POINT{FWindow.FLeastSize.cx, FWindow.FLeastSize.cy};
            m.Result = 0;
            return;
        }
        if (m.Msg == WM_SIZE) {
            TForm::Dispatch(message);
            FWindow.FitLayout();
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
        BOOL chosen = FALSE;
        {
            const TKeptFocus focus;
            chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
        }
        if (!chosen) return {};
        const std::wstring name(file);
        return String(std::u16string(name.begin(), name.end())).ToUtf8();
    };
    ChooseColour = [this](int colour) { return AskColour(Handle(), colour, FCustomColours); };
    ChooseFromMenu = [this](HMENU menu, POINT at) {
        return static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr));
    };
    try {
        FHost->SetCaption("Designer");
        FSettings = FKept.Read();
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
        // Its first size is the least it takes; made larger, the surface and the lists grow.
        FFirstClient = SIZE{Scaled(1120), Scaled(720 + kToolbarHeight)};
        FHost->SetClientWidth(FFirstClient.cx);
        FHost->SetClientHeight(FFirstClient.cy);
        RECT frame{};
        GetWindowRect(Handle(), &frame);
        FLeastSize = SIZE{frame.right - frame.left, frame.bottom - frame.top};
        FOverlay = std::make_unique<TDesignOverlayView>(FSurface->Area()->Handle());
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
        FSurface.reset();
        throw;
    }
}

TDesignWindow::~TDesignWindow() {
    if (!FPreviewFile.empty()) DeleteFileW(FPreviewFile.c_str());
    FOverlay.reset();
    FReports.reset();
    FDocument.reset();
    FSurface.reset();
    FHost->Destroying();
}

HWND TDesignWindow::Handle() const { return FHost->Handle(); }

int TDesignWindow::LivePreviewFrames() const { return FOverlay->LivePreviewFrames(); }

void TDesignWindow::ApplySettings() {
    try {
        FKept.Write(FSettings);
    } catch (const Exception& e) { SetStatus("the view settings are not kept: " + e.Message().ToUtf8()); }
    Refresh();
}

void TDesignWindow::KeepSettingsIn(const std::string& key) {
    FKept.SetKey(key);
    FSettings = FKept.Read();
    Refresh();
}

int TDesignWindow::Scaled(int length) const { return MulDiv(length, static_cast<int>(FDpi), USER_DEFAULT_SCREEN_DPI); }

void TDesignWindow::Layout(std::vector<TPalettePage> palette) {
    TForm* host = FHost.get();
    // Laid out at 96 dpi, drawn at the display's.
    host->Font()->SetHeight(Scaled(host->Font()->Height()));
    // Placed at the window's first size; what follows its right and bottom edges when it grows.
    auto place = [host, this](auto* control, int x, int y, int w, int h, unsigned follow = TDesignLayout::kFixed) {
        control->SetParent(host);
        FLayout.Add(control, RECT{Scaled(x), Scaled(y), Scaled(x + w), Scaled(y + h)}, follow);
        return control;
    };
    auto label = [host, place](const char* text, int x, int y, int w, unsigned follow = TDesignLayout::kFixed) {
        auto* l = new TLabel(host);
        l->SetCaption(text);
        return place(l, x, y, w, 16, follow);
    };
    using L = TDesignLayout;
    constexpr unsigned kAcross = L::kLeft | L::kRight, kDown = L::kTop | L::kBottom;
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
    FParts.Tree = place(FTree->View(), 4, kTop + 274, 186, 190, L::kBottom);
    label("Properties", 760, kTop + 4, 76, kAcross);
    FProperties = std::make_unique<TDesignPropertyPane>(
        host, FSelection,
        [this](const TPropertyGridRow& row, const std::string& value) { return CommitRow(row, value); },
        [this](const std::string& text) { SetStatus(text); },
        [this](TComponent* component, const std::string& event) { BindProposedHandler(component, event); },
        [this](int colour) { return ChooseColour(colour); });
    FParts.Filter = place(FProperties->Filter(), 840, kTop + 1, 276, 20, kAcross);
    FParts.Properties = place(FProperties->Properties(), 760, kTop + 22, 356, 380, kAcross | L::kBottom);
    FParts.Value = place(FProperties->Value(), 760, kTop + 408, 250, 22, kAcross | kDown);
    FParts.Colour = place(FProperties->Colour(), 1012, kTop + 407, 24, 24, kAcross | kDown);
    FParts.Apply = place(FProperties->Apply(), 1040, kTop + 407, 76, 24, kAcross | kDown);
    FParts.Choice = place(FProperties->Choice(), 760, kTop + 408, 356, 240, kAcross | kDown);
    FParts.Set = place(FProperties->Set(), 760, kTop + 436, 356, 150, kAcross | kDown);
    TDesignSurfaceOwner& owner = *this;
    FSurface = std::make_unique<TDesignSurface>(host, owner, FSelection, *FPalette, FSettings);
    place(FSurface->Area(), kFormX, kTop + 4, 556, 462, L::kRight | L::kBottom);
    label("Diagnostics", kFormX, kTop + 470, 200, kDown);
    FParts.Diagnostics = place(new TEdit(host), kFormX, kTop + 488, 556, 206, L::kRight | kDown);
    FParts.Diagnostics->SetMultiLine(true);
    FParts.Diagnostics->SetReadOnly(true);
    FParts.Status = place(new TLabel(host), 4, kTop + 700, 1112, 18, L::kRight | kDown);
}

void TDesignWindow::FitLayout() {
    if (!FHost->HandleAllocated() || FFirstClient.cx == 0 || IsIconic(Handle())) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    FLayout.Apply(SIZE{client.right - FFirstClient.cx, client.bottom - FFirstClient.cy});
}

void TDesignWindow::MakeToolbar(int top) {
    // Each button as wide as its caption needs in the window's font, 42 pixels (at 96 dpi) at least.
    const TWindowDC screen(nullptr);
    const HGDIOBJ former = SelectObject(screen.DC(), FHost->Font()->Handle());
    int x = Scaled(4);
    for (const TDesignCommand& command : FCommands.All()) {
        if (command.Button.empty()) continue;
        const std::wstring caption(command.Button.begin(), command.Button.end());
        SIZE text{};
        GetTextExtentPoint32W(screen.DC(), caption.c_str(), static_cast<int>(caption.size()), &text);
        const int width = std::max<int>(Scaled(42), text.cx + Scaled(10));
        auto* button = new TButton(FHost.get());
        button->SetParent(FHost.get());
        button->SetCaption(String(command.Button));
        button->SetBounds(x, Scaled(top), width, Scaled(24));
        button->OnClick = TNotifyEvent::Bind<&TDesignWindow::ToolbarClicked>(this);
        FParts.Toolbar.push_back(button);
        x += width + Scaled(2);
    }
    SelectObject(screen.DC(), former);
}

void TDesignWindow::Open(std::unique_ptr<TDesignForm> document, const std::string& path) {
    std::unique_ptr<TDesignForm> former = std::move(FDocument);
    FDocument = std::move(document);
    FSelection.Clear();
    FPath = path;
    AskReports();
    FSurface->Embed(Form());
    former.reset();
    FHistory.Clear();
    KeepSavedText();
    FSurface->Reset();
    Select(&Form());
    SetStatus(path.empty() ? "new form" : "opened " + path);
}

// FClosed is tested before each wait, so closing the window ends the loop without needing another
// message. GetMessageW gives 0 for WM_QUIT and -1 for an error, and both end it too.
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
    FOverlay->Draw(Form(), FSettings, FSelection.Controls(&Form()), FSurface->TabOrderMode(), FSurface->Marks(),
                   FReports.get(), [this](const std::string& failure) { SetStatus(failure); });
}

void TDesignWindow::Select(TComponent* component) { Select(std::vector<TComponent*>{component}); }

void TDesignWindow::Select(std::vector<TComponent*> components) {
    FSelection.Assign(std::move(components));
    Refresh();
}

void TDesignWindow::Refresh() {
    FSurface->Fit();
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
