/// @file
/// The pixel format TOpenGLWrelPanel::SetFormatRequest asks for, beyond the descriptor: chosen
/// through wglChoosePixelFormatARB, with stencil, sRGB and an exact sample count (falling to each
/// power of two below it, then none, where the device has fewer).
#pragma once

/// Counts in bits (samples for Samples); each count may be FromProperties.
struct TOpenGLFormatRequest {
    /// Takes the published property's value: cColorBits, cDepthBits, cAccBits, the descriptor's one
    /// alpha bit, and MultiSampleSettings when MultiSample is set (else no samples).
    static constexpr int FromProperties = -1;
    int ColorBits = FromProperties; ///< Colour bits, alpha excluded.
    int AlphaBits = FromProperties; ///< Alpha bits.
    int DepthBits = FromProperties; ///< Depth buffer bits.
    int StencilBits = 0;            ///< Stencil buffer bits.
    int AccumBits = FromProperties; ///< Accumulation buffer bits.
    int Samples = FromProperties;   ///< Samples per pixel, exactly; 0 for none.
    bool SRGB = false;              ///< A framebuffer that can write sRGB.
};
