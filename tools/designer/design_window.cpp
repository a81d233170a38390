#include "design_window.h"
#include <algorithm>
#include <sstream>
#include <windowsx.h>
#include <commdlg.h>
#include "design_overlay.h"
#include "panel_reports.h"
#include "rtl/exceptions.h"
#include "rtl/form_text_layout.h"
#include "rtl/form_writer.h"
#include "vcl/design.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace {

constexpr UINT kDrawOverlay = WM_APP + 1;
constexpr int kFormX = 196;
constexpr int kClickSlop = 4; // a press that moved less than this places at the class's own size

// The deepest control of container under p (container's client coordinates) or null.
TControl* ControlAt(TWinControl* container, POINT p) {
    for (int i = container->ControlCount(); i-- > 0;) {
        TControl* c = container->Controls(i);
        if (!c->Visible()) continue;
        const RECT r{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
        if (!PtInRect(&r, p)) continue;
        if (auto* inner = dynamic_cast<TWinControl*>(c)) {
            if (TControl* deeper = ControlAt(inner, POINT{p.x - c->Left(), p.y - c->Top()})) return deeper;
        }
        return c;
    }
    return nullptr;
}

// The framework's plain panel holds what is placed on it; the rest goes on the form.
TWinControl* ContainerAt(TForm& form, POINT p) {
    for (TControl* c = ControlAt(&form, p); c; c = c->Parent())
        if (auto* panel = dynamic_cast<TPanel*>(c)) return panel;
    return &form;
}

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

TPalettePage TDesignWindow::StandardPage() {
    return TPalettePage{"Standard",
                        {&TPanel::StaticClass, &TLabel::StaticClass, &TEdit::StaticClass, &TButton::StaticClass,
                         &TCheckBox::StaticClass, &TListBox::StaticClass, &TComboBox::StaticClass,
                         &TCheckListBox::StaticClass}};
}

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
        Open(path.empty() ? std::make_unique<TDesignForm>() : std::make_unique<TDesignForm>(path), path);
        FHost->Show();
    } catch (...) {
        SetDesignMessageHook(nullptr, nullptr);
        throw;
    }
}

TDesignWindow::~TDesignWindow() {
    if (!FPreviewFile.empty()) DeleteFileW(FPreviewFile.c_str());
    FReports.reset();
    FDocument.reset();
    SetDesignMessageHook(nullptr, nullptr);
    FHost->Destroying();
}

HWND TDesignWindow::Handle() const { return FHost->Handle(); }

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
    FParts.Tree = place(new TListBox(host), 4, 274, 186, 190);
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

// ---- edits and their history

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

// ---- what the window shows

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

void TDesignWindow::RefreshTree() {
    FTreeItems.clear();
    FParts.Tree->Clear();
    std::function<void(TComponent*, int)> add = [&](TComponent* c, int depth) {
        FTreeItems.push_back(c);
        FParts.Tree->AddItem(
            String(std::string(static_cast<std::size_t>(depth) * 4, ' ') + NameOf(c) + ": " + c->ClassName()));
        if (auto* container = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < container->ControlCount(); ++i)
                if (container->Controls(i)->Owner() == &Form()) add(container->Controls(i), depth + 1);
    };
    add(&Form(), 0);
    for (int i = 0; i < Form().ComponentCount(); ++i)
        if (!Form().Components(i)->HasParent()) add(Form().Components(i), 1);
    const auto at = std::find(FTreeItems.begin(), FTreeItems.end(), FSelected);
    FParts.Tree->SetItemIndex(at == FTreeItems.end() ? -1 : static_cast<int>(at - FTreeItems.begin()));
}

void TDesignWindow::RefreshPropertyGrid() {
    FParts.Properties->Clear();
    FRows = FSelected ? PropertyGridRows(FSelected) : std::vector<TPropertyGridRow>{};
    int chosen = -1;
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const TPropertyGridRow& row = FRows[i];
        const std::string value = PropertyGridValue(row);
        FParts.Properties->AddItem(String(row.Path + " = " + value));
        if (row.Path == FRowPath) chosen = static_cast<int>(i);
    }
    FParts.Properties->SetItemIndex(chosen);
    ShowEditor();
}

void TDesignWindow::ShowEditor() {
    const int index = FParts.Properties->ItemIndex();
    const TPropertyGridRow* row = index >= 0 ? &FRows[static_cast<std::size_t>(index)] : nullptr;
    const TTypeKind kind = row ? row->Prop->Type->Kind : TTypeKind::Class;
    const bool choice = row && kind == TTypeKind::Enumeration, set = row && kind == TTypeKind::Set;
    const bool text = row && !choice && !set && !row->Unfolded;
    FParts.Choice->SetVisible(choice);
    FParts.Set->SetVisible(set);
    FParts.Value->SetVisible(!choice);
    FParts.Apply->SetVisible(!choice);
    FParts.Value->SetEnabled(text);
    FParts.Apply->SetEnabled(text);
    FParts.Value->SetText(text ? String(PropertyGridValue(*row)) : String());
    if (text) SendMessageW(FParts.Value->Handle(), EM_SETSEL, 0, -1);
    FParts.Choice->Clear();
    FParts.Set->Clear();
    if (choice) {
        const TTypeInfo& type = *row->Prop->Type;
        for (std::int64_t i = type.MinValue; i <= type.MaxValue; ++i) FParts.Choice->AddItem(GetEnumName(&type, i));
        FParts.Choice->SetItemIndex(static_cast<int>(row->Prop->Access.GetOrd(row->Instance) - type.MinValue));
    }
    if (set) {
        const TTypeInfo& element = *row->Prop->Type->ElementType;
        const auto bits = static_cast<std::uint64_t>(row->Prop->Access.GetOrd(row->Instance));
        for (std::int64_t i = element.MinValue; i <= element.MaxValue; ++i)
            FParts.Set->AddItem(GetEnumName(&element, i), (bits >> i) & 1u);
    }
}

void TDesignWindow::RefreshDiagnostics() {
    std::ostringstream out;
    auto* control = dynamic_cast<TWinControl*>(FSelected);
    if (control && control != &Form()) {
        // Asked again when components came or went: the request knows the form's components by place.
        if (!FReports || FReportsAsked != Form().ComponentCount()) AskReports();
        for (const TPanelReport& report : FReports->Reports())
            if (report.Control == control) PrintPanelReport(report, out);
    }
    if (out.str().empty())
        out << (FSelected ? NameOf(FSelected) : std::string("nothing")) << " selected: no context report to show\n";
    // A multi-line edit breaks its lines at CR LF only.
    FParts.Diagnostics->SetText(String(LaidOut(out.str(), TFormTextLayout{false, "\r\n"})));
}

void TDesignWindow::AskReports() {
    FReports = std::make_unique<TPanelReportRequest>(Form());
    FReportsAsked = Form().ComponentCount();
}

void TDesignWindow::SetStatus(const std::string& text) { FParts.Status->SetCaption(String(text)); }

void TDesignWindow::RequestOverlay() {
    if (FOverlayPosted) return;
    FOverlayPosted = PostMessageW(Handle(), kDrawOverlay, 0, 0);
}

void TDesignWindow::DrawOverlay() {
    // The children's pending paints first: the overlay goes over what they draw.
    TForm& form = Form();
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(form.Controls(i)); w && w->HandleAllocated())
            UpdateWindow(w->Handle());
    DrawDesignOverlay(&form, dynamic_cast<TControl*>(FSelected));
}

// ---- the design surface

bool TDesignWindow::DesignHook(void* self, TWinControl* control, TMessage& message) {
    auto* window = static_cast<TDesignWindow*>(self);
    if (!window->FDocument) return false;
    try {
        return window->SurfaceMessage(control, message);
    } catch (const Exception& e) {
        window->SetStatus(e.Message().ToUtf8());
        return true;
    }
}

bool TDesignWindow::SurfaceMessage(TWinControl* control, TMessage& m) {
    TForm& form = Form();
    if (m.Msg == WM_NCCREATE) {
        // A panel asked before its context is made reports that creation.
        static const UINT report = RegisterWindowMessageA("OpenGLWrel.ContextReport");
        TMessage ask{report, 0, 0, 0};
        control->Dispatch(&ask);
        return false;
    }
    if (m.Msg == WM_PAINT) {
        RequestOverlay();
        return false;
    }
    if (control != &form && !form.HandleAllocated()) return false;
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL) {
        POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        MapWindowPoints(control->Handle(), form.Handle(), &p, 1);
        if (m.Msg == WM_LBUTTONDOWN) {
            SetCapture(control->Handle());
            SetFocus(form.Handle());
            MouseDown(p);
        } else if (m.Msg == WM_MOUSEMOVE) {
            MouseMove(p);
        } else if (m.Msg == WM_LBUTTONUP) {
            if (GetCapture() == control->Handle()) ReleaseCapture();
            MouseUp(p);
        }
        m.Result = 0;
        return true;
    }
    if (m.Msg == WM_KEYDOWN) return Key(static_cast<WORD>(m.WParam));
    // The form's frame neither moves nor sizes it: its place and size are edits in the property grid.
    if (m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONDBLCLK) {
        SetFocus(form.Handle());
        Select(&form);
        return true;
    }
    return false;
}

void TDesignWindow::MouseDown(POINT p) {
    FPressed = p;
    if (FPlacing) {
        FDrag = TDrag::Place;
        return;
    }
    // What a move or a resize commits against; placing is an edit that keeps its own.
    FBeforeDrag = WriteComponentToText(&Form());
    auto* selected = dynamic_cast<TControl*>(FSelected);
    if (selected && selected != &Form()) {
        FHandle = DesignHandleAt(DesignBounds(selected), p);
        if (FHandle >= 0) {
            FDrag = TDrag::Resize;
            FStartBounds = RECT{selected->Left(), selected->Top(), selected->Left() + selected->Width(),
                                selected->Top() + selected->Height()};
            return;
        }
    }
    TControl* hit = ControlAt(&Form(), p);
    Select(hit ? static_cast<TComponent*>(hit) : &Form());
    if (!hit) return;
    FDrag = TDrag::Move;
    FStartBounds = RECT{hit->Left(), hit->Top(), hit->Left() + hit->Width(), hit->Top() + hit->Height()};
}

void TDesignWindow::MouseMove(POINT p) {
    auto* selected = dynamic_cast<TControl*>(FSelected);
    if (!selected || (FDrag != TDrag::Move && FDrag != TDrag::Resize)) return;
    const int dx = p.x - FPressed.x, dy = p.y - FPressed.y;
    RECT r = FStartBounds;
    if (FDrag == TDrag::Move) {
        OffsetRect(&r, dx, dy);
    } else {
        // Handles clockwise from the top left: which edges each one moves.
        static const bool left[] = {1, 0, 0, 0, 0, 0, 1, 1}, top[] = {1, 1, 1, 0, 0, 0, 0, 0};
        static const bool right[] = {0, 0, 1, 1, 1, 0, 0, 0}, bottom[] = {0, 0, 0, 0, 1, 1, 1, 0};
        if (left[FHandle]) r.left = std::min(r.left + dx, r.right - 1);
        if (top[FHandle]) r.top = std::min(r.top + dy, r.bottom - 1);
        if (right[FHandle]) r.right = std::max(r.right + dx, r.left + 1);
        if (bottom[FHandle]) r.bottom = std::max(r.bottom + dy, r.top + 1);
    }
    selected->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrawOverlay();
}

void TDesignWindow::MouseUp(POINT p) {
    const TDrag drag = FDrag;
    FDrag = TDrag::None;
    if (drag == TDrag::Place) {
        RECT r{std::min(FPressed.x, p.x), std::min(FPressed.y, p.y), std::max(FPressed.x, p.x),
               std::max(FPressed.y, p.y)};
        Place(r);
    } else if (drag == TDrag::Move || drag == TDrag::Resize) {
        MouseMove(p);
        Commit(FBeforeDrag);
    }
}

void TDesignWindow::Place(const RECT& r) {
    TClass cls = FPlacing;
    FPlacing = nullptr;
    FParts.Classes->SetItemIndex(-1);
    TComponent* placed = nullptr;
    TWinControl* container = ContainerAt(Form(), FPressed);
    Edit([&] {
        placed = FDocument->Place(cls, "");
        if (auto* control = dynamic_cast<TControl*>(placed)) {
            const bool dragged = r.right - r.left >= kClickSlop || r.bottom - r.top >= kClickSlop;
            POINT origin{0, 0};
            if (container != &Form()) {
                control->SetParent(container);
                const RECT inner = DesignBounds(container);
                origin = POINT{inner.left, inner.top};
            }
            control->SetBounds(r.left - origin.x, r.top - origin.y, dragged ? r.right - r.left : control->Width(),
                               dragged ? r.bottom - r.top : control->Height());
        }
        FSelected = placed;
        SetStatus("placed " + NameOf(placed) + ": " + cls->Name);
    });
}

bool TDesignWindow::Key(WORD key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (ctrl) return CommandKey(key);
    const int step = 1;
    switch (key) {
    case VK_LEFT: shift ? Nudge(0, 0, -step, 0) : Nudge(-step, 0, 0, 0); return true;
    case VK_RIGHT: shift ? Nudge(0, 0, step, 0) : Nudge(step, 0, 0, 0); return true;
    case VK_UP: shift ? Nudge(0, 0, 0, -step) : Nudge(0, -step, 0, 0); return true;
    case VK_DOWN: shift ? Nudge(0, 0, 0, step) : Nudge(0, step, 0, 0); return true;
    case VK_DELETE: RemoveSelected(); return true;
    case VK_ESCAPE:
        FPlacing = nullptr;
        Select(&Form());
        return true;
    default: return false;
    }
}

void TDesignWindow::Nudge(int dx, int dy, int dw, int dh) {
    auto* c = dynamic_cast<TControl*>(FSelected);
    if (!c || c == &Form()) return;
    Edit([&] {
        c->SetBounds(c->Left() + dx, c->Top() + dy, std::max(1, c->Width() + dw), std::max(1, c->Height() + dh));
    });
}

void TDesignWindow::RemoveSelected() {
    TComponent* c = FSelected;
    if (!c || c == &Form()) return;
    Edit([&] {
        FSelected = &Form();
        const std::string name = NameOf(c);
        FDocument->Remove(c);
        SetStatus("removed " + name);
    });
}

// ---- the palette, the tree and the property grid

void TDesignWindow::PageChosen(TObject*) {
    FParts.Classes->Clear();
    const int page = FParts.Pages->ItemIndex();
    if (page < 0) return;
    for (TClass cls : FPalette[static_cast<std::size_t>(page)].Classes) FParts.Classes->AddItem(cls->Name);
}

void TDesignWindow::ClassChosen(TObject*) {
    const int page = FParts.Pages->ItemIndex(), index = FParts.Classes->ItemIndex();
    if (page < 0 || index < 0) return;
    FPlacing = FPalette[static_cast<std::size_t>(page)].Classes[static_cast<std::size_t>(index)];
    SetStatus(std::string("click or drag on the form to place a ") + FPlacing->Name);
}

void TDesignWindow::TreeChosen(TObject*) {
    const int index = FParts.Tree->ItemIndex();
    if (index >= 0) Select(FTreeItems[static_cast<std::size_t>(index)]);
}

void TDesignWindow::RowChosen(TObject*) {
    const int index = FParts.Properties->ItemIndex();
    FRowPath = index >= 0 ? FRows[static_cast<std::size_t>(index)].Path : std::string();
    ShowEditor();
}

void TDesignWindow::CommitRow(const std::string& value) {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0 || !FSelected) return;
    const TPropertyGridRow row = FRows[static_cast<std::size_t>(index)];
    TComponent* component = FSelected;
    Edit([&] {
        if (row.Prop->Type->Kind == TTypeKind::Method) {
            FDocument->Bind(component, row.Path, value);
        } else {
            FDocument->Set(component, row.Path + "=" + value);
            // A panel's settings take effect when its window is made: made anew, the diagnostics
            // report what they give.
            if (auto* windowed = dynamic_cast<TWinControl*>(component); windowed && windowed != &Form()) {
                AskReports();
                windowed->RecreateWnd();
            }
        }
        SetStatus(NameOf(component) + "." + row.Path + " = " + value);
    });
}

void TDesignWindow::ChoiceChosen(TObject*) {
    const int index = FParts.Choice->ItemIndex();
    if (index >= 0) CommitRow(FParts.Choice->Items(index).ToUtf8());
}

void TDesignWindow::SetElementClicked(TObject*) {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0) return;
    const TPropertyGridRow& row = FRows[static_cast<std::size_t>(index)];
    const int element = FParts.Set->ItemIndex();
    if (element < 0) return;
    CommitRow(SetWithElement(row, element, FParts.Set->Checked(element)));
}

void TDesignWindow::ApplyClicked(TObject*) {
    const int index = FParts.Properties->ItemIndex();
    if (index < 0) return;
    const TPropertyGridRow& row = FRows[static_cast<std::size_t>(index)];
    try {
        CommitRow(row.Prop->Type->Kind == TTypeKind::Method ? FParts.Value->Text().ToUtf8()
                                                            : SettingValue(row, FParts.Value->Text()));
    } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
}

void TDesignWindow::ValueKey(TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    ApplyClicked(nullptr);
}
