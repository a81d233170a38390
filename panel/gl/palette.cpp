#include <cstdlib>
#include <memory>
#include "panel/gl/current_context.h"
#include "panel/Topenglwrelpanel.h"

namespace {

struct TFreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// The level of one channel of colour index i, spread over 0 to 255; a channel without bits is 0.
BYTE ChannelLevel(unsigned i, BYTE bits, BYTE shift) {
    const unsigned mask = (1u << bits) - 1u;
    return mask == 0 ? 0 : static_cast<BYTE>((((i >> shift) & mask) * 255u) / mask);
}

} // namespace

HPALETTE TOpenGLWrelPanel::ConstructPalette(HDC dc, const PIXELFORMATDESCRIPTOR& described) {
    // The count is the width of palNumEntries: from 16 colour bits on it wraps to 0 entries, which
    // CreatePalette refuses and the report names.
    const WORD count = described.cColorBits >= 16 ? 0 : static_cast<WORD>(1u << described.cColorBits);
    std::unique_ptr<LOGPALETTE, TFreeBlock> block(
        static_cast<LOGPALETTE*>(std::malloc(8 + 4 * static_cast<std::size_t>(count))));
    if (!block) {
        DoError("ConstructPalette: Malloc failure");
        return nullptr;
    }
    block->palVersion = 0x300;
    block->palNumEntries = count;
    for (unsigned i = 0; i < count; ++i) {
        PALETTEENTRY& entry = block->palPalEntry[i];
        entry.peRed = ChannelLevel(i, described.cRedBits, described.cRedShift);
        entry.peGreen = ChannelLevel(i, described.cGreenBits, described.cGreenShift);
        entry.peBlue = ChannelLevel(i, described.cBlueBits, described.cBlueShift);
        entry.peFlags = 0;
    }
    const HPALETTE palette = CreatePalette(block.get());
    if (!palette) {
        ReportSystemError("CreatePalette:");
        return nullptr;
    }
    block.reset();
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return palette;
}

// The early exits leave the panel's palette selected, by design: the device context is the
// window's own, and the next paint selects the palette again anyway.
void TOpenGLWrelPanel::WMQueryNewPalette(TMessage& Message) {
    const HPALETTE previous = SelectPalette(FDC, FPalette, FALSE);
    const UINT realised = RealizePalette(FDC);
    if (realised == GDI_ERROR) {
        ReportSystemError("RealizePalette:");
        return;
    }
    if (!MakeCurrent()) {
        Message.Result = 0;
        return;
    }
    // The handlers leave no context current; the next paint makes the panel's own current again.
    MakeCurrentOnThread(nullptr, nullptr);
    SelectPalette(FDC, previous, TRUE);
    if (realised != 0) InvalidateRect(Handle(), nullptr, TRUE);
    Message.Result = static_cast<LRESULT>(realised);
}

void TOpenGLWrelPanel::WMPaletteChanged(TMessage& Message) {
    if (reinterpret_cast<HWND>(Message.WParam) == Handle()) return;
    TMessage query = Message;
    WMQueryNewPalette(query);
}
