// The example's main form. Its layout and event bindings live in core_form.txt, linked as the
// RCDATA resource TCoreForm and loaded by the framework; the handlers it names are the published
// methods below.
#pragma once
#include <cstdio>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "scene.h"
#include "vcl/forms.h"

// What main hands the form and reads back once the loop has ended.
struct TCoreRun {
    // Headless: this many frames, then the screenshot; interactive: until the window closes.
    int Frames = 60;
    std::string Screenshot;
    bool Interactive = false;
    // Failures the panel or the application reported.
    int Errors = 0;
    bool Saved = false;

    // One line of the run's log, on the standard output.
    void Log(const std::string& line) const;
    void ApplicationException(TObject* Sender, const Exception& E);
};

class TCoreForm : public TForm {
    RTL_CLASS(TCoreForm)
public:
    using TForm::TForm;
    void SetRun(TCoreRun* run) { FRun = run; }
    // The message that ends the headless run, posted by its last frame.
    void Dispatch(void* message) override;

    // Published handlers, bound by name in the form.
    void FormCreate(TObject* Sender);
    void ViewPreInit(TObject* Sender);
    void ViewInit(TObject* Sender);
    void ViewPaint(TObject* Sender);
    void ViewError(const String& Message);

private:
    static const TMethodEntry PublishedMethods[];
    void FinishHeadlessRun();

    TCoreRun* FRun = nullptr;
    TOpenGLWrelPanel* FView = nullptr;
    TCoreScene FScene;
    bool FSceneMade = false;
    int FFrames = 0;
    bool FFinished = false, FGrabbing = false;
    static constexpr UINT kFinishMessage = WM_APP + 1;
};
