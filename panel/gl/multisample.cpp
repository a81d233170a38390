/*
 * Finds a multisampled pixel format for the panel by running the ARB format query in a probe's
 * temporary context, and gives its index, or -1 when there is none.
 */
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/multisample_probe.h"
#include "panel/gl/panel_internals.h"


int TOpenGLWrelPanel::FindMultiSampleFormat() {
    // Name and value pairs, ended by a zero name. Bit depths and samples are minimums: a setting
    // of 4 accepts formats with 4 samples or more.
    const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                              1,
                              WGL_SUPPORT_OPENGL_ARB,
                              1,
                              WGL_ACCELERATION_ARB,
                              WGL_FULL_ACCELERATION_ARB,
                              WGL_COLOR_BITS_ARB,
                              24,
                              WGL_ALPHA_BITS_ARB,
                              8,
                              WGL_DEPTH_BITS_ARB,
                              16,
                              WGL_STENCIL_BITS_ARB,
                              0,
                              WGL_DOUBLE_BUFFER_ARB,
                              1,
                              WGL_SAMPLE_BUFFERS_ARB,
                              1,
                              WGL_SAMPLES_ARB,
                              static_cast<int>(FMultiSampleSettings),
                              0,
                              0};
    const FLOAT floatAttributes[] = {0, 0};
    const PIXELFORMATDESCRIPTOR pfd = ComposePixelFormatDescriptor(true);
    const TMultiSampleProbe probe(Handle(), pfd, TPanelInternals::ProbeErrors(*this));
    // Search runs the lambda before it returns, so the locals captured by reference are still
    // alive.
    return probe.Search([&](HDC dc, TContextFunctions& wgl) {
        const auto choose = wgl.ChoosePixelFormat();
        if (!choose) return -1;
        int found = -1;
        UINT count = 0;
        const BOOL chosen = choose(dc, attributes, floatAttributes, 1, &found, &count);
        // The query can succeed with no match, leaving count at 0, so both are tested.
        return chosen && count >= 1 ? found : -1;
    });
}
