/*
 * Copies, turns and places pixels for the text renderers, working on bitmaps of three bytes per
 * pixel. The copying functions clip to both bitmaps before they touch a row, and drawGlyphPiece
 * builds on blit for upright characters.
 */
#include "render/RenderOps.h"

#include <algorithm>
#include <cstring>

void copyRect(const Bitmap& source, Bitmap& target, int width, int height)
{
    int w = std::min({width, source.width(), target.width()});
    int h = std::min({height, source.height(), target.height()});
    // The test on w keeps a negative width from becoming a huge byte count.
    for (int y = 0; y < h && w > 0; ++y)
        std::memcpy(target.scanLine(y), source.scanLine(y), static_cast<size_t>(w) * 3);
}

void blit(const Bitmap& source, Bitmap& target, int x, int y)
{
    const int x0 = std::max(0, x);
    const int x1 = std::min(target.width(), x + source.width());
    if (x1 <= x0)
        return;
    for (int sy = 0; sy < source.height(); ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.height())
            continue;
        // With x = -5 the copy starts at target column 0 and source column 5.
        std::memcpy(target.scanLine(ty) + x0 * 3, source.scanLine(sy) + (x0 - x) * 3,
                    static_cast<size_t>(x1 - x0) * 3);
    }
}

void turnCounterClockwiseInto(const Bitmap& source, Bitmap& result, int width, int height)
{
    result.resize(width, height);
    for (int y = 0; y < height; ++y) {
        // The source's right part comes out on top: for height 16, row 0 reads column 15 and row
        // 15 reads column 0.
        const int sx = height - 1 - y;
        uint8_t* row = result.scanLine(y);
        if (sx < 0 || sx >= source.width())
            continue;
        const int xs = std::min(width, source.height());
        for (int x = 0; x < xs; ++x)
            std::memcpy(row + x * 3, source.scanLine(x) + sx * 3, 3);
    }
}

int roundUp8(int n) { return (n + 7) / 8 * 8; }

int alignedStart(int align, int length, int extent)
{
    // For length 64 and extent 40 the starts are 3, 12 and 21. A centred text longer than the
    // length starts below 0, so both ends are cut evenly.
    return align == 1 ? kMargin : align == 2 ? (length - extent) / 2 : length - extent - kMargin;
}

int drawGlyphPiece(Bitmap& column, const TextFont& font, const std::string& piece, int left, int width, int y,
                   Rgb colour)
{
    const WideString wide = utf8ToWide(piece);
    const TextSize size = font.extent(wide, 0);
    Bitmap glyph(size.cx, size.cy);
    font.textOut(glyph, 0, 0, wide, colour, 0);
    if (isDoubleByteCharacter(piece)) {
        blit(glyph, column, left + (width - glyph.width()) / 2, y);
        return glyph.height();
    }
    const int gw = glyph.width();
    const int gh = glyph.height();
    const int x0 = left + (width - gh) / 2 + 1;
    // Glyph row 0 lands in the rightmost column and glyph column 0 at the top, which is the
    // clockwise turn; the glyph's width therefore becomes the advance.
    for (int c = 0; c < gw; ++c)
        for (int r = 0; r < gh; ++r)
            column.setPixel(x0 + gh - 1 - r, y + c, glyph.pixel(c, r));
    return gw;
}
