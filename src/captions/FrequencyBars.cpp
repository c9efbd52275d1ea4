/*
 * Draws a bar meter with falling peaks and a play time readout into a bitmap the object owns.
 * While playing or paused, each DrawSpectrum call moves the bar and peak heights kept from the
 * call before and paints them on a cleared bitmap; the time goes on top in every state. Heights
 * change per call, so the fall speed follows the call rate. The returned reference shows the
 * newest frame, not a copy.
 */
#include "captions/FrequencyBars.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGlyphRows = 11;
constexpr int kReadoutTop = 3;
constexpr uint32_t kReadoutColour = 0x00FFFF;

// Seven-segment digits: which of a b c d e f g each lights.
enum Segment { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };
constexpr int kDigitSegments[10] = {
    A | B | C | D | E | F, B | C, A | B | G | E | D, A | B | G | C | D, F | B | G | C,
    A | F | G | C | D, A | F | G | E | C | D, A | B | C, A | B | C | D | E | F | G, A | B | C | D | F | G,
};

struct Glyph {
    int width = 0;
    std::array<uint8_t, kGlyphRows> rows{}; // bit c = column c lit
};

Glyph digitGlyph(int digit)
{
    const int lit = kDigitSegments[digit];
    Glyph g;
    g.width = 6;
    auto column = [&](int c, int from, int to) {
        for (int r = from; r <= to; ++r)
            g.rows[r] |= uint8_t(1 << c);
    };
    // Horizontal bars fill columns 1 to 4 and leave 0 and 5 to the vertical segments. For 7,
    // segment A takes row 0, so the right side covers rows 1 to 4 and, with no D, 6 to 10.
    for (auto [segment, row] : {std::pair{A, 0}, {G, 5}, {D, 10}})
        if (lit & segment)
            g.rows[row] |= 0b011110;
    // A vertical segment closes its corner itself when the digit has no bar there.
    const int top = (lit & A) ? 1 : 0;
    const int bottom = (lit & D) ? 9 : 10;
    if (lit & F)
        column(0, top, 4);
    if (lit & B)
        column(5, top, 4);
    if (lit & E)
        column(0, 6, bottom);
    if (lit & C)
        column(5, 6, bottom);
    return g;
}

Glyph glyphFor(int index)
{
    if (index >= 0 && index <= 9)
        return digitGlyph(index);
    // An unknown index keeps width 0, so DrawGlyph paints nothing.
    Glyph g;
    if (index == kGlyphColon) {
        g.width = 1;
        g.rows[3] = g.rows[4] = g.rows[7] = g.rows[8] = 1;
    } else if (index == kGlyphSlash) {
        g.width = 7;
        g.rows = {1 << 5, 1 << 5, 1 << 4, 1 << 4, 1 << 3, 1 << 3, 1 << 3, 1 << 2, 1 << 2, 1 << 1, 1 << 1};
    }
    return g;
}

void plot(Bitmap& bitmap, int x, int y, Rgb colour)
{
    // Callers may pass positions outside the bitmap, such as a peak of height 0 at row h, and rely
    // on this test to drop them.
    if (bitmap.contains(x, y))
        bitmap.setPixel(x, y, colour);
}

std::string twoDigits(uint32_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

Rgb meterGradient(uint32_t from, uint32_t to, int span, int distance)
{
    Rgb a = fromColorRef(from), b = fromColorRef(to);
    auto channel = [&](uint8_t start, uint8_t end) {
        // A channel going from 255 to 0 over span 100 has step -2.55; at distance 50 the change is
        // cut to -127, giving 128. A span of 0 gives the start colour.
        float step = span ? float(int(end) - int(start)) / float(span) : 0.0f;
        return uint8_t((start + int(std::trunc(double(distance) * double(step)))) & 0xFF);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

std::string playTimeText(uint32_t seconds)
{
    if (seconds == 0)
        return "00:00";
    uint32_t hours = seconds / 3600;
    // 3725 seconds give "1:02:05" and 125 give "02:05": hours are unpadded and appear only when
    // not 0.
    return (hours ? std::to_string(hours) + ":" : "") + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

TSpectrum::TSpectrum(int width, int height) : workBitmap_(width, height), fullScale_(height) {}

void TSpectrum::SetDrawMode(int style)
{
    style_ = style;
    // With a height of 100, a style above 1 moves bars and peaks down 50 rows, so a bar 70 high
    // shows just its top 20 rows.
    yOffset_ = style > 1 ? workBitmap_.height() / 2 : 0;
}

const Bitmap& TSpectrum::DrawSpectrum(const SpectrumBuffer& spectrum, int playState, uint32_t position,
                                      uint32_t length)
{
    workBitmap_.fill(fromColorRef(backgroundColour_));
    const int h = workBitmap_.height();
    // In other states the kept heights are left alone, so the next playing frame goes on from
    // them.
    if (playState == 2 || playState == 3) {
        for (int s = 0; s < kBands; ++s) {
            size_t index = size_t(5 + s * bandStep_);
            double v = index < spectrum.size() ? std::fabs(double(spectrum[index])) * 500 : 0;
            // NaN and huge values must not reach the integer conversion.
            int l = v >= fullScale_ ? fullScale_ : (v > 0 ? int(v) : 0);
            // A rise is taken at once; a fall goes by a fixed step and may pass the new level: a
            // peak of 30 with level 28 and a fall of 5 drops to 25, then returns to 28 if the
            // level holds.
            peaks_[s] = l < peaks_[s] ? std::max(peaks_[s] - peakFall_, 0) : l;
            bars_[s] = l < bars_[s] ? std::max(bars_[s] - barFall_, 0) : l;
            const int x = xOffset_ + s;
            for (int j = h - bars_[s]; j < h; ++j)
                plot(workBitmap_, x, yOffset_ + j, meterGradient(topColour_, bottomColour_, fullScale_, j));
            if (showPeaks_)
                plot(workBitmap_, x, yOffset_ + h - peaks_[s], fromColorRef(peakColour_));
        }
    }
    DrawTimeText(position, length, kReadoutColour);
    return workBitmap_;
}

void TSpectrum::DrawTimeText(uint32_t position, uint32_t length, uint32_t colour)
{
    if (length == 0)
        return;
    std::string text = playTimeText(position) + "/" + playTimeText(length);
    // Seven pixels are reserved per character, while a colon advances 4 and a slash 12:
    // "01:05/03:20" reserves 77 and uses 76.
    int x = workBitmap_.width() - 7 * int(text.size());
    for (char c : text) {
        if (c == ':') {
            DrawGlyph(kGlyphColon, colour, x + 1, kReadoutTop);
            x += 4;
        } else if (c == '/') {
            DrawGlyph(kGlyphSlash, colour, x + 3, kReadoutTop);
            x += 12;
        } else {
            DrawGlyph(c - '0', colour, x, kReadoutTop);
            x += 7;
        }
    }
}

void TSpectrum::DrawGlyph(int glyph, uint32_t colour, int x, int y)
{
    Glyph g = glyphFor(glyph);
    Rgb rgb = fromColorRef(colour);
    for (int r = 0; r < kGlyphRows; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.rows[r] & (1 << c))
                plot(workBitmap_, x + c, y + r, rgb);
}
