/*
 * Turns each pixel format into one array of values indexed by attribute, and judges from a list of
 * such arrays why a creation got something other than it asked for. The values come from a
 * PIXELFORMATDESCRIPTOR or from the ARB attribute query, and both routes end in the same
 * TFormatTraits, so DifferenceReason need not know which one filled the catalogue.
 * ExplainPathDifferences needs no catalogue: it reads and writes the report alone.
 */
#include "panel/gl/format_catalogue.h"
#include <algorithm>
#include <iterator>
#include "panel/gl/attribute_traits.h"

namespace {

constexpr int kUnknown = TOpenGLAttributeOutcome::Unknown;

// The ARB names of the attributes in TOpenGLAttribute order, then the two that select usable formats.
constexpr std::size_t kArbCount = kOpenGLAttributeCount + 2;
// Wrapped in a struct so that a function can return the array and ArbValues can copy it.
struct TArbNames {
    int Names[kArbCount];
};
TArbNames MakeArbNames() {
    TArbNames names{};
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) names.Names[i] = kAttributeTraits[i].ArbName;
    names.Names[kOpenGLAttributeCount] = WGL_DRAW_TO_WINDOW_ARB;
    names.Names[kOpenGLAttributeCount + 1] = WGL_SUPPORT_OPENGL_ARB;
    return names;
}
const TArbNames kArbNames = MakeArbNames();

// On true, values[i] answers kArbNames.Names[i], after the second attempt too; on false the
// contents are not to be used.
bool ArbValues(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get, int format, int (&values)[kArbCount]) {
    if (get(dc, format, 0, kArbCount, kArbNames.Names, values)) return true;
    // A driver without sRGB formats may refuse the whole query for that one name.
    // Asked once more with the colour bits in its place, it reads as not sRGB-capable.
    constexpr std::size_t srgb = static_cast<std::size_t>(TOpenGLAttribute::SRGB);
    TArbNames names = kArbNames;
    names.Names[srgb] = WGL_COLOR_BITS_ARB;
    if (!get(dc, format, 0, kArbCount, names.Names, values)) return false;
    // The slot holds colour bits at this point, which FromArb could otherwise take for a yes.
    values[srgb] = 0;
    return true;
}

TFormatTraits FromArb(const int (&values)[kArbCount]) {
    TFormatTraits traits{};
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) {
        const int v = values[i];
        switch (kAttributeTraits[i].Kind) {
        case TAttributeKind::YesNo: traits[i] = v != 0 ? 1 : 0; break;
        case TAttributeKind::PixelType:
            // PFD_TYPE_RGBA is 0 and PFD_TYPE_COLORINDEX is 1, so 2 stands for another pixel type
            // and equals neither.
            traits[i] = v == WGL_TYPE_RGBA_ARB ? PFD_TYPE_RGBA : v == WGL_TYPE_COLORINDEX_ARB ? PFD_TYPE_COLORINDEX : 2;
            break;
        default: traits[i] = v; break;
        }
    }
    return traits;
}

} // namespace

TFormatTraits TraitsOfDescriptor(const PIXELFORMATDESCRIPTOR& pfd) {
    TFormatTraits traits{};
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) traits[i] = kAttributeTraits[i].Described(pfd);
    return traits;
}

// Leaves traits untouched when it returns false; a null query counts as a failure.
bool TraitsOfFormat(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get, int format, TFormatTraits& traits) {
    int values[kArbCount];
    if (!get || !ArbValues(dc, get, format, values)) return false;
    traits = FromArb(values);
    return true;
}

// Skipped formats leave no gap, so a position in the result is not a pixel format number.
std::vector<TFormatTraits> DescriptorCatalogue(HDC dc) {
    std::vector<TFormatTraits> catalogue;
    PIXELFORMATDESCRIPTOR pfd{};
    // Formats are numbered from 1 and the call returns the highest number; on failure it returns 0
    // and the catalogue stays empty.
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
    for (int format = 1; format <= count; ++format) {
        if (!DescribePixelFormat(dc, format, sizeof pfd, &pfd)) continue;
        const DWORD usable = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if ((pfd.dwFlags & usable) == usable) catalogue.push_back(TraitsOfDescriptor(pfd));
    }
    return catalogue;
}

std::vector<TFormatTraits> ArbCatalogue(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get) {
    std::vector<TFormatTraits> catalogue;
    const int countName = WGL_NUMBER_PIXEL_FORMATS_ARB;
    int count = 0;
    if (!get || !get(dc, 0, 0, 1, &countName, &count)) return catalogue;
    for (int format = 1; format <= count; ++format) {
        int values[kArbCount];
        if (!ArbValues(dc, get, format, values)) continue;
        // The last two slots are the window and OpenGL names MakeArbNames appended; FromArb drops
        // them.
        if (values[kArbCount - 2] && values[kArbCount - 1]) catalogue.push_back(FromArb(values));
    }
    return catalogue;
}

TOpenGLDifference DifferenceReason(const std::vector<TFormatTraits>& catalogue, TOpenGLAttribute attribute, int asked,
                                   int obtained) {
    const std::size_t i = static_cast<std::size_t>(attribute);
    const bool bits = TraitsOf(attribute).Kind == TAttributeKind::Bits;
    for (const TFormatTraits& traits : catalogue) {
        // With 24 bits asked and 16 obtained, a format with 24 or 32 gives Traded. With 16 asked
        // and 32 obtained, one with 24 does, but another with 32 does not.
        const int v = traits[i];
        if (v == kUnknown) continue;
        // Bit counts are wishes of at least so many; a format nearer the wish than the obtained
        // one offers it. Everything else offers it only when equal.
        const bool offers = !bits ? v == asked : obtained < asked ? v >= asked : v >= asked && v < obtained;
        if (offers) return TOpenGLDifference::Traded;
    }
    return TOpenGLDifference::NotOffered;
}

// The double-buffer reason is set first, replacing any earlier one; the multisample pass then
// fills only reasons still None, so it cannot overwrite it.
void ExplainPathDifferences(TOpenGLContextReport& report, bool multiSamplePath) {
    TOpenGLAttributeOutcome& doubleBuffer = report[TOpenGLAttribute::DoubleBuffer];
    if (doubleBuffer.Differs() && doubleBuffer.Obtained == 1 && report[TOpenGLAttribute::GdiSupport].Asked == 1)
        doubleBuffer.Reason = TOpenGLDifference::GdiNoSwap;
    if (!multiSamplePath) return;
    for (TOpenGLAttributeOutcome& outcome : report.Attributes)
        if (outcome.Differs() && outcome.Reason == TOpenGLDifference::None)
            outcome.Reason = TOpenGLDifference::MultiSamplePath;
}
