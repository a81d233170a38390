#include "panel/gl/frame_capture.h"
#include <memory>
#include <string>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/gl/gl_functions.h"
#include "panel/gl/context_functions.h"
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"

namespace {

// The pack state a host may have changed, set for the read and given back after it: tight rows,
// rows top-down where the context can turn them, and the read buffer OnPaint drew into (the back
// buffer when double-buffered, else the front). Only what differs is set and given back, so a host
// that keeps the defaults pays for no change of state. A query that answers nothing (it left its
// value alone) leaves the state unknown: then nothing is set, so nothing wrong is given back.
class TPackState {
public:
    explicit TPackState(bool invert) : FCount(invert ? 7 : 6) {
        for (int i = 0; i < FCount; ++i) Query(Names[i], FSaved[i]);
        Query(GL_DRAW_BUFFER, FDrawBuffer);
        Query(GL_READ_BUFFER, FReadBuffer);
        if (Unread) return;
        for (int i = 0; i < FCount; ++i)
            if (FSaved[i] != Set[i]) glPixelStorei(Names[i], Set[i]);
        FReadBufferSet = FReadBuffer != FDrawBuffer;
        if (FReadBufferSet) glReadBuffer(static_cast<GLenum>(FDrawBuffer));
    }
    ~TPackState() {
        if (Unread) return;
        for (int i = 0; i < FCount; ++i)
            if (FSaved[i] != Set[i]) glPixelStorei(Names[i], FSaved[i]);
        if (FReadBufferSet) glReadBuffer(static_cast<GLenum>(FReadBuffer));
    }
    TPackState(const TPackState&) = delete;
    TPackState& operator=(const TPackState&) = delete;

    // The first state that could not be read, or null.
    const char* Unread = nullptr;

private:
    // No state of these is negative.
    static constexpr GLint kNotRead = -1;
    void Query(GLenum name, GLint& value) {
        value = kNotRead;
        glGetIntegerv(name, &value);
        if (value == kNotRead && !Unread) Unread = NameOf(name);
    }
    static const char* NameOf(GLenum name) {
        switch (name) {
        case GL_DRAW_BUFFER: return "GL_DRAW_BUFFER";
        case GL_READ_BUFFER: return "GL_READ_BUFFER";
        default: return "the pack state";
        }
    }
    static constexpr GLenum Names[] = {GL_PACK_ALIGNMENT,  GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,  GL_PACK_SKIP_PIXELS,
                                       GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST,  GL_PACK_INVERT_MESA};
    static constexpr GLint Set[] = {4, 0, 0, 0, GL_FALSE, GL_FALSE, GL_TRUE};
    const int FCount;
    GLint FSaved[7] = {};
    GLint FDrawBuffer = kNotRead;
    GLint FReadBuffer = kNotRead;
    bool FReadBufferSet = false;
};

} // namespace

void TFrameCapture::Take(TContextFunctions& wgl) {
    if (!Target || Taken) return;
    Taken = true;
    if (!InvertChecked) {
        Invert = GlHasExtension(wgl, "GL_MESA_pack_invert");
        InvertChecked = true;
    }
    TFrameImage& image = *Target;
    const TPackState pack(Invert);
    Unread = pack.Unread;
    if (Unread) return;
    // Straight into place as 0xAARRGGBB words. OpenGL's rows run from the bottom: the context
    // turns them, or each row is read into its place.
    constexpr GLenum format = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
    if (Invert) {
        glReadPixels(0, 0, image.Width, image.Height, format, type, image.Pixels.data());
        return;
    }
    for (int y = 0; y < image.Height; ++y)
        glReadPixels(0, image.Height - 1 - y, image.Width, 1, format, type,
                     image.Pixels.data() + static_cast<std::size_t>(y) * image.Width);
}

namespace {

class TCaptureStep : public TFeatureStep {
public:
    explicit TCaptureStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    TFrameCapture Capture;
    void BeforePresent() override { Capture.Take(TPanelInternals::Features(FPanel).Functions); }
    void Teardown() override { Capture.InvertChecked = false; }

private:
    TOpenGLWrelPanel& FPanel;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeCaptureStep(TOpenGLWrelPanel& panel) { return std::make_unique<TCaptureStep>(panel); }

// The panel's side.

bool TOpenGLWrelPanel::GrabFrame(TFrameImage& into) {
    // An empty image keeps its storage for the next grab.
    const auto fail = [&](const char* why) {
        into.Width = into.Height = 0;
        into.Pixels.clear();
        DoError(why);
        return false;
    };
    if (!FRC) return fail("GrabFrame: the panel has no rendering context");
    if (FFeatures->ContextAway()) return fail("GrabFrame: the rendering context is with another thread");
    const SIZE size = ClientSizeInPixels();
    into.Width = size.cx;
    into.Height = size.cy;
    // Within its capacity (the same size again) this allocates nothing.
    into.Pixels.resize(static_cast<std::size_t>(into.Width) * into.Height);
    // The request ends with this call, also when OnPaint or OnError raises.
    struct TRequest {
        TFrameCapture& capture;
        ~TRequest() { capture.EndRequest(); }
    } request{FFeatures->Get<TCaptureStep>().Capture};
    request.capture.Target = &into;
    Paint();
    if (!request.capture.Taken)
        return fail("GrabFrame: no frame was painted (design mode, or no OnPaint handler, or a palette failure)");
    if (request.capture.Unread)
        return fail((std::string("GrabFrame: glGetIntegerv gave no ") + request.capture.Unread +
                     "; the frame was not read and the context's state was left as it was").c_str());
    return true;
}

TFrameImage TOpenGLWrelPanel::GrabFrame() {
    TFrameImage image;
    GrabFrame(image);
    return image;
}

void TOpenGLWrelPanel::Present() {
    FFeatures->BeforePresent();
    glFinish();
    SwapBuffers(FDC);
}
