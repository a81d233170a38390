// A pixel format beyond the descriptor, chosen through wglChoosePixelFormatARB: stencil, sRGB and an
// exact sample count with a ladder down (8, 4, 2, none) where the device has fewer.
#pragma once
#include <windows.h>

struct TOpenGLFormatRequest {
    // Takes the published property's value: cColorBits, cDepthBits, cAccBits, the descriptor's one
    // alpha bit, and MultiSampleSettings when MultiSample is set (else no samples).
    static constexpr int FromProperties = -1;
    int ColorBits = FromProperties;
    int AlphaBits = FromProperties;
    int DepthBits = FromProperties;
    int StencilBits = 0;
    int AccumBits = FromProperties;
    int Samples = FromProperties;
    bool SRGB = false;
};

// The request with each FromProperties replaced: from the descriptor composed of the properties,
// and the sample count the properties ask for.
TOpenGLFormatRequest ResolveFormatRequest(const TOpenGLFormatRequest& request, const PIXELFORMATDESCRIPTOR& composed,
                                          int propertySamples);
