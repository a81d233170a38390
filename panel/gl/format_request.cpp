#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/wgl_functions.h"
#include "rtl/exceptions.h"

namespace {

struct TWish {
    TOpenGLAttribute Attribute;
    int Value;
    int Named; // 1 when the request names it, 0 when it comes from the properties
};

constexpr std::size_t kSamples = static_cast<std::size_t>(TOpenGLAttribute::Samples);

// The sample counts tried, the one asked first: then each power of two below it, then none.
std::vector<int> SampleLadder(int asked) {
    std::vector<int> ladder{asked};
    int below = 1;
    while (below * 2 < asked) below *= 2;
    for (; below >= 2; below /= 2) ladder.push_back(below);
    if (asked > 0) ladder.push_back(0);
    return ladder;
}

bool IsYesNo(TOpenGLAttribute a) { return a == TOpenGLAttribute::Stereo || a == TOpenGLAttribute::SRGB; }

std::string WishText(const TWish& w) {
    return std::string(TOpenGLContextReport::AttributeName(w.Attribute)) +
           (IsYesNo(w.Attribute) ? "" : " " + std::to_string(w.Value));
}

// What the format must have, from the descriptor composed of the properties.
std::vector<int> RequiredAttributes(const PIXELFORMATDESCRIPTOR& composed) {
    std::vector<int> list;
    const auto require = [&](int name, int value) { list.insert(list.end(), {name, value}); };
    if (composed.dwFlags & PFD_DRAW_TO_WINDOW) require(WGL_DRAW_TO_WINDOW_ARB, 1);
    if (composed.dwFlags & PFD_SUPPORT_OPENGL) require(WGL_SUPPORT_OPENGL_ARB, 1);
    if (composed.dwFlags & PFD_SUPPORT_GDI) require(WGL_SUPPORT_GDI_ARB, 1);
    if (composed.dwFlags & PFD_DOUBLEBUFFER) require(WGL_DOUBLE_BUFFER_ARB, 1);
    require(WGL_PIXEL_TYPE_ARB, composed.iPixelType == PFD_TYPE_RGBA ? WGL_TYPE_RGBA_ARB : WGL_TYPE_COLORINDEX_ARB);
    return list;
}

// What the format should have, in the order it counts: what the request names before what comes
// from the properties, each group in this order.
std::vector<TWish> WishesInOrder(const TOpenGLFormatRequest& named, const TOpenGLFormatRequest& resolved,
                                 const PIXELFORMATDESCRIPTOR& composed) {
    const auto isNamed = [](int value) { return value == TOpenGLFormatRequest::FromProperties ? 0 : 1; };
    const TWish all[] = {
        {TOpenGLAttribute::SRGB, resolved.SRGB ? 1 : 0, 1},
        {TOpenGLAttribute::Stencil, resolved.StencilBits, isNamed(named.StencilBits)},
        {TOpenGLAttribute::Depth, resolved.DepthBits, isNamed(named.DepthBits)},
        {TOpenGLAttribute::Color, resolved.ColorBits, isNamed(named.ColorBits)},
        {TOpenGLAttribute::Alpha, resolved.AlphaBits, isNamed(named.AlphaBits)},
        {TOpenGLAttribute::Accumulation, resolved.AccumBits, isNamed(named.AccumBits)},
        {TOpenGLAttribute::Stereo, (composed.dwFlags & PFD_STEREO) ? 1 : 0, 0},
    };
    std::vector<TWish> wishes;
    for (const int namedPass : {1, 0})
        for (const TWish& w : all)
            if (w.Value > 0 && w.Named == namedPass) wishes.push_back(w);
    return wishes;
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
    const struct {
        const char* name;
        int value;
    } counts[] = {{"ColorBits", request.ColorBits}, {"AlphaBits", request.AlphaBits},
                  {"DepthBits", request.DepthBits}, {"StencilBits", request.StencilBits},
                  {"AccumBits", request.AccumBits}, {"Samples", request.Samples}};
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
    const std::vector<int> required = RequiredAttributes(composed);
    const std::vector<TWish> wishes = WishesInOrder(*FExtensions->FormatRequest, r, composed);

    return SearchOnProbe([&](HDC dc) {
        const auto choose = WglFunction<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
        const auto get = WglFunction<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
        if (!choose || !get) {
            AddFallbackStep("no wglChoosePixelFormatARB: the descriptor chooses the format");
            return -1;
        }
        const FLOAT noFloats[] = {0, 0};
        for (const int samples : SampleLadder(r.Samples)) {
            std::vector<int> list = required;
            list.insert(list.end(), {WGL_SAMPLE_BUFFERS_ARB, samples > 0 ? 1 : 0, WGL_SAMPLES_ARB, samples, 0, 0});
            std::vector<int> found(1024);
            UINT count = 0;
            if (!choose(dc, list.data(), noFloats, static_cast<UINT>(found.size()), found.data(), &count)) continue;
            found.resize(std::min<std::size_t>(count, found.size()));
            // The query takes the count as a minimum: only formats with exactly that many stay.
            std::vector<std::pair<int, TFormatTraits>> candidates;
            for (const int format : found) {
                TFormatTraits traits{};
                if (TraitsOfFormat(dc, get, format, traits) && traits[kSamples] == samples)
                    candidates.emplace_back(format, traits);
            }
            if (candidates.empty()) continue;
            if (samples != r.Samples)
                AddFallbackStep("no format with " + std::to_string(r.Samples) + " samples: " + std::to_string(samples) +
                                " taken");
            // Each wish in turn narrows the candidates; one no candidate meets keeps those nearest to it.
            for (const TWish& w : wishes) {
                const std::size_t a = static_cast<std::size_t>(w.Attribute);
                const auto meets = [&](const auto& c) { return c.second[a] >= w.Value; };
                if (std::any_of(candidates.begin(), candidates.end(), meets)) {
                    std::erase_if(candidates, [&](const auto& c) { return !meets(c); });
                    continue;
                }
                int nearest = 0;
                for (const auto& c : candidates) nearest = std::max(nearest, c.second[a]);
                std::erase_if(candidates, [&](const auto& c) { return c.second[a] != nearest; });
                AddFallbackStep("no format with " + WishText(w) + " and what counts before it: " +
                                (IsYesNo(w.Attribute) ? std::string("given up") : std::to_string(nearest) + " taken"));
            }
            report.FormatByARB = true;
            for (std::size_t a = 0; a < kOpenGLAttributeCount; ++a)
                report.Attributes[a].Obtained = candidates.front().second[a];
            ExplainPathDifferences(report, false);
            ExplainDifferences(report, [&] { return ArbCatalogue(dc, get); });
            return candidates.front().first;
        }
        AddFallbackStep("wglChoosePixelFormatARB found no format: the descriptor chooses it");
        return -1;
    });
}
