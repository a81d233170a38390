// What the panel knows of each attribute the report compares, in one table: its name, how its
// values compare, where a format says it and where a request asks for it.
#pragma once
#include <array>
#include <windows.h>
#include "panel/api/context_report.h"
#include "panel/api/format_request.h"

enum class TAttributeKind {
    Bits,      // a count of bits: a format with at least as many meets the wish
    Count,     // a number only an equal value meets (the samples)
    YesNo,     // 1 or 0
    PixelType, // PFD_TYPE_RGBA or PFD_TYPE_COLORINDEX
};

struct TAttributeTraits {
    const char* Name;
    TAttributeKind Kind;
    // The WGL_ARB_pixel_format attribute that reads it.
    int ArbName;
    // The value a descriptor gives; Unknown where only the ARB query tells it.
    int (*Described)(const PIXELFORMATDESCRIPTOR& pfd);
    // The value asked: from the resolved request and the descriptor composed of the properties.
    int (*Asked)(const TOpenGLFormatRequest& resolved, const PIXELFORMATDESCRIPTOR& composed);
    // Where the format request's search weighs it (lower first); 0 when it does not.
    int WishRank;
    // Whether the request names it itself rather than taking it from the properties.
    bool (*Named)(const TOpenGLFormatRequest& request);
};

// Indexed by TOpenGLAttribute.
extern const std::array<TAttributeTraits, kOpenGLAttributeCount> kAttributeTraits;

inline const TAttributeTraits& TraitsOf(TOpenGLAttribute a) { return kAttributeTraits[static_cast<std::size_t>(a)]; }
