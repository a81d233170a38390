// The format request: a pixel format chosen through wglChoosePixelFormatARB on the probe window,
// before the descriptor would choose one.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/attribute_traits.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "rtl/exceptions.h"

namespace {

struct TWish {
    TOpenGLAttribute Attribute;
    int Value;
    bool Named; // the request names it, rather than taking it from the properties
};

constexpr std::size_t kSamples = static_cast<std::size_t>(TOpenGLAttribute::Samples);

// The sample counts tried, the one asked first: then each power of two below it, then none. At
// most 32 rungs, for any count.
std::vector<int> SampleLadder(int asked) {
    std::vector<int> ladder{asked};
    for (int bit = 30; bit >= 1; --bit)
        if ((1 << bit) < asked) ladder.push_back(1 << bit);
    if (asked > 0) ladder.push_back(0);
    return ladder;
}

bool IsYesNo(TOpenGLAttribute a) { return TraitsOf(a).Kind == TAttributeKind::YesNo; }

std::string WishText(const TWish& w) {
    return std::string(TraitsOf(w.Attribute).Name) + (IsYesNo(w.Attribute) ? "" : " " + std::to_string(w.Value));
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
// from the properties, each group in the order of the attributes' wish ranks.
std::vector<TWish> WishesInOrder(const TOpenGLFormatRequest& named, const TCreationPlan& plan) {
    std::vector<TWish> ranked;
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) {
        const TAttributeTraits& t = kAttributeTraits[i];
        if (t.WishRank == 0) continue;
        ranked.push_back({static_cast<TOpenGLAttribute>(i), t.Asked(plan.Asked, plan.Composed), t.Named(named)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const TWish& a, const TWish& b) {
        return TraitsOf(a.Attribute).WishRank < TraitsOf(b.Attribute).WishRank;
    });
    std::vector<TWish> wishes;
    for (const bool namedPass : {true, false})
        for (const TWish& w : ranked)
            if (w.Value > 0 && w.Named == namedPass) wishes.push_back(w);
    return wishes;
}

class TFormatRequestStep : public TFeatureStep {
public:
    explicit TFormatRequestStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    std::optional<TOpenGLFormatRequest> Request;

    bool Requested() const override { return Request.has_value(); }
    void Prepare(TCreationPlan& plan) override {
        if (Request) plan.FormatRequest = &*Request;
    }
    // The choice through the probe window: -1 when the descriptor is to choose (no ARB query, no format).
    void BeforeFormat(TCreationPlan& plan) override {
        if (!Request) return;
        const TMultiSampleProbe probe(TPanelInternals::Window(FPanel), TPanelInternals::Compose(FPanel, true),
                                      TPanelInternals::ProbeErrors(FPanel));
        plan.Format = probe.Search([&](HDC dc, TContextFunctions& wgl) { return Search(plan, dc, wgl); });
    }

private:
    int Search(TCreationPlan& plan, HDC dc, TContextFunctions& wgl) const;
    TOpenGLWrelPanel& FPanel;
};

int TFormatRequestStep::Search(TCreationPlan& plan, HDC dc, TContextFunctions& wgl) const {
    const auto note = [&](const std::string& step) { plan.Notes.push_back(String(step)); };
    const auto choose = wgl.ChoosePixelFormat();
    const auto get = wgl.GetPixelFormatAttribiv();
    if (!choose || !get) {
        note("no wglChoosePixelFormatARB: the descriptor chooses the format");
        return -1;
    }
    const TOpenGLFormatRequest& r = plan.Asked;
    const std::vector<int> required = RequiredAttributes(plan.Composed);
    const std::vector<TWish> wishes = WishesInOrder(*Request, plan);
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
            note("no format with " + std::to_string(r.Samples) + " samples: " + std::to_string(samples) + " taken");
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
            note("no format with " + WishText(w) + " and what counts before it: " +
                 (IsYesNo(w.Attribute) ? std::string("given up") : std::to_string(nearest) + " taken"));
        }
        plan.FormatByARB = true;
        plan.Chosen = candidates.front().second;
        return candidates.front().first;
    }
    note("wglChoosePixelFormatARB found no format: the descriptor chooses it");
    return -1;
}

} // namespace

std::unique_ptr<TFeatureStep> MakeFormatRequestStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TFormatRequestStep>(panel);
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
    FFeatures->Get<TFormatRequestStep>().Request = request;
}
