#include <string>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/wgl_functions.h"
#include "rtl/exceptions.h"

namespace {

struct TWish {
    TOpenGLAttribute Attribute;
    int Name;
    int Value;
};

// The sample counts tried, the one asked first: then each power of two below it, then none.
std::vector<int> SampleLadder(int asked) {
    std::vector<int> ladder{asked};
    int below = 1;
    while (below * 2 < asked) below *= 2;
    for (; below >= 2; below /= 2) ladder.push_back(below);
    if (asked > 0) ladder.push_back(0);
    return ladder;
}

std::string WishText(const TWish& w) {
    return std::string(TOpenGLContextReport::AttributeName(w.Attribute)) +
           (w.Attribute == TOpenGLAttribute::Stereo || w.Attribute == TOpenGLAttribute::SRGB ? "" : " " + std::to_string(w.Value));
}

} // namespace

TOpenGLFormatRequest ResolveFormatRequest(const TOpenGLFormatRequest& request, const PIXELFORMATDESCRIPTOR& composed,
                                          int propertySamples) {
    constexpr int fromProperties = TOpenGLFormatRequest::FromProperties;
    const auto resolve = [](int value, int property) { return value == fromProperties ? property : value; };
    TOpenGLFormatRequest r = request;
    r.ColorBits = resolve(r.ColorBits, composed.cColorBits);
    r.AlphaBits = resolve(r.AlphaBits, composed.cAlphaBits);
    r.DepthBits = resolve(r.DepthBits, composed.cDepthBits);
    r.StencilBits = resolve(r.StencilBits, composed.cStencilBits);
    r.AccumBits = resolve(r.AccumBits, composed.cAccumBits);
    r.Samples = resolve(r.Samples, propertySamples);
    return r;
}

void TOpenGLWrelPanel::SetFormatRequest(const TOpenGLFormatRequest& request) {
    const struct { const char* name; int value; } counts[] = {
        {"ColorBits", request.ColorBits}, {"AlphaBits", request.AlphaBits},     {"DepthBits", request.DepthBits},
        {"StencilBits", request.StencilBits}, {"AccumBits", request.AccumBits}, {"Samples", request.Samples}};
    for (const auto& c : counts) {
        if (c.value < TOpenGLFormatRequest::FromProperties)
            throw Exception("SetFormatRequest: " + std::string(c.name) + " is " + std::to_string(c.value) +
                            ", not a count (0 or more) or FromProperties");
    }
    Extensions().FormatRequest = request;
}

// The format request's choice through the probe window: 0 when there is no request, -1 when the
// descriptor is to choose (no ARB query, no format), else the format.
int TOpenGLWrelPanel::FindRequestedFormat() {
    if (!FExtensions || !FExtensions->FormatRequest) return 0;
    TOpenGLContextReport& report = FExtensions->Report;
    const PIXELFORMATDESCRIPTOR composed = ComposePixelFormatDescriptor(false);
    const TOpenGLFormatRequest r = ResolveFormatRequest(*FExtensions->FormatRequest, composed,
                                                        FMultiSample ? static_cast<int>(FMultiSampleSettings) : 0);
    std::vector<int> fixed;
    const auto require = [&](int name, int value) { fixed.insert(fixed.end(), {name, value}); };
    if (composed.dwFlags & PFD_DRAW_TO_WINDOW) require(WGL_DRAW_TO_WINDOW_ARB, 1);
    if (composed.dwFlags & PFD_SUPPORT_OPENGL) require(WGL_SUPPORT_OPENGL_ARB, 1);
    if (composed.dwFlags & PFD_SUPPORT_GDI) require(WGL_SUPPORT_GDI_ARB, 1);
    if (composed.dwFlags & PFD_DOUBLEBUFFER) require(WGL_DOUBLE_BUFFER_ARB, 1);
    require(WGL_PIXEL_TYPE_ARB, composed.iPixelType == PFD_TYPE_RGBA ? WGL_TYPE_RGBA_ARB : WGL_TYPE_COLORINDEX_ARB);
    // What the search gives up first when no format has everything, in this order.
    std::vector<TWish> wishes;
    for (const TWish& w : {TWish{TOpenGLAttribute::Accumulation, WGL_ACCUM_BITS_ARB, r.AccumBits},
                           TWish{TOpenGLAttribute::Stereo, WGL_STEREO_ARB, (composed.dwFlags & PFD_STEREO) ? 1 : 0},
                           TWish{TOpenGLAttribute::Alpha, WGL_ALPHA_BITS_ARB, r.AlphaBits},
                           TWish{TOpenGLAttribute::SRGB, WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, r.SRGB ? 1 : 0},
                           TWish{TOpenGLAttribute::Stencil, WGL_STENCIL_BITS_ARB, r.StencilBits},
                           TWish{TOpenGLAttribute::Depth, WGL_DEPTH_BITS_ARB, r.DepthBits},
                           TWish{TOpenGLAttribute::Color, WGL_COLOR_BITS_ARB, r.ColorBits}})
        if (w.Value > 0) wishes.push_back(w);

    return SearchOnProbe([&](HDC dc) {
        const auto choose = WglFunction<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
        const auto get = WglFunction<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
        if (!choose) {
            AddFallbackStep("no wglChoosePixelFormatARB: the descriptor chooses the format");
            return -1;
        }
        const FLOAT noFloats[] = {0, 0};
        for (const int samples : SampleLadder(r.Samples)) {
            for (std::size_t dropped = 0; dropped <= wishes.size(); ++dropped) {
                std::vector<int> list = fixed;
                for (std::size_t i = dropped; i < wishes.size(); ++i) list.insert(list.end(), {wishes[i].Name, wishes[i].Value});
                list.insert(list.end(), {WGL_SAMPLE_BUFFERS_ARB, samples > 0 ? 1 : 0, WGL_SAMPLES_ARB, samples, 0, 0});
                int found[64];
                UINT count = 0;
                if (!choose(dc, list.data(), noFloats, 64, found, &count)) continue;
                // The query takes the count as a minimum: the first with exactly that many is the one.
                for (UINT i = 0; i < count && i < 64; ++i) {
                    TFormatTraits traits{};
                    const bool described = TraitsOfFormat(dc, get, found[i], traits);
                    if (described && traits[static_cast<std::size_t>(TOpenGLAttribute::Samples)] != samples) continue;
                    if (samples != r.Samples)
                        AddFallbackStep("no format with " + std::to_string(r.Samples) + " samples: " +
                                        std::to_string(samples) + " taken");
                    for (std::size_t d = 0; d < dropped; ++d)
                        AddFallbackStep("no format with " + WishText(wishes[d]) + " and the rest: given up");
                    report.FormatByARB = true;
                    if (described) {
                        for (std::size_t a = 0; a < kOpenGLAttributeCount; ++a) report.Attributes[a].Obtained = traits[a];
                        ExplainPathDifferences(report, false);
                        ExplainDifferences(report, [&] { return ArbCatalogue(dc, get); });
                    }
                    return found[i];
                }
            }
        }
        AddFallbackStep("wglChoosePixelFormatARB found no format: the descriptor chooses it");
        return -1;
    });
}
