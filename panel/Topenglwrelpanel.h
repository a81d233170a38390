// TOpenGLWrelPanel: a panel whose own window is an OpenGL drawing surface.
// The host sets the pixel-format properties, handles OnInit, OnPaint and OnResize, and draws in OnPaint.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <windows.h>
#include "rtl/set.h"
#include "rtl/ustring.h"
#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "panel/api/debug_message.h"
#include "panel/api/gl_function.h"
#include "panel/gl/context_report.h"
#include "panel/gl/context_request.h"
#include "panel/gl/fonts.h"
#include "panel/gl/format_request.h"
#include "panel/gl/frame_capture.h"
#include "panel/gl/frame_statistics.h"

struct TPanelExtensions;

class TOpenGLWrelPanel : public TCustomPanel {
    RTL_CLASS(TOpenGLWrelPanel)
public:
    enum TPFDPixelTypes : std::int32_t { f_PFD_TYPE_RGBA, f_PFD_TYPE_COLORINDEX };
    enum TOpenGLSwapBuffers : std::int32_t { Auto, Manual };
    enum TOpenGLPrintScale : std::int32_t { pglNone, pglPrintToFit, pglProportional };
    enum TFont3DFormat : std::int32_t { f_WGL_FONT_LINES, f_WGL_FONT_POLYGONS };
    enum TPFDFlags : std::int32_t {
        f_PFD_DRAW_TO_WINDOW,
        f_PFD_DRAW_TO_BITMAP,
        f_PFD_SUPPORT_GDI,
        f_PFD_SUPPORT_OPENGL,
        f_PFD_GENERIC_ACCELERATED,
        f_PFD_GENERIC_FORMAT,
        f_PFD_NEED_PALETTE,
        f_PFD_NEED_SYSTEM_PALETTE,
        f_PFD_DOUBLEBUFFER,
        f_PFD_STEREO,
        f_PFD_SUPPORT_COMPOSITION,
        f_PFD_SWAP_LAYER_BUFFERS
    };
    // Bit n is element n; bits 12 to 15 stay 0.
    using TPFDFlagSet = TSet<TPFDFlags, 16>;
    // The bits that have an element.
    static constexpr std::uint16_t kPFDFlagElementBits = 0x0FFF;
    // A new panel's set, stored without the setter: draw to window, support OpenGL, double buffer
    // (so already one of GDI support and double buffering), support composition.
    static constexpr std::uint16_t kConstructedPFDFlags = 0x0509;

    // The values a new panel starts with; the property table declares the same ones as defaults.
    static constexpr std::uint8_t kDefaultColorBits = 32;
    static constexpr std::uint8_t kDefaultDepthBits = 32;
    static constexpr std::uint8_t kDefaultAccBits = 8;
    static constexpr std::uint32_t kDefaultMultiSampleSettings = 4;
    static constexpr std::int32_t kDefaultPixelsPerInch = 96;
    static constexpr TOpenGLPrintScale kDefaultPrintScale = pglProportional;
    static constexpr TFont3DFormat kDefaultFont3DFormat = f_WGL_FONT_POLYGONS;
    static constexpr std::int32_t kDefaultFirstGlyph = 32;
    static constexpr std::int32_t kDefaultNumGlyphs = 96;
    static constexpr float kDefaultFont3DMaxDeviation = 1.0f;
    static constexpr float kDefaultFont3DExtrusion = 0.1f;

    explicit TOpenGLWrelPanel(TComponent* AOwner);
    ~TOpenGLWrelPanel() override;

    // Published properties: a getter named as the property and, where writable, Set + name.
    const String& Version() const { return FVersion; }
    TPFDPixelTypes PixelType() const { return FPixelType; }
    void SetPixelType(TPFDPixelTypes value);
    TPFDFlagSet PFDFlags() const { return FPFDFlags; }
    void SetPFDFlags(TPFDFlagSet value);
    unsigned char cColorBits() const { return FColorBits; }
    void SetcColorBits(unsigned char value);
    unsigned char cDepthBits() const { return FDepthBits; }
    void SetcDepthBits(unsigned char value);
    unsigned char cAccBits() const { return FAccBits; }
    void SetcAccBits(unsigned char value);
    bool MultiSample() const { return FMultiSample; }
    void SetMultiSample(bool value) { FMultiSample = value; }
    std::uint32_t MultiSampleSettings() const { return FMultiSampleSettings; }
    void SetMultiSampleSettings(std::uint32_t value) { FMultiSampleSettings = value; }
    TOpenGLSwapBuffers GLSwapBuffers() const { return FGLSwapBuffers; }
    void SetGLSwapBuffers(TOpenGLSwapBuffers value) { FGLSwapBuffers = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    TOpenGLPrintScale PrintScale() const { return FPrintScale; }
    void SetPrintScale(TOpenGLPrintScale value);
    bool Font3D_Enabled() const { return FFont3DEnabled; }
    void SetFont3D_Enabled(bool value) { FFont3DEnabled = value; }
    TFont* Font3D_Type() const { return FFont3DType.get(); }
    void SetFont3D_Type(TFont* value);
    int Font3D_FirstGylph() const { return FFont3DFirstGlyph; }
    void SetFont3D_FirstGylph(int value) { FFont3DFirstGlyph = value; }
    int Font3D_NumGylph() const { return FFont3DNumGlyphs; }
    void SetFont3D_NumGylph(int value) { FFont3DNumGlyphs = value; }
    float Font3D_MaxDeviation() const { return FFont3DMaxDeviation; }
    void SetFont3D_MaxDeviation(float value) { FFont3DMaxDeviation = value; }
    float Font3D_Extrustion() const { return FFont3DExtrusion; }
    void SetFont3D_Extrustion(float value) { FFont3DExtrusion = value; }
    TFont3DFormat Font3D_Format() const { return FFont3DFormat; }
    void SetFont3D_Format(TFont3DFormat value);
    bool Font2D_Enabled() const { return FFont2DEnabled; }
    void SetFont2D_Enabled(bool value) { FFont2DEnabled = value; }
    TFont* Font2D_Type() const { return FFont2DType.get(); }
    void SetFont2D_Type(TFont* value);
    int Font2D_FirstGylph() const { return FFont2DFirstGlyph; }
    void SetFont2D_FirstGylph(int value) { FFont2DFirstGlyph = value; }
    int Font2D_NumGylph() const { return FFont2DNumGlyphs; }
    void SetFont2D_NumGylph(int value) { FFont2DNumGlyphs = value; }
    bool Fps_Enabled() const { return FFpsEnabled; }
    void SetFps_Enabled(bool value) { FFpsEnabled = value; }
    bool Border() const { return FBorder; }
    void SetBorder(bool value);
    bool ToolWindow() const { return FToolWindow; }
    void SetToolWindow(bool value);
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool value);
    bool AllowMoving() const { return FAllowMoving; }
    void SetAllowMoving(bool value) { FAllowMoving = value; }

    const TNotifyEvent& OnInit() const { return FOnInit; }
    void SetOnInit(const TNotifyEvent& handler) { FOnInit = handler; }
    const TNotifyEvent& OnPreInit() const { return FOnPreInit; }
    void SetOnPreInit(const TNotifyEvent& handler) { FOnPreInit = handler; }
    const TGetStrProc& OnError() const { return FOnError; }
    void SetOnError(const TGetStrProc& handler) { FOnError = handler; }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(const TNotifyEvent& handler) { FOnResize = handler; }
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(const TNotifyEvent& handler) { FOnPaint = handler; }

    // For the host: the frame rate of the last measured paint, the window's private device context
    // (for SwapBuffers with GLSwapBuffers = Manual), and the font holders of the current context.
    int Fps() const { return FFps; }
    HDC DC() const { return FDC; }
    const OpenGLWrelFont3D* Font3D() const { return FFont3D.get(); }
    const OpenGLWrelFont2D* Font2D() const { return FFont2D.get(); }
    // Makes the panel's context current on the calling thread unless it already is.
    bool MakeCurrent();

    // Beyond the published properties; nothing here is stored with a form.
    // Not thread-safe: every member of the panel belongs to the window's thread, except that a
    // worker thread may render as below. Failures go to OnError, on the thread that met them.

    // Frame statistics over the last FrameStatisticsWindow() paints that fired OnPaint (default
    // 120, 1 to 100000; another size starts an empty window). Off by default; while off, paints
    // make no call for them. Turning them on allocates the window; paints then allocate nothing.
    //   panel->SetFrameStatisticsEnabled(true);
    //   TFrameStatistics s = panel->FrameStatistics();   // s.Paint.P99, s.Interval.Mean, s.FrameRate
    bool FrameStatisticsEnabled() const;
    void SetFrameStatisticsEnabled(bool value);
    int FrameStatisticsWindow() const;
    void SetFrameStatisticsWindow(int paints);
    TFrameStatistics FrameStatistics() const;
    void ResetFrameStatistics();

    // Paints once and returns what OnPaint drew, read after OnPaint and before the panel's swap;
    // empty (and reported) when no frame was painted. With GLSwapBuffers = Manual the host presents
    // with Present() (a SwapBuffers of its own inside OnPaint leaves an undefined back buffer).
    TFrameImage GrabFrame();
    // glFinish and SwapBuffers on the panel's device context, for GLSwapBuffers = Manual.
    void Present();

    // Makes no context current on the calling thread. Rendering from a worker thread:
    //   GUI thread:   panel->ReleaseCurrent();       paints now leave the context alone (no OnPaint;
    //                                                OnResize fires without making it current)
    //   worker:       panel->MakeCurrent(); draw; panel->Present(); panel->ReleaseCurrent();
    //   GUI thread:   join the worker; panel->MakeCurrent();   paints fire OnPaint again
    // While the worker holds the context the GUI thread must not destroy the window, grab a frame
    // or change the panel; only DC(), MakeCurrent(), Present() and ReleaseCurrent() are for the worker.
    bool ReleaseCurrent();

    // Dots per inch of the panel's window over 96 (1.5 at 144 dpi): the figure of the last
    // WM_DPICHANGED, else the system's. OnResize fires after each DPI change. PixelsPerInch is
    // unrelated (stored with the form only).
    double DpiScale();
    // The client area in the window's own pixels, for glViewport (physical pixels in a per-monitor
    // aware process); 0 x 0 without a window.
    SIZE ClientSizeInPixels();

    // Requests for the context and its format: set before the window exists or in OnPreInit; each
    // takes effect at the next creation of the window, which RecreateContext brings about at once.
    // What cannot be had as asked falls back, and ContextReport() says which step was taken and why.
    //
    //   TOpenGLContextRequest context;       // 3.3 core unless changed
    //   context.Major = 4; context.Minor = 5; context.Debug = true;
    //   panel->SetContextRequest(context);
    //   TOpenGLFormatRequest format;
    //   format.StencilBits = 8; format.SRGB = true; format.Samples = 4;
    //   panel->SetFormatRequest(format);
    //   ... in OnInit: log(panel->ContextReport().Text());
    void SetContextRequest(const TOpenGLContextRequest& request);
    void SetFormatRequest(const TOpenGLFormatRequest& request);
    // Applied after every creation (and at once while a context exists); -1 (adaptive) becomes 1
    // where the driver lacks it.
    void SetSwapInterval(int interval);
    // As read back after the last creation; none before one or where the driver cannot say.
    std::optional<int> SwapInterval() const;
    // Shares objects with `other`'s context (null: with nobody), whichever panel is created first;
    // either may be destroyed first.
    void SetSharedWith(TOpenGLWrelPanel* other);
    // The report is collected while enabled or while any request above is set. Hosts that do not
    // link the panel read it through a registered message (panel/gl/report_message.h).
    void SetContextReportEnabled(bool enabled);
    // What the last creation obtained against what was asked, as far as it went.
    const TOpenGLContextReport& ContextReport() const;
    // Destroys the window and its context and creates them anew; OnPreInit and OnInit fire again.
    // Without a window it does nothing: the first creation takes every request anyway.
    void RecreateContext();

    // Modern OpenGL. Each raises an Exception when the panel has no context (or it is with another
    // thread) or a name is empty, and makes the panel's context current first.
    //
    //   auto createBuffers = reinterpret_cast<PFNGLCREATEBUFFERSPROC>(panel->GetProcAddress("glCreateBuffers"));
    //   if (panel->ExtensionSupported("GL_ARB_bindless_texture")) ...
    //
    /// The context's entry point `name`, OpenGL 1.1 ones included; null where the driver has none.
    TOpenGLProc GetProcAddress(const char* name);
    /// Whether the context offers the extension: GL_ names from the context's own list, WGL_ names
    /// from the driver's for the panel's device context.
    bool ExtensionSupported(const char* name);
    /// The driver's messages of at least `minimum` severity (the driver is told to send no others)
    /// go to `callback` on a context asked with Debug; without a callback, those of high severity
    /// go to OnError as "GL debug: " and the message's Line(). ContextReport().DebugOutput counts
    /// them. Takes effect at once; an empty callback stops the calls.
    void SetDebugMessageCallback(TOpenGLDebugCallback callback,
                                 TOpenGLDebugSeverity minimum = TOpenGLDebugSeverity::Notification);
    // A lost context: a context asked with Robust is checked after each paint; a reset goes to
    // OnError once ("glGetGraphicsResetStatus: ...") and the window and its context are made again
    // (OnPreInit, OnInit), so the host makes its objects again in OnInit.

    // The message map; published under the name Dispatch.
    void Dispatch(void* message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Resize() override;

private:
    // Messages (panel/messages.cpp).
    void WMCreate(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMMoving(TMessage& Message);
    // Palette messages (panel/gl/palette.cpp).
    void WMQueryNewPalette(TMessage& Message);
    void WMPaletteChanged(TMessage& Message);
    // The DPI message (panel/gl/dpi.cpp).
    void WMDpiChanged(TMessage& Message);
    // The registered report message (panel/gl/report_message.cpp).
    static bool IsContextReportMessage(UINT message);
    void WMContextReport(TMessage& Message);

    // The numbers the system takes for a pixel type and an outline format.
    static constexpr std::uint8_t DescriptorPixelType(TPFDPixelTypes type) {
        return type == f_PFD_TYPE_RGBA ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    }
    static constexpr std::int32_t WglFontFormat(TFont3DFormat format) {
        return format == f_WGL_FONT_LINES ? WGL_FONT_LINES : WGL_FONT_POLYGONS;
    }

    // Error reports (panel/error_report.cpp).
    void DoError(String Msg);
    void ReportSystemError(const char* Prefix);

    // The OpenGL binding of the window: the descriptor (panel/gl/pixel_format.cpp), the context
    // (panel/gl/rendering_context.cpp), the multisample search (panel/gl/multisample.cpp), the
    // palette (panel/gl/palette.cpp) and the font lists (panel/gl/fonts.cpp).
    PIXELFORMATDESCRIPTOR ComposePixelFormatDescriptor(bool probe) const;
    bool CreateRenderingContext();
    void DestroyRenderingContext();
    int FindMultiSampleFormat();
    // The multisample search's hidden probe window with a context current, for `search` to query.
    int SearchOnProbe(const std::function<int(HDC)>& search);
    bool ConstructPalette(const PIXELFORMATDESCRIPTOR& described);
    void BuildFont3D();
    void BuildFont2D();
    // A new holder with its lists built from `font` in the current context, or null when there is
    // no font or no lists could be reserved. The format is 0 (WGL_FONT_LINES) or 1 (WGL_FONT_POLYGONS).
    std::unique_ptr<OpenGLWrelFont3D> CreateFont3D(TFont* font, int firstGlyph, int numGlyphs, float maxDeviation,
                                                   float extrusion, int format);
    std::unique_ptr<OpenGLWrelFont2D> CreateFont2D(TFont* font, int firstGlyph, int numGlyphs);

    // Fields, in their declared order: each starts as its initialiser says (or zero); the constructor
    // (panel/panel.cpp) adds the fonts and the counter frequency.
    HPALETTE FPalette = nullptr;
    TPFDFlagSet FPFDFlags = TPFDFlagSet::FromBits(kConstructedPFDFlags);
    String FVersion;
    bool FDoubleBufferFormat = false;
    TPFDPixelTypes FPixelType = f_PFD_TYPE_RGBA;
    std::uint8_t FPFDPixelType = DescriptorPixelType(f_PFD_TYPE_RGBA);
    std::uint8_t FColorBits = kDefaultColorBits;
    std::uint8_t FDepthBits = kDefaultDepthBits;
    std::uint8_t FAccBits = kDefaultAccBits;
    TOpenGLSwapBuffers FGLSwapBuffers = Auto;
    TOpenGLPrintScale FPrintScale = kDefaultPrintScale;
    std::int32_t FPixelsPerInch = kDefaultPixelsPerInch;
    bool FFont3DEnabled = false;
    std::unique_ptr<TFont> FFont3DType;
    std::int32_t FFont3DFirstGlyph = kDefaultFirstGlyph;
    std::int32_t FFont3DNumGlyphs = kDefaultNumGlyphs;
    float FFont3DMaxDeviation = kDefaultFont3DMaxDeviation;
    float FFont3DExtrusion = kDefaultFont3DExtrusion;
    TFont3DFormat FFont3DFormat = kDefaultFont3DFormat;
    std::int32_t FFont3DWglFormat = WglFontFormat(kDefaultFont3DFormat);
    std::unique_ptr<OpenGLWrelFont3D> FFont3D;
    bool FFont2DEnabled = false;
    std::unique_ptr<TFont> FFont2DType;
    std::int32_t FFont2DFirstGlyph = kDefaultFirstGlyph;
    std::int32_t FFont2DNumGlyphs = kDefaultNumGlyphs;
    std::unique_ptr<OpenGLWrelFont2D> FFont2D;
    char FErrorText[256] = {};
    std::int64_t FPerfFrequency = 0;
    bool FFpsEnabled = false;
    bool FToolWindow = false;
    bool FBorder = false;
    bool FAllowResize = false;
    bool FAllowMoving = false;
    bool FParamsCreated = false;
    bool FMultiSample = false;
    bool FMultiSampleActive = false;
    std::uint32_t FMultiSampleSettings = kDefaultMultiSampleSettings;
    TNotifyEvent FOnPaint;
    TNotifyEvent FOnResize;
    TNotifyEvent FOnInit;
    TNotifyEvent FOnPreInit;
    TGetStrProc FOnError;
    HDC FDC = nullptr;
    HGLRC FRC = nullptr;
    std::int32_t FFps = 0;
    PIXELFORMATDESCRIPTOR FPFD = {};

    // Beyond the published properties (panel/gl/extensions.h; made in panel/panel.cpp): null until a
    // feature is first used.
    std::unique_ptr<TPanelExtensions> FExtensions;
    TPanelExtensions& Extensions();
    // The hand-over of the context to a worker thread (panel/gl/render_handover.cpp).
    bool OnWindowThread();
    void EndHandover();
    // The creation steps of those features; each does nothing unless asked for. The report
    // (panel/gl/report_collection.cpp), the format request (panel/gl/format_request.cpp), the context
    // request (panel/gl/context_request.cpp), sharing (panel/gl/context_sharing.cpp) and the swap
    // interval (panel/gl/swap_interval.cpp).
    void StartReport(const PIXELFORMATDESCRIPTOR& composed);
    int FindRequestedFormat();
    void RecordChosenFormat(int format);
    bool UpgradeContext();
    HGLRC SharingPartnerContext() const;
    void ApplySwapInterval();
    void FinishReport();
    void AddFallbackStep(const String& step);
    // Modern OpenGL's steps: after the context is made, and after a paint
    // (panel/gl/debug_output_step.cpp, panel/gl/context_reset.cpp).
    void ListenToDebugOutput();
    void WatchForReset();
    void CheckForReset();
    void RaiseDebugCallbackException();

    // The published tables (panel/properties.cpp).
    static const std::array<TPropInfo, 62> PublishedProps;
    static const TMethodEntry PublishedMethods[];
    // White-box tests read and drive the private state through this one accessor.
    friend struct TOpenGLWrelPanelAccess;
};
