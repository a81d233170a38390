// The form as it runs, from the design window (F9): written to a file of the window's own and
// shown by `designer run` in a process of its own beside the design window, so that designing
// goes on next to it.
#include <windows.h>
#include <string>
#include "design_window.h"
#include <algorithm>
#include "form_text_blocks.h"
#include "vcl/file_bytes.h"
#include "rtl/exceptions.h"
#include "vcl/forms.h"
#include "vcl/win32_error.h"

namespace {

std::wstring Quoted(const std::filesystem::path& path) { return L"\"" + path.wstring() + L"\""; }

// Where a window of that size shows beside the design window on its monitor: at its right, else at
// its left, else on the side with more room, kept on the monitor.
POINT BesideWindow(HWND window, SIZE size) {
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    constexpr int kGap = 8;
    const int right = frame.right + kGap, left = frame.left - kGap - size.cx;
    int x = right;
    if (right + size.cx > work.right) {
        if (left >= work.left) x = left;
        else x = work.right - frame.right >= frame.left - work.left ? work.right - size.cx : work.left;
    }
    const int y = std::max<int>(work.top, std::min<int>(frame.top, work.bottom - size.cy));
    return POINT{std::max<int>(work.left, x), y};
}

} // namespace

void TDesignWindow::Preview() {
    if (FPreviewFile.empty()) {
        wchar_t folder[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
        if (n == 0 || n > MAX_PATH) return SetStatus(Win32Error("GetTempPathW").Message().ToUtf8());
        FPreviewFile = std::filesystem::path(std::wstring(folder, n)) /
                       (L"designer-preview-" + std::to_wstring(GetCurrentProcessId()) + L".txt");
    }
    const std::wstring wide = FPreviewFile.wstring();
    // A form standing in for the application's own class runs as the TForm it is here.
    const std::string stored = Form().StoredClassName();
    Form().SetStoredClassName({});
    std::string refused;
    try {
        FDocument->Save(String(std::u16string(wide.begin(), wide.end())).ToUtf8());
    } catch (const Exception& e) { refused = e.Message().ToUtf8(); }
    Form().SetStoredClassName(stored);
    if (!refused.empty()) return SetStatus("preview: " + refused);
    // The preview runs where the form's text places it: beside the design window, not over it.
    const String file(std::u16string(wide.begin(), wide.end()));
    try {
        std::vector<TFormBlock> text = ParseFormBlocks(ReadFileBytes(file, "preview file"));
        const POINT at = BesideWindow(Handle(), SIZE{Form().Width(), Form().Height()});
        SetBlockInteger(text.at(0), "Left", at.x);
        SetBlockInteger(text.at(0), "Top", at.y);
        WriteFileBytes(file, WriteFormBlocks(text), "preview file");
    } catch (const Exception& e) { return SetStatus("preview: " + e.Message().ToUtf8()); }

    const std::filesystem::path designer = DesignerFolder() / "designer.exe";
    std::wstring command = Quoted(designer) + L" run " + Quoted(FPreviewFile);
    for (const std::filesystem::path& package : PreviewPackages) command += L" --package " + Quoted(package);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(designer.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return SetStatus("preview: " + Win32Error("CreateProcessW").Message().ToUtf8());
    // The preview lives on by itself; the window keeps no hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SetStatus("preview: designer run " + String(std::u16string(wide.begin(), wide.end())).ToUtf8() +
              " (close its window to end it)");
}
