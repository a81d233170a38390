#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"

namespace {

std::unique_ptr<TFont> MakePanelFont() {
    auto font = std::make_unique<TFont>();
    font->SetName("Arial");
    TFontStyles style = font->Style();
    style << fsBold;
    font->SetStyle(style);
    font->SetHeight(-9);
    font->SetCharset(ANSI_CHARSET);
    return font;
}

} // namespace

// Every other field starts with its initialiser in the class.
TOpenGLWrelPanel::TOpenGLWrelPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    FVersion = WREL_PANEL_VERSION;
    // The panel presents its frames itself; an off-screen bitmap of the framework would hide them.
    SetDoubleBuffered(false);
    FFont3DType = MakePanelFont();
    FFont2DType = MakePanelFont();
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    FPerfFrequency = frequency.QuadPart;
    FFeatures = std::make_unique<TPanelFeatures>(*this);
}

TOpenGLWrelPanel::~TOpenGLWrelPanel() {
    // Destroys the window while this class still handles its WM_DESTROY.
    Destroying();
    FFont2DType.reset();
    FFont3DType.reset();
}

void TOpenGLWrelPanel::SetPixelType(TPFDPixelTypes value) {
    FPFDPixelType = DescriptorPixelType(value);
    FPixelType = value;
}

// GDI support and double buffering behave like a pair of radio buttons: exactly one stays in the set.
void TOpenGLWrelPanel::SetPFDFlags(TPFDFlagSet value) {
    TPFDFlagSet result = TPFDFlagSet::FromBits(value.Bits() & kPFDFlagElementBits);
    const bool gdi = result.Contains(f_PFD_SUPPORT_GDI);
    const bool doubleBuffer = result.Contains(f_PFD_DOUBLEBUFFER);
    const bool hadGdi = FPFDFlags.Contains(f_PFD_SUPPORT_GDI);
    if (gdi && doubleBuffer) {
        // The one just switched on wins; switched on together, GDI support wins.
        if (hadGdi) result >> f_PFD_SUPPORT_GDI;
        else result >> f_PFD_DOUBLEBUFFER;
    } else if (!gdi && !doubleBuffer) {
        // Switching one off switches the other on.
        if (hadGdi) result << f_PFD_DOUBLEBUFFER;
        else result << f_PFD_SUPPORT_GDI;
    }
    FPFDFlags = result;
}

void TOpenGLWrelPanel::SetcColorBits(unsigned char value) { FColorBits = value; }
void TOpenGLWrelPanel::SetcDepthBits(unsigned char value) { FDepthBits = value; }
void TOpenGLWrelPanel::SetcAccBits(unsigned char value) { FAccBits = value; }
void TOpenGLWrelPanel::SetPixelsPerInch(int value) { FPixelsPerInch = value; }
void TOpenGLWrelPanel::SetPrintScale(TOpenGLPrintScale value) { FPrintScale = value; }

void TOpenGLWrelPanel::SetFont3D_Type(TFont* value) { FFont3DType->Assign(value); }
void TOpenGLWrelPanel::SetFont2D_Type(TFont* value) { FFont2DType->Assign(value); }

void TOpenGLWrelPanel::SetFont3D_Format(TFont3DFormat value) {
    FFont3DWglFormat = WglFontFormat(value);
    FFont3DFormat = value;
}

void TOpenGLWrelPanel::RecreateContext() {
    // From another thread the old window would stay and the new one be that thread's.
    RequireWindowThread("RecreateContext");
    RecreateWnd();
}
