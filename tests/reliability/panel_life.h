// One life of a panel on a form, as an application lives it: made with both font lists,
// multisampling and the frame rate on, shown (created and painted), resized, sent the palette
// messages, re-created and painted again, clicked and painted, a frame grabbed, and freed. What
// reached OnError and what the application was handed is kept; each event can run a step of the
// test's own (one that raises, say).
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "vcl/forms.h"

namespace reliability {

class PanelLife {
public:
    // With `handOn`, Application->OnException keeps what it is handed in `escaped` for the life;
    // without, the application writes it to the error output.
    explicit PanelLife(bool handOn = true);
    ~PanelLife();
    PanelLife(const PanelLife&) = delete;
    PanelLife& operator=(const PanelLife&) = delete;

    // Runs the whole life; an exception leaving one of its steps is kept in `escaped` too.
    void Run();

    // Steps run inside the events after they were counted; a step may raise.
    std::function<void()> onPreInit, onInit, onPaint, onResize, onClick;
    std::function<void(const String&)> onError;
    // Changes made to the panel before its window exists.
    std::function<void(TOpenGLWrelPanel&)> configure;

    std::vector<String> errors;
    // What Application->OnException received, and what escaped Run.
    std::vector<String> escaped;
    // How often each event ran.
    int preInits = 0, inits = 0, paints = 0, resizes = 0, clicks = 0;
    // The colour of the panel's first pixel after its last paint, read back from its back buffer
    // inside OnPaint (0xRRGGBB), or -1 before any.
    long lastPixel = -1;

private:
    void PreInit(TObject*);
    void Init(TObject*);
    void Paint(TObject*);
    void Resize(TObject*);
    void Click(TObject*);
    void Error(const String& message);
    void Escaped(TObject*, const Exception& e);
    void Guarded(const std::function<void()>& step);

    TExceptionEvent FFormerOnException;
    TOpenGLWrelPanel* FPanel = nullptr;
};

} // namespace reliability
