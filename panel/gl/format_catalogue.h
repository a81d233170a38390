// The pixel formats of a device as the report compares them, to tell why an attribute differs.
#pragma once
#include <array>
#include <vector>
#include <windows.h>
#include <GL/gl.h>
#include <GL/wglext.h>
#include "panel/api/context_report.h"

// One format's values, indexed by TOpenGLAttribute; Unknown where the source cannot tell.
using TFormatTraits = std::array<int, kOpenGLAttributeCount>;

TFormatTraits TraitsOfDescriptor(const PIXELFORMATDESCRIPTOR& pfd);
// False when the driver cannot describe the format.
bool TraitsOfFormat(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get, int format, TFormatTraits& traits);

// The device's formats that draw to a window with OpenGL, through DescribePixelFormat or, with the
// ARB query, with their sample counts and sRGB capability too.
std::vector<TFormatTraits> DescriptorCatalogue(HDC dc);
std::vector<TFormatTraits> ArbCatalogue(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get);

// NotOffered when no format comes closer to the asked value than the obtained one, else Traded.
TOpenGLDifference DifferenceReason(const std::vector<TFormatTraits>& catalogue, TOpenGLAttribute attribute, int asked,
                                   int obtained);
// Fills the reason of every differing attribute that has none yet and that `which` accepts, looking
// at the catalogue only when something differs.
template <class MakeCatalogue, class Which>
void ExplainDifferences(TOpenGLContextReport& report, MakeCatalogue makeCatalogue, Which which) {
    std::vector<TFormatTraits> catalogue;
    bool made = false;
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) {
        TOpenGLAttributeOutcome& outcome = report.Attributes[i];
        if (!outcome.Differs() || outcome.Reason != TOpenGLDifference::None) continue;
        if (!which(static_cast<TOpenGLAttribute>(i))) continue;
        if (!made) {
            catalogue = makeCatalogue();
            made = true;
        }
        outcome.Reason = DifferenceReason(catalogue, static_cast<TOpenGLAttribute>(i), outcome.Asked, outcome.Obtained);
    }
}

// The reasons that follow from the path taken, not from the device: GDI support asked (so no
// automatic swap) and the multisample search's fixed attributes.
void ExplainPathDifferences(TOpenGLContextReport& report, bool multiSamplePath);
