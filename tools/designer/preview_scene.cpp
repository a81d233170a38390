#include "preview_scene.h"
#include <sstream>
#include <vector>
#include <GL/gl.h>
#include "rtl/exceptions.h"
#include "vcl/controls.h"

namespace {

constexpr int kLineHeight = 16;

} // namespace

// Glyph display lists of one paint, made from a GDI font on the panel's device context and freed
// with the paint: the lists belong to the panel's context, which the designer does not own.
struct TGlyphLists {
    GLuint Base = 0;
    // Wine's lists give the space no advance: the raster position moves by the font's own width.
    float SpaceWidth = 4;
    // Each character's advance, for lines that must fit the panel.
    INT Widths[256] = {};
    TGlyphLists() {
        HDC dc = wglGetCurrentDC();
        HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
        if (!dc || !font) {
            if (font) DeleteObject(font);
            return;
        }
        HGDIOBJ previous = SelectObject(dc, font);
        INT width = 0;
        if (GetCharWidth32A(dc, ' ', ' ', &width)) SpaceWidth = static_cast<float>(width);
        GetCharWidth32A(dc, 0, 255, Widths);
        Base = glGenLists(256);
        if (Base && !wglUseFontBitmapsA(dc, 0, 256, Base)) {
            glDeleteLists(Base, 256);
            Base = 0;
        }
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    ~TGlyphLists() {
        if (Base) glDeleteLists(Base, 256);
    }
};

namespace {

// Flat drawing over the whole w x h client area in pixels, y up (or down, as the window's).
void SetUpFlat(int w, int h, bool yDown) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (yDown) glOrtho(0, w, h, 0, -1, 1);
    else glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

// The line cut at spaces into parts no wider than width; a word wider than that stands alone.
std::vector<std::string> Wrapped(const TGlyphLists& glyphs, const std::string& line, int width) {
    std::vector<std::string> parts(1);
    int used = 0, word = 0;
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ' ') {
            word += glyphs.Widths[static_cast<unsigned char>(line[i])];
            continue;
        }
        const int space = parts.back().empty() ? 0 : static_cast<int>(glyphs.SpaceWidth);
        if (!parts.back().empty() && used + space + word > width) {
            parts.emplace_back();
            used = 0;
        } else if (space) {
            parts.back() += ' ';
            used += space;
        }
        parts.back() += line.substr(wordStart, i - wordStart);
        used += word;
        word = 0;
        wordStart = i + 1;
    }
    return parts;
}

} // namespace

void TPreviewScene::BindOnPaint() {
    const TPropInfo* onPaint = FPanel->ClassType()->FindProp("OnPaint");
    if (!onPaint || onPaint->Type->Kind != TTypeKind::Method)
        throw Exception(String(FPanel->ClassName()) + String(" publishes no OnPaint"));
    onPaint->Access.SetMethod(FPanel, TNotifyEvent::Bind<&TPreviewScene::Paint>(this).ToMethod());
}

void TPreviewScene::Paint(TObject*) {
    // A control of the form with no rendering context of its own has nothing to draw into.
    if (!wglGetCurrentContext()) return;
    Draw();
}

void TPreviewScene::Draw() {
    RECT client{};
    GetClientRect(FPanel->Handle(), &client);
    const int w = client.right, h = client.bottom;
    SetUpFlat(w, h, false);
    glClearColor(0.10f, 0.22f, 0.36f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const TGlyphLists glyphs;
    glColor3f(1.0f, 0.85f, 0.30f);
    DrawText(glyphs, FPanel->Name().ToUtf8() + " (" + FPanel->ClassName() + ")", 8, h - 8 - kLineHeight);
    glColor3f(0.92f, 0.94f, 0.96f);
    std::istringstream lines(FSummary);
    int y = h - 8 - 2 * kLineHeight - 4;
    for (std::string line; std::getline(lines, line);)
        for (const std::string& part : Wrapped(glyphs, line, w - 16)) {
            if (y <= 0) break;
            DrawText(glyphs, part, 8, y);
            y -= kLineHeight;
        }
    glFinish();
    ++FFrames;
    if (FGrab) {
        FGrabbed = ReadDrawBuffer(w, h);
        FGrab = false;
    }
}

void TPreviewScene::DrawMarks(const std::vector<TDesignMark>& marks, POINT origin) {
    RECT client{};
    GetClientRect(FPanel->Handle(), &client);
    SetUpFlat(client.right, client.bottom, true); // as the window's pixels
    const TGlyphLists glyphs;
    auto colour = [](COLORREF c) { glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c)); };
    for (const TDesignMark& mark : marks) {
        RECT r = mark.Bounds;
        OffsetRect(&r, -origin.x, -origin.y);
        RECT shown{};
        if (!IntersectRect(&shown, &r, &client)) continue;
        colour(mark.Colour);
        glRecti(r.left, r.top, r.right, r.bottom);
        if (mark.Hollow) {
            colour(RGB(255, 255, 255));
            glRecti(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        }
        if (mark.Text.empty()) continue;
        colour(mark.TextColour);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.left, client.bottom - r.bottom, r.right - r.left, r.bottom - r.top);
        DrawText(glyphs, mark.Text, r.left + 2, r.bottom - 3);
        glDisable(GL_SCISSOR_TEST);
    }
    glFinish();
}

void TPreviewScene::DrawText(const TGlyphLists& glyphs, const std::string& text, int x, int y) {
    if (!glyphs.Base) return;
    glRasterPos2i(x, y);
    for (const char c : text) {
        if (c == ' ') glBitmap(0, 0, 0, 0, glyphs.SpaceWidth, 0, nullptr);
        else glCallList(glyphs.Base + static_cast<unsigned char>(c));
    }
}
