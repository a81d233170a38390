// The demo's main form. Its layout and event bindings live in demo_form.txt, linked as the RCDATA
// resource TDemoForm and loaded by the framework when the application creates the form; the
// handlers it names are the published methods below.
#pragma once
#include <string>
#include "frame_figures.h"
#include "options.h"
#include "overlay_text.h"
#include "panel/Topenglwrelpanel.h"
#include "scene.h"
#include "vcl/forms.h"

// What main hands the form and reads back once the loop has ended (and freed the form).
struct TDemoRun {
    TDemoOptions Options;
    // Reports of the panel and exceptions the application caught.
    int Errors = 0;
    // The headless run saved its screenshot.
    bool Saved = false;
    void ApplicationException(TObject* Sender, const Exception& E);
};

class TDemoForm : public TForm {
    RTL_CLASS(TDemoForm)
public:
    using TForm::TForm;

    // How the run goes and where its outcome goes; set before the application's loop starts.
    void SetRun(TDemoRun* run) { FRun = run; }
    // A form file to load in place of the linked form; set before the application creates the form.
    static void UseFormFile(const std::string& path) { FormFile() = path; }

    // Loads the form (the linked one or the file) and refuses one that is not the demo's own,
    // naming what it lacks, before OnCreate runs.
    void AfterConstruction() override;

    // The message that ends the headless run, posted by its last frame.
    void Dispatch(void* message) override;

    // Published handlers, bound by name in the form.
    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, POINT MousePos, bool& Handled);
    void ScenePreInit(TObject* Sender);
    void SceneInit(TObject* Sender);
    void SceneResize(TObject* Sender);
    void ScenePaint(TObject* Sender);
    void SceneError(const String& Message);
    void SceneMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SceneMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void SceneMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    static const TMethodEntry PublishedMethods[];
    static std::string& FormFile();
    // An Exception naming the panel or the bindings the loaded form lacks.
    void CheckIsTheDemosForm();

    double Now() const;
    std::string Settings() const;
    void ToggleMultiSample();
    void ToggleSwapBuffers();
    // The lines over the frame, in a viewport of that many pixels.
    void DrawOverlay(int width, int height);
    // At the end of each frame: the host's swap in Manual mode; the figures follow at the next.
    void FramePainted();
    void RunScript();
    static constexpr UINT kFinishMessage = WM_APP + 1;
    void FinishHeadlessRun();

    TDemoRun* FRun = nullptr;
    TOpenGLWrelPanel* FScene = nullptr;
    TSceneView FView;
    TOverlayText FOverlay;
    TFrameFigures FFigures;
    // What the current context is: read in OnInit.
    std::string FRenderer, FVersion;
    // What the panel obtained for the demo's requests, in one line.
    std::string FSummary;
    int FSamples = 0;
    int FCreations = 0, FInits = 0;
    std::size_t FKeysPressed = 0;
    // A frame ended whose figures are not taken yet; the last frame is being grabbed.
    bool FFramePending = false, FGrabbing = false;
    bool FPhasePending = true, FDragging = false, FFinished = false;
    POINT FDragFrom{};
    long long FClockStart = 0, FClockFrequency = 1;
};
