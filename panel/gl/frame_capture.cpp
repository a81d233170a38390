#include "panel/gl/frame_capture.h"
#include <algorithm>
#include <memory>
#include <windows.h>
#include <GL/gl.h>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"

namespace {

// The pack state a host may have changed, set to tight rows for the read and given back after it.
struct TPackState {
    static constexpr GLenum Names[] = {GL_PACK_ALIGNMENT,   GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                                       GL_PACK_SKIP_PIXELS, GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST};
    static constexpr GLint Tight[] = {4, 0, 0, 0, GL_FALSE, GL_FALSE};
    GLint Saved[6] = {};
    GLint ReadBuffer = 0;

    TPackState() {
        glGetIntegerv(GL_READ_BUFFER, &ReadBuffer);
        for (int i = 0; i < 6; ++i) {
            glGetIntegerv(Names[i], &Saved[i]);
            glPixelStorei(Names[i], Tight[i]);
        }
    }
    ~TPackState() {
        for (int i = 0; i < 6; ++i) glPixelStorei(Names[i], Saved[i]);
        glReadBuffer(static_cast<GLenum>(ReadBuffer));
    }
};

} // namespace

void TFrameCapture::Take() {
    if (!Target || Taken) return;
    Taken = true;
    TFrameImage& image = *Target;
    {
        TPackState pack;
        // Whatever OnPaint drew into: the back buffer when double-buffered, else the front.
        GLint drawBuffer = GL_BACK;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        glReadBuffer(static_cast<GLenum>(drawBuffer));
        glReadPixels(0, 0, image.Width, image.Height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, image.Pixels.data());
    }
    // OpenGL's rows run from the bottom.
    const auto row = [&](int y) { return image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width; };
    for (int top = 0, bottom = image.Height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(row(top), row(top) + image.Width, row(bottom));
}

namespace {

class TCaptureStep : public TFeatureStep {
public:
    TFrameCapture Capture;
    void BeforePresent() override { Capture.Take(); }
};

} // namespace

std::unique_ptr<TFeatureStep> MakeCaptureStep(TOpenGLWrelPanel&) { return std::make_unique<TCaptureStep>(); }

// The panel's side.

TFrameImage TOpenGLWrelPanel::GrabFrame() {
    TFrameImage image;
    if (!FRC) {
        DoError("GrabFrame: the panel has no rendering context");
        return image;
    }
    if (FFeatures->ContextAway()) {
        DoError("GrabFrame: the rendering context is with another thread");
        return image;
    }
    const SIZE size = ClientSizeInPixels();
    image.Width = size.cx;
    image.Height = size.cy;
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
    // The request ends with this call, also when OnPaint or OnError raises.
    struct TRequest {
        TFrameCapture& capture;
        ~TRequest() { capture = {}; }
    } request{FFeatures->Get<TCaptureStep>().Capture};
    request.capture = {&image, false};
    Paint();
    if (!request.capture.Taken) {
        image = {};
        DoError("GrabFrame: no frame was painted (design mode, or no OnPaint handler, or a palette failure)");
    }
    return image;
}

void TOpenGLWrelPanel::Present() {
    FFeatures->BeforePresent();
    glFinish();
    SwapBuffers(FDC);
}
