// Forms (top-level windows that load themselves from the text form format) and the application.
#pragma once
#include <string>
#include "rtl/exceptions.h"
#include "vcl/controls.h"

using TExceptionEvent = TClosure<TObject* /*Sender*/, const Exception&>;
using TIdleEvent = TClosure<TObject* /*Sender*/, bool& /*Done*/>;

extern const TTypeInfo TypeInfo_TKeyEvent;

class TCustomForm : public TWinControl {
    RTL_CLASS(TCustomForm)
public:
    explicit TCustomForm(TComponent* owner);
    // Fires OnDestroy (once) while the form is still whole.
    ~TCustomForm() override;

    // The inside of the window; setting it sizes the window around it.
    int ClientWidth() const;
    void SetClientWidth(int width);
    int ClientHeight() const;
    void SetClientHeight(int height);
    RECT ClientRect() const override;

    // Shows the form (making its window and its children's) and brings it to the front.
    void Show();
    void Hide() { SetVisible(false); }
    // Hides the form; closing the application's main form terminates the application too.
    void Close();

    // Reads the form's properties and its child components from the text form format.
    void LoadFromText(const std::string& text);
    void LoadFromFile(const String& path);
    // From an RCDATA resource of the module (the executable when null); false when it has none.
    bool LoadFromResource(const char* name, HMODULE module = nullptr);

    // The step after construction: loads the RCDATA resource named after the form's class when
    // there is one, then fires OnCreate. TApplication::CreateForm calls it.
    virtual void AfterConstruction();

    void Dispatch(void* message) override;
    void Destroying() override;
    bool HasParent() const override { return false; }

    TNotifyEvent OnCreate, OnDestroy;
    TKeyEvent OnKeyDown;

protected:
    void CreateParams(TCreateParams& params) override;
    void VisibleChanged() override;
    void Loaded() override;
    RECT WindowRectFor(const RECT& client) const;
    // What the frame adds to the client area, in width and height.
    SIZE FrameSize() const;
};

// A form with the usual properties published.
class TForm : public TCustomForm {
    RTL_CLASS(TForm)
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

class TApplication : public TComponent {
    RTL_CLASS(TApplication)
public:
    explicit TApplication(TComponent* owner);

    void Initialize() {}
    // Creates a form owned by the application; the first one becomes the main form. The reference
    // is set while the form loads and runs OnCreate; when that fails the form is freed, the
    // reference is null again and the exception goes on to the caller.
    template <class T> void CreateForm(T*& reference) {
        reference = new T(this);
        try {
            FormCreated(reference);
        } catch (...) {
            reference = nullptr;
            throw;
        }
    }
    TCustomForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until Terminate or the main form closes;
    // OnIdle runs whenever the queue is empty, and the loop waits for messages only when it left
    // Done true. When the loop ends, the forms the application owns are freed.
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Reports the exception being handled: through OnException when assigned, else as
    // "ClassName: message" on the error output. Exceptions of other kinds are wrapped first.
    // Never raises: where OnException raises in turn, both go to the error output.
    void HandleException(TObject* sender);

    TExceptionEvent OnException;
    TIdleEvent OnIdle;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TCustomForm* form);
    bool ProcessMessage();
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
};

// The application object, made when the framework loads.
extern TApplication* Application;
