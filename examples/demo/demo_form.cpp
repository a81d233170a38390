#include "demo_form.h"
#include <cstdio>
#include <GL/gl.h>
#include <GL/glext.h>
#include "rtl/event_binding.h"
#include "tools/capture/window_capture.h"

namespace {
const char kTitle[] = "OpenGLWrel";

// One decimal is kept, so 16.666 becomes "16.7"; snprintf cuts a longer text to the buffer instead
// of overrunning it.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Milliseconds(double value) { return Decimal(value) + " ms"; }
// A headless run's animation advances by this much per frame, so its screenshot is the same each time.
const double kHeadlessFrameSeconds = 1.0 / 60;
} // namespace

// The form refers to handlers by these strings, and CheckIsTheDemosForm compares against the same
// ones: renaming a handler means changing it here, there and in the form.
const TMethodEntry TDemoForm::PublishedMethods[] = {
    PublishedMethod<TNotifyEvent, &TDemoForm::FormCreate, TDemoForm>("FormCreate", &TypeInfo_TNotifyEvent),
    PublishedMethod<TKeyEvent, &TDemoForm::FormKeyDown, TDemoForm>("FormKeyDown", &TypeInfo_TKeyEvent),
    PublishedMethod<TMouseWheelEvent, &TDemoForm::FormMouseWheel, TDemoForm>("FormMouseWheel",
                                                                             &TypeInfo_TMouseWheelEvent),
    PublishedMethod<TNotifyEvent, &TDemoForm::ScenePreInit, TDemoForm>("ScenePreInit", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TDemoForm::SceneInit, TDemoForm>("SceneInit", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TDemoForm::SceneResize, TDemoForm>("SceneResize", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TDemoForm::ScenePaint, TDemoForm>("ScenePaint", &TypeInfo_TNotifyEvent),
    PublishedMethod<TGetStrProc, &TDemoForm::SceneError, TDemoForm>("SceneError", &TypeInfo_TGetStrProc),
    PublishedMethod<TMouseEvent, &TDemoForm::SceneMouseDown, TDemoForm>("SceneMouseDown", &TypeInfo_TMouseEvent),
    PublishedMethod<TMouseMoveEvent, &TDemoForm::SceneMouseMove, TDemoForm>("SceneMouseMove",
                                                                            &TypeInfo_TMouseMoveEvent),
    PublishedMethod<TMouseEvent, &TDemoForm::SceneMouseUp, TDemoForm>("SceneMouseUp", &TypeInfo_TMouseEvent),
};
const TClassInfo TDemoForm::StaticClass = {"TDemoForm", &TForm::StaticClass, &CreateInstance<TDemoForm>, nullptr,
                                           0,           PublishedMethods,    std::size(PublishedMethods)};

// A static inside the function exists from the first call on, whichever code asks first. The one
// path is shared by the whole class, and an empty one selects the linked form.
std::string& TDemoForm::FormFile() {
    static std::string path;
    return path;
}

void TDemoForm::AfterConstruction() {
    if (FormFile().empty()) {
        if (!LoadFromResource(ClassName())) throw Exception("the demo's form is not linked into the program");
    } else {
        // Errors in a form file get its path put in front, so the message printed by main tells
        // which file was at fault.
        try {
            LoadFromFile(String(FormFile()));
        } catch (const Exception& e) { throw Exception(String(FormFile()) + String(": ") + e.Message()); }
    }
    // OnCreate is called by hand, and only after the check, because FormCreate needs the panel
    // that the check looks for.
    CheckIsTheDemosForm();
    if (OnCreate) OnCreate(this);
}

// The handlers bind the form to the demo's code: without them its fields stay unset.
void TDemoForm::CheckIsTheDemosForm() {
    const std::string source = FormFile().empty() ? std::string("the linked form") : FormFile();
    // A dynamic_cast of null gives null, so the one test below covers both a missing component and
    // one of another type.
    TComponent* scene = FindComponent("Scene");
    if (!dynamic_cast<TOpenGLWrelPanel*>(scene))
        throw Exception(String(source + ": not the demo's form: it holds no TOpenGLWrelPanel named Scene"));
    // The component in a row also decides how it is reported: events of the form stand alone,
    // those of the panel get the prefix "Scene.".
    const struct {
        TComponent* Component;
        const char* Event;
        const char* Handler;
    } bindings[] = {
        {this, "OnCreate", "FormCreate"},         {this, "OnKeyDown", "FormKeyDown"},
        {this, "OnMouseWheel", "FormMouseWheel"}, {scene, "OnPreInit", "ScenePreInit"},
        {scene, "OnInit", "SceneInit"},           {scene, "OnResize", "SceneResize"},
        {scene, "OnPaint", "ScenePaint"},         {scene, "OnError", "SceneError"},
        {scene, "OnMouseDown", "SceneMouseDown"}, {scene, "OnMouseMove", "SceneMouseMove"},
        {scene, "OnMouseUp", "SceneMouseUp"},
    };
    // All mismatches are gathered before throwing, so one message lists them together, as in
    // "OnKeyDown = FormKeyDown, Scene.OnPaint = ScenePaint".
    std::string missing;
    for (const auto& b : bindings)
        if (BoundHandler(this, b.Component, b.Event) != b.Handler)
            missing += std::string(missing.empty() ? "" : ", ") + (b.Component == this ? "" : "Scene.") + b.Event +
                       " = " + b.Handler;
    if (!missing.empty()) throw Exception(String(source + ": not the demo's form: it does not bind " + missing));
}

// The count outlives the form in TDemoRun: main reads it after the loop and returns 1 if it is
// above zero.
void TDemoRun::ApplicationException(TObject*, const Exception& E) {
    ++Errors;
    std::fprintf(stderr, "demo: %s\n", E.what());
}

// Seconds since FormCreate. The ticks are subtracted as integers before the conversion to double,
// so a large counter value costs no precision: 25,000,000 ticks at 10,000,000 per second give 2.5.
double TDemoForm::Now() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - FClockStart) / static_cast<double>(FClockFrequency);
}

// Serves as the name of a phase and as a line of the overlay. The sample count is the one
// SceneInit last read from the context, not the one asked for, so it is right only once a remade
// window has been initialised.
std::string TDemoForm::Settings() const {
    return std::string("MultiSample ") + (FScene->MultiSample() ? "True" : "False") + " (" +
           (FSamples > 0 ? std::to_string(FSamples) + " samples" : "no samples") + "), GLSwapBuffers " +
           (FScene->GLSwapBuffers() == TOpenGLWrelPanel::Auto ? "Auto" : "Manual");
}

void TDemoForm::FormCreate(TObject*) {
    FScene = dynamic_cast<TOpenGLWrelPanel*>(FindComponent("Scene"));
    if (!FScene) throw Exception("the demo's form holds no TOpenGLWrelPanel named Scene");
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&counter);
    FClockFrequency = counter.QuadPart;
    QueryPerformanceCounter(&counter);
    FClockStart = counter.QuadPart;
    FScene->SetFrameStatisticsEnabled(true);
    // Frames one after another, also while the window is dragged or a menu is open.
    TFrameDriver driver;
    driver.Mode = TFrameMode::Continuous;
    FScene->SetFrameDriver(driver);
}

// The headless run's script, once per frame: the keys go through the message queue as a user's
// would, and the last frame is grabbed once this paint is over (a grab paints).
void TDemoForm::RunScript() {
    const int frames = FFigures.Frames(), total = FRun->Options.Frames;
    const std::string& keys = FRun->Options.Keys;
    if (FKeysPressed < keys.size() &&
        frames >= total * static_cast<int>(FKeysPressed + 1) / static_cast<int>(keys.size() + 1)) {
        PostMessageA(Handle(), WM_KEYDOWN, static_cast<WPARAM>(keys[FKeysPressed++]), 0);
        return;
    }
    if (frames >= total - 1) {
        FFinished = true;
        FScene->SetFrameDriver({});
        PostMessageA(Handle(), kFinishMessage, 0, 0);
    }
}

void TDemoForm::Dispatch(void* message) {
    if (static_cast<TMessage*>(message)->Msg == kFinishMessage) FinishHeadlessRun();
    else TForm::Dispatch(message);
}

void TDemoForm::FramePainted() {
    // Manual: the panel leaves presenting to the host, which swaps once the frame is drawn.
    if (FScene->GLSwapBuffers() == TOpenGLWrelPanel::Manual) SwapBuffers(FScene->DC());
    FFramePending = true;
}

void TDemoForm::FinishHeadlessRun() {
    Application->Terminate();
    // One more paint, read back after OnPaint and before the swap, placed where the panel is.
    FGrabbing = true;
    TPixelOverlay frame{POINT{0, 0}, FScene->GrabFrame()};
    FGrabbing = false;
    FramePainted();
    FFigures.AddFrame(FScene->Fps(), Now());
    FFramePending = false;
    FFigures.Print(stdout);
    if (frame.Frame.Empty()) throw Exception("the panel painted no frame to save");
    ClientToScreen(FScene->Handle(), &frame.ScreenOrigin);
    SaveWindowAsPng(Handle(), FRun->Options.Screenshot, {frame});
    FRun->Saved = true;
    std::printf("demo: screenshot %s\n", FRun->Options.Screenshot.c_str());
}

void TDemoForm::ToggleMultiSample() {
    FScene->SetMultiSample(!FScene->MultiSample());
    // The pixel format is chosen when the window is made: OnPreInit and OnInit run again.
    FScene->RecreateWnd();
    // The phase itself starts at the next paint, so the time spent remaking the window stays out
    // of its rate and its name holds the new sample count.
    FPhasePending = true;
    std::printf("demo: M: %s; window made %d times, OnInit %d times\n", Settings().c_str(), FCreations, FInits);
}

// The window can stay as it is, since FramePainted asks for the mode after each paint.
void TDemoForm::ToggleSwapBuffers() {
    FScene->SetGLSwapBuffers(FScene->GLSwapBuffers() == TOpenGLWrelPanel::Auto ? TOpenGLWrelPanel::Manual
                                                                               : TOpenGLWrelPanel::Auto);
    FPhasePending = true;
    std::printf("demo: S: %s\n", Settings().c_str());
}

void TDemoForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    switch (Key) {
    case 'M': ToggleMultiSample(); break;
    case 'S': ToggleSwapBuffers(); break;
    case VK_ESCAPE: Close(); break;
    default: return;
    }
    // A zero key tells the framework that it has been used; other keys return above and keep their
    // value.
    Key = 0;
}

void TDemoForm::FormMouseWheel(TObject*, TShiftState, int WheelDelta, POINT, bool& Handled) {
    FView.Zoom(WheelDelta);
    Handled = true;
}

void TDemoForm::SceneMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    FDragging = true;
    FDragFrom = POINT{X, Y};
    // Moves keep coming while the button is down, also outside the panel.
    SetCapture(FScene->Handle());
}

void TDemoForm::SceneMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!FDragging) return;
    // Orbit gets the step since the last move, not since the press: x going from 100 to 104 to 110
    // turns by 4, then by 6.
    FView.Orbit(X - FDragFrom.x, Y - FDragFrom.y);
    FDragFrom = POINT{X, Y};
}

void TDemoForm::SceneMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    // Without a drag begun in SceneMouseDown there is no capture of ours to release.
    if (Button != mbLeft || !FDragging) return;
    FDragging = false;
    ReleaseCapture();
}

// Beyond the published properties: a debug context with stencil and sRGB, whose samples follow
// MultiSample. The compatibility profile keeps the scene's fixed-function drawing.
void TDemoForm::ScenePreInit(TObject* Sender) {
    auto& scene = *static_cast<TOpenGLWrelPanel*>(Sender);
    ++FCreations;
    scene.SetContextRequest({4, 5, TOpenGLProfile::Compatibility, true});
    TOpenGLFormatRequest format;
    format.StencilBits = 8;
    format.SRGB = true;
    scene.SetFormatRequest(format);
}

// OnResize already comes while the form loads, before FormCreate has found the panel: the panel's
// handlers that may run that early use their sender.
void TDemoForm::SceneInit(TObject* Sender) {
    auto& scene = *static_cast<TOpenGLWrelPanel*>(Sender);
    ++FInits;
    auto text = [](GLenum name) {
        // glGetString may return null, from which a std::string must not be built.
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    FRenderer = text(GL_RENDERER);
    FVersion = text(GL_VERSION);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    FSamples = samples;
    FSummary = scene.ContextReport().Summary().ToUtf8();
    // Display lists belong to a context, so the overlay is prepared again after each remake.
    // Without lists it is skipped, and DrawOverlay returns early on the same condition.
    if (const OpenGLWrelFont2D* lists = scene.Font2D()) FOverlay.Prepare(*lists, *scene.Font2D_Type());
}

void TDemoForm::SceneResize(TObject* Sender) {
    auto& scene = *static_cast<TOpenGLWrelPanel*>(Sender);
    // The window's own pixels: physical ones, the program being aware of each monitor's DPI.
    const SIZE pixels = scene.ClientSizeInPixels();
    // glViewport acts on the current context, so a resize that comes before there is one must
    // change nothing.
    if (scene.DC() && scene.MakeCurrent()) glViewport(0, 0, pixels.cx, pixels.cy);
}

void TDemoForm::DrawOverlay(int width, int height) {
    const OpenGLWrelFont2D* lists = FScene->Font2D();
    if (!lists) return;
    const int line = FOverlay.LineHeight();
    TOverlayText::Begin(width, height);
    // The summary in two lines, split where its count of differences begins.
    const std::size_t split = FSummary.find("; ");
    const TFrameStatistics statistics = FScene->FrameStatistics();
    // A summary without "; " goes whole into its first line and leaves the second empty, so the
    // number of lines stays the same.
    const std::string lines[] = {
        "Fps() " + std::to_string(FScene->Fps()) +
            (FScene->GLSwapBuffers() == TOpenGLWrelPanel::Auto ? " (OnPaint to the panel's swap), "
                                                               : " (OnPaint only), ") +
            std::to_string(FFigures.LoopRate()) + " frames/s through the loop",
        "last " + std::to_string(statistics.Paints) + " paints: p95 " + Milliseconds(statistics.Paint.P95) + ", p99 " +
            Milliseconds(statistics.Paint.P99) + ", effective " + Decimal(statistics.FrameRate) + " frames/s",
        "  p99 of OnPaint " + Milliseconds(statistics.OnPaint.P99) + ", of glFinish + SwapBuffers " +
            Milliseconds(statistics.Present.P99) + ", between paints " + Milliseconds(statistics.Interval.P99),
        FRenderer + ", OpenGL " + FVersion,
        FSummary.substr(0, split),
        split == std::string::npos ? std::string() : FSummary.substr(split + 2),
        Settings() + ", window made " + std::to_string(FCreations) + (FCreations == 1 ? " time" : " times"),
    };
    // One slot is kept for the help text drawn last. With 7 lines, a line height of 16 and a
    // height of 600, y runs from 462 to 558, and the help text takes 574.
    const int count = static_cast<int>(std::size(lines));
    glColor3f(0.92f, 0.94f, 1.0f);
    for (int i = 0; i < count; ++i)
        FOverlay.DrawText(*lists, 10, height - 10 - (count + 1 - i) * line, height, lines[i].c_str());
    glColor3f(0.60f, 0.66f, 0.78f);
    FOverlay.DrawText(*lists, 10, height - 10 - line, height,
                      "drag: orbit   wheel: zoom   M: MultiSample   S: GLSwapBuffers");
}

void TDemoForm::ScenePaint(TObject*) {
    // The panel's figure for the paint before this one, which has ended.
    if (FFramePending) FFigures.AddFrame(FScene->Fps(), Now());
    FFramePending = false;
    if (!FRun->Options.Interactive && !FFinished) RunScript();
    if (FPhasePending) {
        FFigures.StartPhase(Settings(), Now());
        FPhasePending = false;
    }
    FView.Seconds = FRun->Options.Interactive ? Now() : FFigures.Frames() * kHeadlessFrameSeconds;
    const SIZE pixels = FScene->ClientSizeInPixels();
    DrawScene(FView, pixels.cx, pixels.cy, FScene->Font3D(), kTitle);
    DrawOverlay(pixels.cx, pixels.cy);
    // The grab reads the frame before it is presented, and presents it itself.
    if (!FGrabbing) FramePainted();
}

// Adds to the same count as ApplicationException, so a report from the panel makes main return 1
// even if the screenshot was saved.
void TDemoForm::SceneError(const String& Message) {
    ++FRun->Errors;
    std::fprintf(stderr, "demo: the panel reports: %s", Message.ToUtf8().c_str());
}
