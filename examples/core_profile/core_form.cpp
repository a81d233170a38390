#include "core_form.h"
#include "gl_loader.h"
#include "tools/capture/window_capture.h"

namespace {
// A headless run's animation advances by this much per frame, so its screenshot is the same each time.
const double kFrameSeconds = 1.0 / 60;
} // namespace

const TMethodEntry TCoreForm::PublishedMethods[] = {
    PublishedMethod<TNotifyEvent, &TCoreForm::FormCreate, TCoreForm>("FormCreate", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TCoreForm::ViewPreInit, TCoreForm>("ViewPreInit", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TCoreForm::ViewInit, TCoreForm>("ViewInit", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TCoreForm::ViewPaint, TCoreForm>("ViewPaint", &TypeInfo_TNotifyEvent),
    PublishedMethod<TGetStrProc, &TCoreForm::ViewError, TCoreForm>("ViewError", &TypeInfo_TGetStrProc),
};
const TClassInfo TCoreForm::StaticClass = {"TCoreForm", &TForm::StaticClass, &CreateInstance<TCoreForm>, nullptr,
                                           0,           PublishedMethods,    std::size(PublishedMethods)};

void TCoreRun::Log(const std::string& line) const {
    std::printf("core_profile: %s\n", line.c_str());
    std::fflush(stdout);
}

void TCoreRun::ApplicationException(TObject*, const Exception& E) {
    ++Errors;
    std::fprintf(stderr, "core_profile: %s\n", E.what());
}

void TCoreForm::FormCreate(TObject*) {
    FView = dynamic_cast<TOpenGLWrelPanel*>(FindComponent("View"));
    if (!FView) throw Exception("the form holds no TOpenGLWrelPanel named View");
    // Frames one after another, also while the window is dragged or a menu is open.
    TFrameDriver driver;
    driver.Mode = TFrameMode::Continuous;
    FView->SetFrameDriver(driver);
}

// The panel makes what is asked here at each creation of its window.
void TCoreForm::ViewPreInit(TObject* Sender) {
    auto& view = *static_cast<TOpenGLWrelPanel*>(Sender);
    TOpenGLContextRequest context;
    context.Major = 4;
    context.Minor = 5;
    context.Profile = TOpenGLProfile::Core;
    context.Debug = true;
    // A lost context is told, and the panel makes a new one: OnInit then makes the scene again.
    context.Robust = true;
    view.SetContextRequest(context);
    TOpenGLFormatRequest format;
    format.AlphaBits = 8;
    format.DepthBits = 24;
    format.AccumBits = 0;
    format.Samples = 4;
    format.SRGB = true;
    view.SetFormatRequest(format);
    // The driver's messages of every severity go to the log.
    view.SetDebugMessageCallback(
        [run = FRun](const TOpenGLDebugMessage& m) { run->Log("GL debug: " + m.Line().ToUtf8()); });
}

void TCoreForm::ViewInit(TObject* Sender) {
    auto& view = *static_cast<TOpenGLWrelPanel*>(Sender);
    // A new context: whatever the scene held went with the old one.
    FScene.Forget();
    FSceneMade = false;
    const int version = LoadGl([&](const char* name) { return view.GetProcAddress(name); });
    // What the panel obtained, against what ViewPreInit asked.
    const std::string report = view.ContextReport().Text().ToUtf8();
    for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        FRun->Log(report.substr(start, end - start));
    if (version < 45) {
        FRun->Log("OpenGL 4.5 core functions are not all there (found " + std::to_string(version / 10) + "." +
                  std::to_string(version % 10) + ")");
        ++FRun->Errors;
        return;
    }
    FRun->Log(std::string("GL_KHR_debug ") + (view.ExtensionSupported("GL_KHR_debug") ? "offered" : "not offered") +
              ", WGL_EXT_swap_control " +
              (view.ExtensionSupported("WGL_EXT_swap_control") ? "offered" : "not offered"));
    try {
        FScene.Make();
        FSceneMade = true;
        FRun->Log(std::to_string(TCoreScene::Samples()) + " samples per pixel");
    } catch (const std::exception& e) {
        ++FRun->Errors;
        FRun->Log(e.what());
    }
}

void TCoreForm::ViewPaint(TObject*) {
    if (FSceneMade) {
        const SIZE pixels = FView->ClientSizeInPixels();
        FScene.Draw(FFrames * kFrameSeconds, pixels.cx, pixels.cy);
    }
    // The grab paints the last frame again; a grab inside this paint would paint within it, so
    // the headless run ends once this paint is over.
    if (FGrabbing) return;
    ++FFrames;
    if (FRun && !FRun->Interactive && !FFinished && FFrames >= FRun->Frames - 1) {
        FFinished = true;
        FView->SetFrameDriver({});
        PostMessageA(Handle(), kFinishMessage, 0, 0);
    }
}

void TCoreForm::Dispatch(void* message) {
    if (static_cast<TMessage*>(message)->Msg == kFinishMessage) FinishHeadlessRun();
    else TForm::Dispatch(message);
}

void TCoreForm::ViewError(const String& Message) {
    ++FRun->Errors;
    FRun->Log("the panel reports: " + Message.ToUtf8());
}

void TCoreForm::FinishHeadlessRun() {
    Application->Terminate();
    // The last frame, read back after OnPaint and before the swap, is the screenshot.
    FGrabbing = true;
    TPixelOverlay frame{POINT{0, 0}, FView->GrabFrame()};
    FGrabbing = false;
    if (frame.Frame.Empty()) throw Exception("the panel painted no frame to save");
    ClientToScreen(FView->Handle(), &frame.ScreenOrigin);
    SaveWindowAsPng(FView->Handle(), FRun->Screenshot, {frame});
    FRun->Saved = true;
    const TOpenGLDebugOutputReport& debug = FView->ContextReport().DebugOutput;
    FRun->Log(std::to_string(FFrames + 1) + " frames, " + std::to_string(debug.Total()) + " debug messages");
    FRun->Log("screenshot " + FRun->Screenshot);
    // The scene goes with the context it was made in.
    if (FSceneMade && FView->MakeCurrent()) FScene.Release();
    FSceneMade = false;
}
