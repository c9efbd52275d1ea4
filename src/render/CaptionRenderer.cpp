#include "render/CaptionRenderer.h"

#include "link/LedThread.h"
#include "platform/Prompts.h"
#include "render/RenderOps.h"
#include "render/TextMeasure.h"
#include "screens/ScreenColour.h"

#include <algorithm>
#include <cstring>

namespace {

// Every character's cell and advance in a column come from this glyph, so all characters share one grid.
const WideString kReferenceGlyph = U"\u675C"; // 杜

bool fits(int extent, int length) { return extent + kMargin <= length; }

// One call's drawing state: the logical font being changed field by field and the font made from it.
// A temporary text is laid out like a caption but its scrolled lines are neither rounded nor limited, its
// columns keep single-byte characters and draw each character through a glyph of its own size, and its
// column fitting starts at the column's width.
class Layout {
public:
    Layout(const ScreenEffect& effect, int32_t align, int32_t colourKind, TextEngine& engine, Prompts& prompts,
           bool temporary)
        : effect_(effect), align_(align), colourKind_(colourKindOf(colourKind)), temporary_(temporary), engine_(engine),
          prompts_(prompts), colour_(textColour(effect.Color, colourKind)),
          lf_(baseLogFont(effect.Font, effect.Bold == 1, effect.Italic == 1))
    {
    }

    bool horizontal(Bitmap& b, int w, int h, const std::string& line1, const std::string& line2);
    bool vertical(Bitmap& v, bool sizeAfterFirstFont, int w, int h, std::string line1, std::string line2);

private:
    void create() { font_ = engine_.createFont(lf_); }
    int textWidth(const WideString& text) const { return font_->extent(text, 0).cx; }
    int textHeight(const WideString& text) const { return font_->extent(text, 0).cy; }
    // Scroll width of an extent: plus the margin, rounded up to a multiple of 8, within the colour limit.
    bool scrollWidth(int extent, int& width);
    void drawLine(Bitmap& b, int top, int bandHeight, const WideString& line);
    void drawColumn(Bitmap& v, int left, int width, int extent, const std::string& line);
    int drawChar(Bitmap& v, const std::string& piece, int left, int width, int y);
    int drawGlyph(Bitmap& v, const std::string& piece, int left, int width, int y);
    int measure(const std::string& text, int mode, int a, int b) const
    {
        return MeasureText(engine_, text, effect_.Font, a, b, mode, effect_.Bold == 1, effect_.Italic == 1);
    }
    // Length of a size-mode-1 column at cell height c as drawChar (or drawGlyph) steps down it.
    int drawnLength(const std::string& line, int c) const;

    const ScreenEffect effect_;
    const int32_t align_;
    const ColourKind colourKind_;
    const bool temporary_;
    TextEngine& engine_;
    Prompts& prompts_;
    const Rgb colour_;
    LogFont lf_;
    FontRef font_;
    int across_ = 0; // size mode 2 of vertical text: the character size across the column
    int along_ = 0;  // and half the fitted size along it
};

bool Layout::scrollWidth(int extent, int& width)
{
    if (temporary_) {
        width = extent + kMargin;
        return true;
    }
    width = roundUp8(extent + kMargin);
    const int limit = colourKind_ == ColourKind::Single ? kScrollLimitSingleColour : kScrollLimitOtherColours;
    if (width <= limit)
        return true;
    prompts_.message(kAppTitle, kScrollTooLongText, PromptIcon::None);
    return false;
}

bool Layout::horizontal(Bitmap& b, int w, int h, const std::string& text1, const std::string& text2)
{
    const WideString line1 = utf8ToWide(text1);
    const WideString line2 = utf8ToWide(text2);
    const int mode = effect_.AutoSize;
    const bool scroll = mode != 1 && mode != 2 && effect_.Effect == 1;
    if (effect_.Row == 1) {
        lf_.lfHeight = mode == 1 || mode == 2 ? h : effect_.SizeHeight;
        lf_.lfWidth = mode == 1 ? 0 : mode == 2 ? h / 2 : effect_.SizeWidth;
        create();
        b.resize(w, h);
        if (mode == 1) {
            for (int size = h; size >= 1; --size) {
                lf_.lfHeight = size;
                create();
                if (fits(textWidth(line1), b.width()))
                    break;
            }
        } else if (mode == 2) {
            for (int size = h / 2; size >= 1; --size) {
                lf_.lfWidth = size;
                create();
                if (fits(textWidth(line1), b.width()))
                    break;
            }
        } else if (scroll) {
            int s = 0;
            if (!scrollWidth(textWidth(line1), s))
                return false;
            if (b.width() < s)
                b.resize(s, h);
        }
        b.fill(kBlack);
        if (!isBlankLine(text1))
            drawLine(b, 0, b.height(), line1);
        return true;
    }

    const int half = (h - 2) / 2;
    lf_.lfHeight = mode == 1 || mode == 2 ? half : effect_.SizeHeight;
    lf_.lfWidth = mode == 1 ? 0 : mode == 2 ? (h - 2) / 4 : effect_.SizeWidth;
    create();
    b.resize(w, h);
    if (mode == 1 || mode == 2) {
        // Each line is fitted on its own; the smaller size serves both.
        int32_t& field = mode == 1 ? lf_.lfHeight : lf_.lfWidth;
        const int start = field;
        auto fit = [&](const WideString& line) {
            int last = start;
            for (int size = start; size >= 1; --size) {
                field = size;
                create();
                last = size;
                if (fits(textWidth(line), b.width()))
                    break;
            }
            return last;
        };
        const int size1 = fit(line1);
        const int size2 = fit(line2);
        field = std::min(size1, size2);
        create();
    } else if (scroll) {
        int s = 0;
        if (!scrollWidth(std::max(textWidth(line1), textWidth(line2)), s))
            return false;
        if (b.width() < s)
            b.resize(s, h);
    }
    b.fill(kBlack);
    const int band = (b.height() - 2) / 2;
    if (!isBlankLine(text1))
        drawLine(b, 0, band, line1);
    if (!isBlankLine(text2))
        drawLine(b, band + 2, band, line2);
    return true;
}

void Layout::drawLine(Bitmap& b, int top, int bandHeight, const WideString& line)
{
    const int y = top + (bandHeight - lf_.lfHeight) / 2;
    const int bw = b.width();
    const int tw = textWidth(line);
    if (effect_.Zjj) {
        // Even spacing: the same gap before, between and after the characters, whatever the alignment.
        const int n = static_cast<int>(line.size());
        const int e = (bw - tw) / (n + 1);
        font_->textOut(b, e, y, line, colour_, e);
        return;
    }
    const int x = alignedStart(align_, bw, tw);
    font_->textOut(b, x, y, line, colour_, 0);
}

bool Layout::vertical(Bitmap& v, bool sizeAfterFirstFont, int w, int h, std::string line1, std::string line2)
{
    if (!temporary_) {
        line1 = toFullWidth(line1);
        line2 = toFullWidth(line2);
    }
    lf_.lfHeight = effect_.SizeHeight;
    lf_.lfWidth = effect_.SizeWidth;
    create();
    if (sizeAfterFirstFont)
        v.resize(w, h);
    const int vw = v.width();
    const int mode = effect_.AutoSize;
    const bool scroll = mode != 1 && mode != 2 && effect_.Effect == 1;
    const int fixedA = 2 * effect_.SizeWidth;
    const int startExtra = temporary_ ? 0 : 4; // the caption's search starts a little above the column

    // Size mode 1 measures the column as it is drawn: the text's own width at that height would leave out
    // the cell each upright character takes, and the column would run past the sign.
    auto alongLength = [&](const std::string& line, int measureMode, int across, int c) {
        return measureMode == 1 ? drawnLength(line, c) : measure(line, measureMode, across, c);
    };
    // The first character height at which the line fits the column's length; fallback when none does.
    auto fitAlong = [&](const std::string& line, int start, int fallback, int measureMode, int across) {
        for (int c = start; c >= 1; --c)
            if (fits(alongLength(line, measureMode, across, c), v.height()))
                return c;
        return fallback;
    };

    if (effect_.Row == 1) {
        int extent = 0;
        if (mode == 1) {
            const int f = fitAlong(line1, vw + startExtra, vw, 1, 0);
            lf_.lfHeight = f;
            lf_.lfWidth = 0;
            create();
            extent = drawnLength(line1, f);
        } else if (mode == 2) {
            const int f = fitAlong(line1, vw + startExtra, vw, 2, vw);
            lf_.lfHeight = f;
            lf_.lfWidth = vw / 2;
            create();
            across_ = vw;
            along_ = f / 2;
            extent = measure(line1, 2, vw, f);
        } else {
            extent = measure(line1, 3, fixedA, effect_.SizeHeight);
            if (scroll) {
                int s = 0;
                if (!scrollWidth(extent, s))
                    return false;
                if (v.height() < s)
                    v.resize(vw, s);
            }
        }
        v.fill(kBlack);
        if (!isBlankLine(line1))
            drawColumn(v, 0, vw, extent, line1);
        return true;
    }

    const int colw = (vw - 2) / 2;
    int extent1 = 0, extent2 = 0;
    if (mode == 1 || mode == 2) {
        const int across = mode == 1 ? 0 : colw;
        const int start = colw + startExtra / 2;
        const int f = std::min(fitAlong(line1, start, colw, mode, across), fitAlong(line2, start, colw, mode, across));
        lf_.lfHeight = f;
        lf_.lfWidth = mode == 1 ? 0 : colw / 2;
        create();
        if (mode == 2) {
            across_ = colw;
            along_ = f / 2;
        }
        // The final extents of size mode 2 take half the column width as character width.
        const int finalA = mode == 1 ? 0 : colw / 2;
        extent1 = alongLength(line1, mode, finalA, f);
        extent2 = alongLength(line2, mode, finalA, f);
    } else {
        extent1 = measure(line1, 3, fixedA, effect_.SizeHeight);
        extent2 = measure(line2, 3, fixedA, effect_.SizeHeight);
        if (scroll) {
            int s = 0;
            if (!scrollWidth(std::max(extent1, extent2), s))
                return false;
            if (v.height() < s)
                v.resize(vw, s);
        }
    }
    v.fill(kBlack);
    const int c2 = (vw - 2) / 2;
    if (!isBlankLine(line1))
        drawColumn(v, c2 + 2, c2, extent1, line1); // the current caption on the right
    if (!isBlankLine(line2))
        drawColumn(v, 0, c2, extent2, line2);
    return true;
}

int Layout::drawnLength(const std::string& line, int c) const
{
    LogFont lf = lf_;
    lf.lfHeight = c;
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    const FontRef upright = engine_.createFont(lf);
    std::vector<std::string> pieces;
    SplitChars(line, pieces);
    int length = 0;
    if (temporary_) {
        // Each glyph steps by its own size: upright by its height, turned by its width.
        for (const std::string& piece : pieces) {
            const TextSize size = upright->extent(utf8ToWide(piece), 0);
            length += isDoubleByteCharacter(piece) ? size.cy : size.cx;
        }
        return length;
    }
    // Every character steps by the reference glyph's cell: its height upright, its width turned.
    lf.lfEscapement = lf.lfOrientation = kEscapementTurned;
    const FontRef turned = engine_.createFont(lf);
    const int uprightStep = upright->extent(kReferenceGlyph, 0).cy;
    const int turnedStep = turned->extent(kReferenceGlyph, 0).cx;
    for (const std::string& piece : pieces)
        length += isTurnedPunctuation(piece) ? turnedStep : uprightStep;
    return length;
}

void Layout::drawColumn(Bitmap& v, int left, int width, int extent, const std::string& line)
{
    std::vector<std::string> pieces;
    SplitChars(line, pieces);
    const int vh = v.height();
    int y = alignedStart(align_, vh, extent);
    int gap = 0;
    if (effect_.Zjj) {
        const int n = static_cast<int>(utf8ToWide(line).size());
        gap = std::max(0, (vh - extent) / (n + 1));
        y = gap;
    }
    for (const std::string& piece : pieces)
        y += drawChar(v, piece, left, width, y) + gap;
}

int Layout::drawGlyph(Bitmap& v, const std::string& piece, int left, int width, int y)
{
    // The fitted sizes: mode 1 gives F and 0, mode 2 F and half the column, mode 3 the fixed sizes.
    const int fh = lf_.lfHeight;
    const int fw = lf_.lfWidth;
    LogFont glyph = lf_;
    if (isDoubleByteCharacter(piece)) {
        glyph.lfWidth = effect_.AutoSize == 1 ? 0 : fw;
    } else if (effect_.AutoSize != 1) {
        glyph.lfHeight = 2 * fw;
        glyph.lfWidth = fh / 2;
    }
    const FontRef font = engine_.createFont(glyph);
    return drawGlyphPiece(v, *font, piece, left, width, y, colour_);
}

int Layout::drawChar(Bitmap& v, const std::string& piece, int left, int width, int y)
{
    if (temporary_)
        return drawGlyph(v, piece, left, width, y);
    const bool mode2 = effect_.AutoSize == 2;
    if (isTurnedPunctuation(piece)) {
        lf_.lfEscapement = lf_.lfOrientation = kEscapementTurned;
        if (mode2) {
            lf_.lfHeight = across_;
            lf_.lfWidth = along_;
        }
        create();
        // The turned cell spans x - t to x, centred in the column.
        const int t = textHeight(kReferenceGlyph);
        font_->textOut(v, left + (width - t) / 2 + t, y, utf8ToWide(piece), colour_, 0);
        return textWidth(kReferenceGlyph);
    }
    lf_.lfEscapement = lf_.lfOrientation = 0;
    if (mode2) {
        lf_.lfHeight = 2 * along_;
        lf_.lfWidth = across_ / 2;
    }
    create();
    const int t = textWidth(kReferenceGlyph);
    font_->textOut(v, left + (width - t) / 2, y, utf8ToWide(piece), colour_, 0);
    return textHeight(kReferenceGlyph);
}

} // namespace

Rgb textColour(int32_t colour, int32_t colourKind)
{
    switch (drawnColour(colour, colourKind)) {
    case 1: return {255, 0, 0};
    case 2: return {0, 255, 0};
    default: return {255, 255, 0};
    }
}

void cutPreviewToCards(Bitmap& preview, bool portrait, const FrameLimits& limits)
{
    if (!portrait) {
        preview.clearBeyond(limits.longSide, limits.shortSide);
        return;
    }
    const int w = preview.width();
    const int firstShown = std::max(0, w - std::max(limits.shortSide, 0));
    for (int y = 0; y < preview.height(); ++y) {
        uint8_t* row = preview.scanLine(y);
        if (y >= limits.longSide)
            std::fill(row, row + static_cast<size_t>(w) * 3, uint8_t{0});
        else
            std::fill(row, row + static_cast<size_t>(firstShown) * 3, uint8_t{0});
    }
}

void turnClockwise(const Bitmap& source, Bitmap& result)
{
    const int width = source.height();
    const int height = source.width();
    result.resize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = result.scanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(row + x * 3, source.scanLine(width - 1 - x) + y * 3, 3);
    }
}

void turnCounterClockwise(const Bitmap& source, Bitmap& result)
{
    turnCounterClockwiseInto(source, result, source.height(), source.width());
}

std::string toFullWidth(const std::string& line)
{
    WideString wide = utf8ToWide(line);
    for (char32_t& c : wide) {
        if (c >= 0x21 && c <= 0x7E)
            c += 0xFEE0;
        else if (c == 0x20)
            c = 0x3000;
    }
    return wideToUtf8(wide);
}

bool isTurnedPunctuation(const std::string& piece)
{
    static const char* const kTurned[] = {
        "—", "…", "~", "～", "（", "）", "｛", "｝", "《", "》", "＜", "＞", "［", "］", "{", "}", "【", "】",
    };
    return std::any_of(std::begin(kTurned), std::end(kTurned), [&](const char* t) { return piece == t; });
}

CaptionRenderer::CaptionRenderer(const ScreenSettings& screens, const EffectSettings& effects,
                                 CaptionSurfaces surfaces, TLedThread& led, Prompts& prompts, TextEngine& text,
                                 CaptionAnimationHooks hooks)
    : screens_(screens), effects_(effects), surfaces_(surfaces), led_(led), prompts_(prompts), text_(text),
      hooks_(std::move(hooks))
{
}

void CaptionRenderer::ShowCaptions(const std::string& line1, const std::string& line2)
{
    for (ScreenId id : kAllScreens)
        ShowCaption(id, line1, line2);
}

CaptionOutcome CaptionRenderer::ShowCaption(ScreenId id, std::string line1, std::string line2)
{
    return showText(id, line1, line2, false, 0);
}

CaptionOutcome CaptionRenderer::ShowTempText(ScreenId id, std::string line1, std::string line2, int colourIndex)
{
    return showText(id, line1, line2, true, colourIndex);
}

CaptionOutcome CaptionRenderer::showText(ScreenId id, const std::string& line1, const std::string& line2,
                                         bool temporary, int colourIndex)
{
    const int i = screenIndex(id);
    if (screens_.ScreenKind[i] == 0)
        return CaptionOutcome::ScreenNotUsed;
    ScreenEffect effect = effects_.Screen[i];
    // A temporary text leaves the floating preview window alone, and with a moving effect the signs too.
    const OutputRules rules = temporary ? OutputRules{false, false, false, true} : OutputRules{false, true, true, true};
    if (surfaces_.PreviewVisible[i] && rules.handOver && (effect.Effect == 0 || rules.ledWhenMoving))
        led_.FrameComing();
    if (hooks_.stopAnimations)
        hooks_.stopAnimations(id);

    const ScreenGeometry& geometry = screens_.Screen[i];
    if (temporary) {
        // The dialog's colour index as the text-effect colour it draws; letters are never spread.
        effect.Color = colourOfIndex(colourIndex);
        effect.Zjj = 0;
    }
    const int w = geometry.ScreenWidth;
    const int h = geometry.ScreenHeight;
    const bool portrait = id == ScreenId::Vertical;
    const bool horizontalText = portrait ? screens_.Flash[i] != 2 : screens_.Flash[i] == 1;
    Bitmap& frame = surfaces_.FrameBitmap[i];
    Layout layout(effect, effects_.Align, geometry.ScreenStyle, text_, prompts_, temporary);

    if (horizontalText && !portrait) {
        if (!layout.horizontal(frame, w, h, line1, line2))
            return CaptionOutcome::Refused;
    } else if (horizontalText) {
        // Landscape working bitmap, then turned clockwise into the portrait frame.
        Bitmap work;
        if (!layout.horizontal(work, h, w, line1, line2))
            return CaptionOutcome::Refused;
        turnClockwise(work, frame);
    } else if (portrait) {
        if (!layout.vertical(frame, true, w, h, line1, line2))
            return CaptionOutcome::Refused;
    } else {
        // Portrait column bitmap, then turned counter-clockwise into the landscape frame.
        Bitmap column(h, w);
        if (!layout.vertical(column, false, w, h, line1, line2))
            return CaptionOutcome::Refused;
        turnCounterClockwise(column, frame);
    }
    return output(id, effect.Effect, rules);
}

CaptionOutcome CaptionRenderer::output(ScreenId id, int effect, OutputRules rules)
{
    const int i = screenIndex(id);
    if (!surfaces_.PreviewVisible[i])
        return CaptionOutcome::DrawnOnly;

    const int w = screens_.Screen[i].ScreenWidth;
    const int h = screens_.Screen[i].ScreenHeight;
    const bool portrait = id == ScreenId::Vertical;
    const Bitmap& frame = surfaces_.FrameBitmap[i];
    Bitmap& preview = surfaces_.PreviewImage[i];
    Bitmap& led = led_.screen(id).LedBitmap;
    if (effect != 0) {
        // The cards animate the whole strip themselves; the preview replays it from the frame.
        preview.fill(kBlack);
        if (rules.previewWindow && hooks_.clearPreviewWindow)
            hooks_.clearPreviewWindow(id);
        const auto& start = rules.advertAnimation ? hooks_.startAdvertAnimation : hooks_.startCaptionAnimation;
        if (start)
            start(id);
        if (!rules.ledWhenMoving)
            return CaptionOutcome::NotHandedOver;
        if (portrait) {
            turnCounterClockwiseInto(frame, led, std::max(frame.height(), h), w);
        } else {
            const int ledWidth = std::max(w, frame.width());
            led.resize(ledWidth, h);
            copyRect(frame, led, ledWidth, h);
        }
        const FrameLimits limits = led_.SentLimits(id);
        led.clearBeyond(limits.longSide, limits.shortSide);
        if (!rules.handOver)
            return CaptionOutcome::NotHandedOver;
        led_.HandOverFrame(id);
        return CaptionOutcome::HandedOver;
    }

    copyRect(frame, preview, preview.width(), preview.height());
    if (portrait) {
        turnCounterClockwiseInto(preview, led, h, w);
    } else {
        led.resize(w, h);
        copyRect(preview, led, w, h);
    }
    // The preview shows what the cards show: a size they cannot take is cut as the hand-over cuts it.
    const FrameLimits limits = led_.SentLimits(id);
    led.clearBeyond(limits.longSide, limits.shortSide);
    cutPreviewToCards(preview, portrait, limits);
    if (rules.handOver)
        led_.HandOverFrame(id);
    // The floating window stretches the frame's rectangle as the preview holds it, cut like it.
    if (rules.previewWindow && hooks_.showPreviewWindow)
        hooks_.showPreviewWindow(id, preview, preview.width(), preview.height());
    return rules.handOver ? CaptionOutcome::HandedOver : CaptionOutcome::NotHandedOver;
}
