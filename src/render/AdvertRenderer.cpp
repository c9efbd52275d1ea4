// The advert branch of the renderers: the dialog's own font at a point size, no fitting, scrolled frames
// grown without a limit, and nothing handed to the link.
#include "render/CaptionRenderer.h"

#include "link/LedThread.h"
#include "render/RenderOps.h"
#include "render/TextMeasure.h"
#include "screens/ScreenColour.h"

#include <algorithm>
#include <charconv>

namespace {

const WideString kCellGlyph = U"\u675C"; // 杜: its cell is the height the horizontal screen centres

// The advert font and the measures placement uses.
struct AdvertFont {
    FontRef font;
    int th = 0; // cell height of 杜, internal leading included
    int m = 0;  // em height
    int width(const std::string& text) const { return font->extent(utf8ToWide(text), 0).cx; }
};

// No face selected: the list's usual first choice.
std::string faceOf(const AdvertSettings& advert) { return advert.face.empty() ? "宋体" : advert.face; }

AdvertFont makeAdvertFont(TextEngine& engine, const AdvertSettings& advert)
{
    AdvertFont f;
    f.m = pointsToPixels(advertPointSize(advert.sizeText));
    LogFont lf = baseLogFont(faceOf(advert), advert.bold, advert.italic);
    lf.lfHeight = -f.m; // negative: em height, as the platform turns points into a font height
    f.font = engine.createFont(lf);
    f.th = f.font->extent(kCellGlyph, 0).cy;
    return f;
}

// One advert render of one screen.
struct AdvertCall {
    ScreenId id;
    int w, h; // the screen's width and height
    int align;
    const AdvertSettings& advert;
    AdvertFont font;
    Rgb colour;
    TextEngine& engine;
    Bitmap& frame;
};

void drawHorizontal(const AdvertCall& call, const std::string& line1, const std::string& line2)
{
    const auto& [id, w, h, align, advert, f, colour, engine, frame] = call;
    const bool portrait = id == ScreenId::Vertical;
    Bitmap scratch;
    Bitmap& canvas = portrait ? scratch : frame;
    canvas.resize(portrait ? h : w, portrait ? w : h);
    const int hc = canvas.height();
    if (advert.effect == 1) {
        int extent = f.width(line1);
        if (!advert.oneRow)
            extent = std::max(extent, f.width(line2));
        const int need = roundUp8(extent + kMargin);
        if (need > canvas.width())
            canvas.resize(need, hc);
    }
    canvas.fill(kBlack);
    const int wc = canvas.width();
    // The horizontal screen centres the full cell, the others the em height.
    const int cell = id == ScreenId::Horizontal ? f.th : f.m;
    auto draw = [&](const std::string& line, int y) {
        const WideString wide = utf8ToWide(line);
        const int tw = f.font->extent(wide, 0).cx;
        f.font->textOut(canvas, alignedStart(align, wc, tw), y, wide, colour, 0);
    };
    if (advert.oneRow) {
        if (!isBlankLine(line1))
            draw(line1, (hc - cell) / 2);
    } else {
        const int half = (hc - 2) / 2;
        const int y1 = (half - cell) / 2;
        if (!isBlankLine(line1))
            draw(line1, y1);
        if (!isBlankLine(line2))
            draw(line2, y1 + half + 2);
    }
    if (portrait)
        turnClockwise(scratch, frame);
}

void drawVertical(const AdvertCall& call, const std::string& line1, const std::string& line2)
{
    const auto& [id, w, h, align, advert, f, colour, engine, frame] = call;
    const bool portrait = id == ScreenId::Vertical;
    Bitmap scratch;
    Bitmap& canvas = portrait ? frame : scratch;
    canvas.resize(portrait ? w : h, portrait ? h : w);
    const int wp = canvas.width();
    const std::string face = faceOf(advert);
    auto extent = [&](const std::string& line) {
        return MeasureText(engine, line, face, f.m, f.m, 3, advert.bold, advert.italic);
    };
    const int e1 = extent(line1);
    const int e2 = advert.oneRow ? 0 : extent(line2);
    if (advert.effect == 1) {
        const int need = roundUp8(std::max(e1, e2) + kMargin);
        if (need > canvas.height())
            canvas.resize(wp, need);
    }
    canvas.fill(kBlack);
    const int hp = canvas.height();
    auto column = [&](const std::string& line, int extent, int left, int width) {
        std::vector<std::string> pieces;
        SplitChars(line, pieces);
        int y = alignedStart(align, hp, extent);
        for (const std::string& piece : pieces)
            y += drawGlyphPiece(canvas, *f.font, piece, left, width, y, colour);
    };
    if (advert.oneRow) {
        if (!isBlankLine(line1))
            column(line1, e1, 0, wp);
    } else {
        const int half = (wp - 2) / 2;
        if (!isBlankLine(line1))
            column(line1, e1, half + 2, half); // the first line reads first: the right-hand column
        if (!isBlankLine(line2))
            column(line2, e2, 0, half);
    }
    if (!portrait)
        turnCounterClockwise(scratch, frame);
}

} // namespace

int advertPointSize(const std::string& sizeText)
{
    int points = 0;
    const char* end = sizeText.data() + sizeText.size();
    auto [rest, error] = std::from_chars(sizeText.data(), end, points);
    // A size of 0 or below would give no font at all; it draws like an unreadable size.
    if (error != std::errc() || rest != end || points <= 0)
        return 12;
    return points;
}

int pointsToPixels(int points) { return static_cast<int>((static_cast<int64_t>(points) * 96 + 36) / 72); }


CaptionOutcome CaptionRenderer::RenderAdvert(ScreenId id, std::string line1, std::string line2,
                                             const AdvertSettings& advert)
{
    const int i = screenIndex(id);
    if (screens_.ScreenKind[i] == 0)
        return CaptionOutcome::ScreenNotUsed;
    if (hooks_.stopAnimations)
        hooks_.stopAnimations(id);
    const bool portrait = id == ScreenId::Vertical;
    const bool verticalText = portrait ? screens_.Flash[i] == 2 : screens_.Flash[i] != 1;
    const AdvertCall call{id,
                          screens_.Screen[i].ScreenWidth,
                          screens_.Screen[i].ScreenHeight,
                          effects_.Align,
                          advert,
                          makeAdvertFont(text_, advert),
                          textColour(colourOfIndex(advert.colourIndex), screens_.Screen[i].ScreenStyle),
                          text_,
                          surfaces_.FrameBitmap[i]};
    if (verticalText)
        drawVertical(call, line1, line2);
    else
        drawHorizontal(call, line1, line2);
    return output(id, advert.effect, OutputRules{true, true, true, false});
}
