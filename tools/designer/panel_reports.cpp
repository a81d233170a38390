// The context reports of a form's panels, read through the panel's registered message: the
// designer reaches the panel only through the package and its windows, never its C++ code.
#include "panel_reports.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "panel/api/report_message.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/messages.h"
#include "vcl/win32_error.h"

namespace {

UINT Registered(const char* name) {
    const UINT message = RegisterWindowMessageA(name);
    if (!message) throw Win32Error("RegisterWindowMessage");
    return message;
}

UINT ReportMessage() {
    static const UINT message = Registered(OpenGLWrelReportMessageName);
    return message;
}

UINT ReportDataMessage() {
    static const UINT message = Registered(OpenGLWrelReportDataMessageName);
    return message;
}

// Asks twice: with no buffer for the size, then with a buffer of that size for the text. A window
// that does not know the message answers 0, which gives an empty string. The text is cut at its
// first null character, so a terminator or an unfilled rest of the buffer does not stay in it.
std::string ReportOfWindow(HWND window) {
    const LRESULT size = SendMessageW(window, ReportMessage(), 0, 0);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    SendMessageW(window, ReportMessage(), text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

TPanelReportRequest::TPanelReportRequest(TForm& form) : FForm(form) {
    // Before the windows exist, through the objects' message map: a panel then collects the
    // report of its first creation; other components ignore the message.
    for (int i = 0; i < FForm.ComponentCount(); ++i) {
        TMessage message{ReportMessage(), 0, 0, 0};
        FForm.Components(i)->Dispatch(&message);
    }
}

std::vector<TPanelReport> TPanelReportRequest::Reports() const {
    std::vector<TPanelReport> reports;
    for (int i = 0; i < FForm.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(FForm.Components(i)))
            if (std::optional<TPanelReport> report = ReportOf(*control)) reports.push_back(std::move(*report));
    return reports;
}

std::optional<TPanelReport> TPanelReportRequest::ReportOf(TWinControl& control) const {
    if (!control.HandleAllocated()) return std::nullopt;
    TPanelReport report{&control, ReportOfWindow(control.Handle())};
    if (report.Text.empty()) return std::nullopt;
    TOpenGLWrelReportData data{};
    if (SendMessageW(control.Handle(), ReportDataMessage(), sizeof data, reinterpret_cast<LPARAM>(&data)) != 1)
        return std::nullopt;
    report.ContextMade = data.Reached == TOpenGLCreationStage::ContextCurrent;
    report.Software = data.Software;
    report.Renderer = data.Renderer;
    report.Summary = data.Summary;
    report.MultiSampleSwitchedOff = data.MultiSampleSwitchedOff;
    report.MultiSampleSettings = data.Attributes[static_cast<std::size_t>(TOpenGLAttribute::Samples)].Asked;
    std::copy(std::begin(data.Attributes), std::end(data.Attributes), report.Attributes.begin());
    return report;
}

void PrintPanelReport(const TPanelReport& report, std::ostream& out) {
    out << report.Control->Name().ToUtf8() << ": " << report.Control->ClassName() << "\n";
    std::size_t start = 0;
    for (std::size_t end; (end = report.Text.find('\n', start)) != std::string::npos; start = end + 1)
        out << "  " << report.Text.substr(start, end - start) << "\n";
    if (!report.ContextMade)
        out << "  warning: no OpenGL context could be made here: at run time on this machine the panel draws nothing\n";
    if (report.Software)
        out << "  warning: software renderer " << report.Renderer
            << ": speed and look here are not those of a graphics card\n";
    if (report.MultiSampleSwitchedOff)
        out << "  warning: no format here has " << report.MultiSampleSettings
            << " samples, so MultiSample was switched off: saving the form would store MultiSample = False\n";
}

namespace {

// A memory device context over a top-down 32-bit bitmap, released on every path.
struct TTextCanvas {
    // Handles stay null until obtained, so the destructor can clean up after a failure at any
    // step.
    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HFONT Font = nullptr;
    HGDIOBJ PreviousBitmap = nullptr, PreviousFont = nullptr;
    // Memory of Bitmap, gone when that is deleted; it is not freed by itself.
    void* Bits = nullptr;
    ~TTextCanvas() {
        // The earlier objects go back first, since a font or bitmap should not be deleted while
        // selected into a device context. The context goes last.
        if (PreviousFont) SelectObject(DC, PreviousFont);
        if (PreviousBitmap) SelectObject(DC, PreviousBitmap);
        if (Font) DeleteObject(Font);
        if (Bitmap) DeleteObject(Bitmap);
        if (DC) DeleteDC(DC);
    }
};

} // namespace

// Gives an image of the panel's client area, placed by its screen position, with the report and
// its warnings as text.
TPixelOverlay ReportOverlay(const TPanelReport& report) {
    RECT client;
    if (!GetClientRect(report.Control->Handle(), &client)) throw Win32Error("GetClientRect");
    TPixelOverlay overlay{POINT{0, 0}, TFrameImage{}};
    if (!ClientToScreen(report.Control->Handle(), &overlay.ScreenOrigin)) throw Win32Error("ClientToScreen");
    TFrameImage& image = overlay.Frame;
    image.Width = client.right;
    image.Height = client.bottom;
    // An empty client area cannot have a bitmap; the overlay goes back without pixels.
    if (image.Width <= 0 || image.Height <= 0) return overlay;

    TTextCanvas canvas;
    canvas.DC = CreateCompatibleDC(nullptr);
    if (!canvas.DC) throw Win32Error("CreateCompatibleDC");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.Width;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -image.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    canvas.Bitmap = CreateDIBSection(canvas.DC, &info, DIB_RGB_COLORS, &canvas.Bits, nullptr, 0);
    if (!canvas.Bitmap) throw Win32Error("CreateDIBSection");
    canvas.PreviousBitmap = SelectObject(canvas.DC, canvas.Bitmap);
    canvas.Font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    if (!canvas.Font) throw Win32Error("CreateFont");
    canvas.PreviousFont = SelectObject(canvas.DC, canvas.Font);

    // Light text on a dark ground, wrapped to the panel's width.
    const HBRUSH ground = CreateSolidBrush(RGB(24, 32, 48));
    if (!ground) throw Win32Error("CreateSolidBrush");
    FillRect(canvas.DC, &client, ground);
    DeleteObject(ground);
    SetBkMode(canvas.DC, TRANSPARENT);
    SetTextColor(canvas.DC, RGB(236, 240, 244));
    std::string text = report.Text;
    if (!report.ContextMade) text += "warning: no OpenGL context could be made here\n";
    if (report.Software) text += "warning: software renderer\n";
    if (report.MultiSampleSwitchedOff) text += "warning: MultiSample switched off here; saving stores False\n";
    RECT margin{6, 6, client.right - 6, client.bottom - 6};
    // DT_NOPREFIX keeps an ampersand in a renderer's name as it is instead of underlining the next
    // letter. Text that does not fit below is clipped.
    DrawTextA(canvas.DC, text.c_str(), static_cast<int>(text.size()), &margin, DT_WORDBREAK | DT_NOPREFIX);
    // GDI may hold back drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(canvas.Bits);
    // Copied, because the canvas frees the bitmap on return. Rows of 32-bit pixels have no
    // padding, so width times height values cover the whole image.
    image.Pixels.assign(pixels, pixels + static_cast<std::size_t>(image.Width) * image.Height);
    return overlay;
}
