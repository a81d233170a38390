/// @file
/// TOpenGLWrelPanel: a panel whose own window is an OpenGL drawing surface. The host sets the
/// pixel-format properties, handles OnInit, OnPaint and OnResize, and draws in OnPaint.
///
/// The C++ API's one error rule: a misuse that is a programming error (an argument no call could
/// accept: a version below 1, a negative count, a window out of range, a panel sharing with
/// itself) raises an Exception whose message names the call and the fault, and changes nothing; a
/// failure of the system (a call of Win32, WGL or OpenGL that fails) goes to OnError with the
/// call's name and the system's text, and the panel goes on as far as it can.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <windows.h>
#include "rtl/set.h"
#include "rtl/ustring.h"
#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "panel/api/context_report.h"
#include "panel/api/debug_message.h"
#include "panel/api/context_request.h"
#include "panel/api/fonts.h"
#include "panel/api/format_request.h"
#include "panel/api/frame_driver.h"
#include "panel/api/frame_image.h"
#include "panel/api/frame_statistics.h"
#include "panel/api/gl_function.h"

class TPanelFeatures;

/// A panel whose own window is an OpenGL drawing surface, with 62 published properties and events.
class TOpenGLWrelPanel : public TCustomPanel {
    RTL_CLASS(TOpenGLWrelPanel)
public:
    /// The pixel type of the descriptor.
    enum TPFDPixelTypes : std::int32_t {
        f_PFD_TYPE_RGBA,      ///< RGBA pixels.
        f_PFD_TYPE_COLORINDEX ///< Colour-index pixels.
    };
    /// Who presents the frame after OnPaint.
    enum TOpenGLSwapBuffers : std::int32_t {
        Auto,  ///< The paint cycle (glFinish and SwapBuffers) on a double-buffered format.
        Manual ///< The host (Present(), or SwapBuffers on DC()).
    };
    /// How a print is scaled (stored with the form only).
    enum TOpenGLPrintScale : std::int32_t {
        pglNone,        ///< Not scaled.
        pglPrintToFit,  ///< Stretched to the page.
        pglProportional ///< Scaled with its proportions kept.
    };
    /// The outline font's glyphs.
    enum TFont3DFormat : std::int32_t {
        f_WGL_FONT_LINES,   ///< Line segments.
        f_WGL_FONT_POLYGONS ///< Polygons.
    };
    /// The descriptor's flags, one element each.
    enum TPFDFlags : std::int32_t {
        f_PFD_DRAW_TO_WINDOW,      ///< PFD_DRAW_TO_WINDOW.
        f_PFD_DRAW_TO_BITMAP,      ///< PFD_DRAW_TO_BITMAP.
        f_PFD_SUPPORT_GDI,         ///< PFD_SUPPORT_GDI (exclusive with f_PFD_DOUBLEBUFFER).
        f_PFD_SUPPORT_OPENGL,      ///< PFD_SUPPORT_OPENGL.
        f_PFD_GENERIC_ACCELERATED, ///< PFD_GENERIC_ACCELERATED.
        f_PFD_GENERIC_FORMAT,      ///< PFD_GENERIC_FORMAT.
        f_PFD_NEED_PALETTE,        ///< PFD_NEED_PALETTE.
        f_PFD_NEED_SYSTEM_PALETTE, ///< PFD_NEED_SYSTEM_PALETTE.
        f_PFD_DOUBLEBUFFER,        ///< PFD_DOUBLEBUFFER (exclusive with f_PFD_SUPPORT_GDI).
        f_PFD_STEREO,              ///< PFD_STEREO.
        f_PFD_SUPPORT_COMPOSITION, ///< PFD_SUPPORT_COMPOSITION (the multisample probe's only).
        f_PFD_SWAP_LAYER_BUFFERS   ///< PFD_SWAP_LAYER_BUFFERS.
    };
    /// Bit n is element n; bits 12 to 15 stay 0.
    using TPFDFlagSet = TSet<TPFDFlags, 16>;
    /// The bits that have an element.
    static constexpr std::uint16_t kPFDFlagElementBits = 0x0FFF;
    /// A new panel's set, stored without the setter: draw to window, support OpenGL, double buffer
    /// (so already one of GDI support and double buffering), support composition.
    static constexpr std::uint16_t kConstructedPFDFlags = 0x0509;

    // The values a new panel starts with; the property table declares the same ones as defaults.
    static constexpr std::uint8_t kDefaultColorBits = 32;                      ///< cColorBits of a new panel.
    static constexpr std::uint8_t kDefaultDepthBits = 32;                      ///< cDepthBits of a new panel.
    static constexpr std::uint8_t kDefaultAccBits = 8;                         ///< cAccBits of a new panel.
    static constexpr std::uint32_t kDefaultMultiSampleSettings = 4;            ///< MultiSampleSettings of a new panel.
    static constexpr std::int32_t kDefaultPixelsPerInch = 96;                  ///< PixelsPerInch of a new panel.
    static constexpr TOpenGLPrintScale kDefaultPrintScale = pglProportional;   ///< PrintScale of a new panel.
    static constexpr TFont3DFormat kDefaultFont3DFormat = f_WGL_FONT_POLYGONS; ///< Font3D_Format of a new panel.
    static constexpr std::int32_t kDefaultFirstGlyph = 32;                     ///< The font lists' first glyph.
    static constexpr std::int32_t kDefaultNumGlyphs = 96;                      ///< The font lists' glyph count.
    static constexpr float kDefaultFont3DMaxDeviation = 1.0f;                  ///< Font3D_MaxDeviation of a new panel.
    static constexpr float kDefaultFont3DExtrusion = 0.1f;                     ///< Font3D_Extrustion of a new panel.

    /// A panel owned by `AOwner` (may be null), with every property at its default.
    explicit TOpenGLWrelPanel(TComponent* AOwner);
    /// Destroys the window (and its context) first, then the panel.
    ~TOpenGLWrelPanel() override;

    // Published properties: a getter named as the property and, where writable, Set + name.
    const String& Version() const { return FVersion; }      ///< The panel's version ("major.minor.patch").
    TPFDPixelTypes PixelType() const { return FPixelType; } ///< The descriptor's pixel type.
    void SetPixelType(TPFDPixelTypes value);                ///< Sets PixelType.
    TPFDFlagSet PFDFlags() const { return FPFDFlags; }      ///< The descriptor's flags.
    /// Sets PFDFlags; GDI support and double buffering behave like a pair of radio buttons.
    void SetPFDFlags(TPFDFlagSet value);
    unsigned char cColorBits() const { return FColorBits; }   ///< Colour bits asked of the descriptor.
    void SetcColorBits(unsigned char value);                  ///< Sets cColorBits.
    unsigned char cDepthBits() const { return FDepthBits; }   ///< Depth bits asked of the descriptor.
    void SetcDepthBits(unsigned char value);                  ///< Sets cDepthBits.
    unsigned char cAccBits() const { return FAccBits; }       ///< Accumulation bits asked of the descriptor.
    void SetcAccBits(unsigned char value);                    ///< Sets cAccBits.
    bool MultiSample() const { return FMultiSample; }         ///< A multisampled format is searched for.
    void SetMultiSample(bool value) { FMultiSample = value; } ///< Sets MultiSample.
    std::uint32_t MultiSampleSettings() const { return FMultiSampleSettings; }         ///< Samples the search asks for.
    void SetMultiSampleSettings(std::uint32_t value) { FMultiSampleSettings = value; } ///< Sets MultiSampleSettings.
    TOpenGLSwapBuffers GLSwapBuffers() const { return FGLSwapBuffers; }                ///< Who presents the frame.
    void SetGLSwapBuffers(TOpenGLSwapBuffers value) { FGLSwapBuffers = value; }        ///< Sets GLSwapBuffers.
    int PixelsPerInch() const { return FPixelsPerInch; }                ///< Stored with the form only (see DpiScale()).
    void SetPixelsPerInch(int value);                                   ///< Sets PixelsPerInch.
    TOpenGLPrintScale PrintScale() const { return FPrintScale; }        ///< Stored with the form only.
    void SetPrintScale(TOpenGLPrintScale value);                        ///< Sets PrintScale.
    bool Font3D_Enabled() const { return FFont3DEnabled; }              ///< Outline font lists are built at creation.
    void SetFont3D_Enabled(bool value) { FFont3DEnabled = value; }      ///< Sets Font3D_Enabled.
    TFont* Font3D_Type() const { return FFont3DType.get(); }            ///< The outline lists' font (owned).
    void SetFont3D_Type(TFont* value);                                  ///< Copies `value` into Font3D_Type.
    int Font3D_FirstGylph() const { return FFont3DFirstGlyph; }         ///< The outline lists' first character code.
    void SetFont3D_FirstGylph(int value) { FFont3DFirstGlyph = value; } ///< Sets Font3D_FirstGylph.
    int Font3D_NumGylph() const { return FFont3DNumGlyphs; }            ///< The outline lists' count.
    void SetFont3D_NumGylph(int value) { FFont3DNumGlyphs = value; }    ///< Sets Font3D_NumGylph.
    float Font3D_MaxDeviation() const { return FFont3DMaxDeviation; }   ///< wglUseFontOutlines' deviation.
    void SetFont3D_MaxDeviation(float value) { FFont3DMaxDeviation = value; } ///< Sets Font3D_MaxDeviation.
    float Font3D_Extrustion() const { return FFont3DExtrusion; }              ///< The glyphs' depth.
    void SetFont3D_Extrustion(float value) { FFont3DExtrusion = value; }      ///< Sets Font3D_Extrustion.
    TFont3DFormat Font3D_Format() const { return FFont3DFormat; }             ///< Lines or polygons.
    void SetFont3D_Format(TFont3DFormat value);                               ///< Sets Font3D_Format.
    bool Font2D_Enabled() const { return FFont2DEnabled; }              ///< Bitmap font lists are built at creation.
    void SetFont2D_Enabled(bool value) { FFont2DEnabled = value; }      ///< Sets Font2D_Enabled.
    TFont* Font2D_Type() const { return FFont2DType.get(); }            ///< The bitmap lists' font (owned).
    void SetFont2D_Type(TFont* value);                                  ///< Copies `value` into Font2D_Type.
    int Font2D_FirstGylph() const { return FFont2DFirstGlyph; }         ///< The bitmap lists' first character code.
    void SetFont2D_FirstGylph(int value) { FFont2DFirstGlyph = value; } ///< Sets Font2D_FirstGylph.
    int Font2D_NumGylph() const { return FFont2DNumGlyphs; }            ///< The bitmap lists' count.
    void SetFont2D_NumGylph(int value) { FFont2DNumGlyphs = value; }    ///< Sets Font2D_NumGylph.
    bool Fps_Enabled() const { return FFpsEnabled; }                    ///< Paints measure Fps().
    void SetFps_Enabled(bool value) { FFpsEnabled = value; }            ///< Sets Fps_Enabled.
    bool Border() const { return FBorder; }                             ///< The window has a client edge.
    void SetBorder(bool value);                                         ///< Sets Border.
    bool ToolWindow() const { return FToolWindow; }                     ///< The window is a tool window with a caption.
    void SetToolWindow(bool value);                                     ///< Sets ToolWindow.
    bool AllowResize() const { return FAllowResize; }                   ///< The window has a sizing frame.
    void SetAllowResize(bool value);                                    ///< Sets AllowResize.
    bool AllowMoving() const { return FAllowMoving; }                   ///< The window may be dragged.
    void SetAllowMoving(bool value) { FAllowMoving = value; }           ///< Sets AllowMoving.

    const TNotifyEvent& OnInit() const { return FOnInit; }                   ///< After each creation of the context.
    void SetOnInit(const TNotifyEvent& handler) { FOnInit = handler; }       ///< Sets OnInit.
    const TNotifyEvent& OnPreInit() const { return FOnPreInit; }             ///< Before each creation of the window.
    void SetOnPreInit(const TNotifyEvent& handler) { FOnPreInit = handler; } ///< Sets OnPreInit.
    const TGetStrProc& OnError() const { return FOnError; }             ///< Each failure, as the call's name and text.
    void SetOnError(const TGetStrProc& handler) { FOnError = handler; } ///< Sets OnError.
    const TNotifyEvent& OnResize() const { return FOnResize; }          ///< After a size or DPI change.
    void SetOnResize(const TNotifyEvent& handler) { FOnResize = handler; } ///< Sets OnResize.
    const TNotifyEvent& OnPaint() const { return FOnPaint; }               ///< The host draws here.
    void SetOnPaint(const TNotifyEvent& handler) { FOnPaint = handler; }   ///< Sets OnPaint.

    /// The frame rate of the last measured paint (Fps_Enabled).
    int Fps() const { return FFps; }
    /// The window's private device context (for SwapBuffers with GLSwapBuffers = Manual).
    HDC DC() const { return FDC; }
    /// The outline font lists of the current context, or null.
    const OpenGLWrelFont3D* Font3D() const { return FFont3D.get(); }
    /// The bitmap font lists of the current context, or null.
    const OpenGLWrelFont2D* Font2D() const { return FFont2D.get(); }
    /// Makes the panel's context current on the calling thread unless it already is; false after
    /// a failure reported to OnError. Paints and OnResize take the context back only where the
    /// panel's own calls (another panel's, a palette message) left another one current: a host
    /// that calls wglMakeCurrent itself calls MakeCurrent() before the panel paints again.
    bool MakeCurrent();

    // Beyond the published properties; nothing here is stored with a form.
    // Not thread-safe: every member of the panel belongs to the window's thread, except that a
    // worker thread may render as ReleaseCurrent() says.

    /// Whether frame statistics are kept. Off by default; while off, paints make no call for them.
    /// Turning them on allocates the window; paints then allocate nothing.
    /// @code
    ///   panel->SetFrameStatisticsEnabled(true);
    ///   TFrameStatistics s = panel->FrameStatistics();   // s.Paint.P99, s.Interval.Mean, s.FrameRate
    /// @endcode
    bool FrameStatisticsEnabled() const;
    /// Turns the frame statistics on (with an empty window) or off.
    void SetFrameStatisticsEnabled(bool value);
    /// Paints in the statistics' window (default 120).
    int FrameStatisticsWindow() const;
    /// Sets the window to `paints`, 1 to MaxFrameStatisticsWindow (else it raises); another size
    /// starts an empty window.
    void SetFrameStatisticsWindow(int paints);
    /// The figures over the last FrameStatisticsWindow() paints that fired OnPaint; empty while off.
    TFrameStatistics FrameStatistics() const;
    /// Empties the window.
    void ResetFrameStatistics();

    /// Paints once and returns what OnPaint drew, read after OnPaint and before the panel's swap;
    /// empty (and reported) when no frame was painted, or when the context did not tell the read
    /// state the grab needs (then nothing of that state is changed). With GLSwapBuffers = Manual the host presents
    /// with Present() (a SwapBuffers of its own inside OnPaint leaves an undefined back buffer).
    TFrameImage GrabFrame();
    /// The same into a held image, for grabbing frame after frame: while the size stays, its pixels
    /// are overwritten in place and nothing is allocated. False when no frame was painted (reported);
    /// the image is then empty and keeps its storage.
    bool GrabFrame(TFrameImage& into);
    /// glFinish and SwapBuffers on the panel's device context, for GLSwapBuffers = Manual.
    void Present();

    /// Makes no context current on the calling thread. Rendering from a worker thread:
    /// @code
    ///   GUI thread:   panel->ReleaseCurrent();       paints now leave the context alone (no OnPaint;
    ///                                                OnResize fires without making it current)
    ///   worker:       panel->MakeCurrent(); draw; panel->Present(); panel->ReleaseCurrent();
    ///   GUI thread:   join the worker; panel->MakeCurrent();   paints fire OnPaint again
    /// @endcode
    /// While the worker holds the context the GUI thread must not destroy the window, grab a frame
    /// or change the panel; only DC(), MakeCurrent(), Present() and ReleaseCurrent() are for the worker.
    bool ReleaseCurrent();

    /// Where the panel's frames come from beyond the paints of its window: on demand (the
    /// default: nothing changes), continuously, or at a target rate. Driven frames are paints of
    /// the panel's own cycle, asked for by the thread's frame group, and keep coming while the
    /// system runs a modal loop (moving or sizing the form, a menu, a dialog); none is drawn while
    /// the panel cannot be seen (FrameState()). The panels driven on one thread draw together and
    /// share one wait for the vertical blank (FrameWait()). Takes effect at once and for every
    /// window the panel makes; on the window's thread only. Raises for an unknown mode or a target
    /// rate not above 0 or above MaxFrameRate.
    /// @code
    ///   TFrameDriver driver;
    ///   driver.Mode = TFrameMode::TargetRate;   // or Continuous
    ///   driver.Rate = 60;
    ///   panel->SetFrameDriver(driver);
    /// @endcode
    void SetFrameDriver(const TFrameDriver& driver);
    /// The driver last set.
    const TFrameDriver& FrameDriver() const;
    /// Driven, or why not: on demand, no window, hidden, minimised, an empty client area, covered,
    /// or the driver could not start (reported to OnError).
    TFrameState FrameState();
    /// How the last frame of two or more panels of this panel's thread shared the wait for the
    /// vertical blank; Own while the panel is not driven.
    TFrameWait FrameWait() const;
    /// On a worker holding the context (ReleaseCurrent()): returns when the worker's next frame is
    /// due as the driver says (at once when continuous, on the target rate's schedule), waiting
    /// while the panel cannot be seen; false once the driver is on demand. Raises on the window's
    /// thread or without a window.
    /// @code
    ///   worker:   panel->MakeCurrent();
    ///             while (panel->WaitForFrame()) { draw; panel->Present(); }
    ///             panel->ReleaseCurrent();
    /// @endcode
    bool WaitForFrame();

    /// Dots per inch of the panel's window over 96 (1.5 at 144 dpi): the figure of the last
    /// WM_DPICHANGED, else the system's (LOGPIXELSX of the device context on systems without
    /// GetDpiForWindow). OnResize fires after each DPI change. PixelsPerInch is unrelated.
    double DpiScale();
    /// The client area in the window's own pixels, for glViewport (physical pixels in a per-monitor
    /// aware process); 0 x 0 without a window.
    SIZE ClientSizeInPixels();

    /// Asks for a context of a version, profile and flags at the next creation of the window.
    /// Set before the window exists or in OnPreInit; RecreateContext() brings a creation about at
    /// once. What cannot be had falls back, and ContextReport() says which step was taken and why.
    /// Raises for a Major below 1, a Minor that no such version has, or an unknown profile.
    /// @code
    ///   TOpenGLContextRequest context;       // 3.3 core unless changed
    ///   context.Major = 4; context.Minor = 5; context.Debug = true;
    ///   panel->SetContextRequest(context);
    ///   TOpenGLFormatRequest format;
    ///   format.StencilBits = 8; format.SRGB = true; format.Samples = 4;
    ///   panel->SetFormatRequest(format);
    ///   ... in OnInit: log(panel->ContextReport().Text());
    /// @endcode
    void SetContextRequest(const TOpenGLContextRequest& request);
    /// Asks for a pixel format beyond the descriptor at the next creation, as SetContextRequest;
    /// raises for a count below FromProperties.
    void SetFormatRequest(const TOpenGLFormatRequest& request);
    /// Applied after every creation (and at once while a context exists); -1 (adaptive) becomes 1
    /// where the driver lacks it.
    void SetSwapInterval(int interval);
    /// As read back after the last creation; none before one or where the driver cannot say.
    std::optional<int> SwapInterval() const;
    /// Shares objects with `other`'s context and with every panel sharing with either of them: the
    /// two groups become one, so chains, stars and cycles all share. Null leaves the group (to move
    /// to another, leave first); the others go on sharing. It takes effect at each creation, whichever
    /// panel is created first (a context made before stays with its objects until RecreateContext;
    /// once every member was made again after the join, all share); any member may be destroyed
    /// first. Raises when `other` is this panel.
    void SetSharedWith(TOpenGLWrelPanel* other);
    /// The report is collected while enabled or while any request above is set; reading it
    /// (ContextReport() or the message) enables it. Hosts that do not link the panel read it through
    /// a registered message (api/report_message.h).
    void SetContextReportEnabled(bool enabled);
    /// What the last creation obtained against what was asked, as far as it went. Reading it
    /// enables the collection, so the report follows every later creation; a creation made while
    /// nothing collected it leaves the report empty (Reached is NotStarted), never an earlier
    /// creation's. Read after the window is gone, it is the last creation's without the reasons it
    /// had not yet worked out (they need the window's device context).
    const TOpenGLContextReport& ContextReport() const;
    /// Destroys the window and its context and creates them anew; OnPreInit and OnInit fire again.
    /// Without a window it does nothing: the first creation takes every request anyway. On the
    /// window's thread only (raises elsewhere: no other thread can destroy the window).
    /// A lost context: a context asked with Robust is checked after each paint; a reset goes to
    /// OnError once ("glGetGraphicsResetStatus: ...") and the window and its context are made again
    /// (OnPreInit, OnInit), so that the host makes its objects again in OnInit. After 3 new contexts
    /// in a row lost before a paint found one well, the next loss is reported once more and the lost
    /// context stays, unwatched, until this call makes it again.
    void RecreateContext();

    // Modern OpenGL. Each call below makes the panel's context current first, and raises an
    // Exception when the panel has no context (or a worker thread has it) or a name is empty.
    /// The context's entry point `name`, the OpenGL 1.1 ones included (opengl32.dll's own, which
    /// wglGetProcAddress does not hand out); null where the driver has none.
    /// @code
    ///   auto createBuffers = reinterpret_cast<PFNGLCREATEBUFFERSPROC>(panel->GetProcAddress("glCreateBuffers"));
    /// @endcode
    TOpenGLProc GetProcAddress(const char* name);
    /// Whether the context offers the extension: GL_ names from the context's own list, WGL_ names
    /// from the driver's for the panel's device context; whole names only (a name with a space is
    /// none: false).
    bool ExtensionSupported(const char* name);
    /// On a context asked with Debug: the driver's messages of at least `minimum` severity (the
    /// driver is told to send no others) go to `callback`, on the thread and inside the call that
    /// caused them; without a callback those of high severity go to OnError as "GL debug: " and the
    /// message's Line(). ContextReport().DebugOutput counts them. Takes effect at once (while a
    /// worker thread holds the context, when the window's thread takes it back); raises for a
    /// severity out of range.
    void SetDebugMessageCallback(TOpenGLDebugCallback callback,
                                 TOpenGLDebugSeverity minimum = TOpenGLDebugSeverity::Notification);

    /// The message map; published under the name Dispatch.
    void Dispatch(void* message) override;

protected:
    /// Adds WS_CLIPSIBLINGS, WS_CLIPCHILDREN and CS_OWNDC, then fires OnPreInit.
    void CreateParams(TCreateParams& Params) override;
    /// The paint cycle: OnPaint, then the swap (GLSwapBuffers = Auto on a double-buffered format).
    void Paint() override;
    /// Makes the context current and fires OnResize.
    void Resize() override;

private:
    void WMCreate(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMMoving(TMessage& Message);
    void WMQueryNewPalette(TMessage& Message);
    void WMPaletteChanged(TMessage& Message);
    void WMDpiChanged(TMessage& Message);
    // The registered report message (api/report_message.h).
    static bool IsContextReportMessage(UINT message);
    void WMContextReport(TMessage& Message);

    // The numbers the system takes for a pixel type and an outline format.
    static constexpr std::uint8_t DescriptorPixelType(TPFDPixelTypes type) {
        return type == f_PFD_TYPE_RGBA ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    }
    static constexpr std::int32_t WglFontFormat(TFont3DFormat format) {
        return format == f_WGL_FONT_LINES ? WGL_FONT_LINES : WGL_FONT_POLYGONS;
    }

    void DoError(String Msg);
    void ReportSystemError(const char* Prefix);

    // The OpenGL binding of the window: the descriptor, the context, the multisample search, the
    // palette and the font lists.
    PIXELFORMATDESCRIPTOR ComposePixelFormatDescriptor(bool probe) const;
    bool CreateRenderingContext();
    void DestroyRenderingContext();
    int FindMultiSampleFormat();
    // A palette made from the format's colour layout, selected into `dc` and realised; null after
    // a reported failure.
    HPALETTE ConstructPalette(HDC dc, const PIXELFORMATDESCRIPTOR& described);
    void BuildFont3D();
    void BuildFont2D();
    // A new holder with its lists built from `font` in the current context, or null when there is
    // no font or no lists could be reserved. The format is 0 (WGL_FONT_LINES) or 1 (WGL_FONT_POLYGONS).
    std::unique_ptr<OpenGLWrelFont3D> CreateFont3D(TFont* font, int firstGlyph, int numGlyphs, float maxDeviation,
                                                   float extrusion, int format);
    std::unique_ptr<OpenGLWrelFont2D> CreateFont2D(TFont* font, int firstGlyph, int numGlyphs);

    // Fields, in their declared order: each starts as its initialiser says (or zero); the constructor
    // adds the fonts and the counter frequency.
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

    // The features beyond the published properties, as steps of the creation and the paint
    // (panel/gl/panel_features.h); made with the panel.
    std::unique_ptr<TPanelFeatures> FFeatures;
    bool OnWindowThread();
    // Raises "call: called on a thread other than the window's" while a window of another thread exists.
    void RequireWindowThread(const char* call);

    // The published tables (panel/properties.cpp).
    static const std::array<TPropInfo, 62> PublishedProps;
    static const TMethodEntry PublishedMethods[];
    // White-box tests read and drive the private state through this one accessor.
    friend struct TOpenGLWrelPanelAccess;
    // The feature steps and the creation plan reach the private state through this one door.
    friend struct TPanelInternals;
};
