/*
 * Golden-picture tests for the two playback displays: the frequency bars with their time readout
 * (TSpectrum) and the two-channel level meter (TVolume). The drawing tests draw into a small
 * bitmap and read it back through shape, barRows and peakRow, so expected values are pixel rows
 * counted from the top. Both displays carry bar and peak heights from one draw to the next, so the
 * order of draws inside a test is part of what it checks. The play state passed in decides whether
 * a draw shows and moves those heights.
 */
#include "captions/FrequencyBars.h"
#include "captions/Volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const Rgb kBlack{};
const Rgb kYellow{255, 255, 0};

// '#' for any lit pixel, '.' for the background, over a window of the bitmap.
std::vector<std::string> shape(const Bitmap& bitmap, int x0, int y0, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + height; ++y) {
        std::string row;
        for (int x = x0; x < x0 + width; ++x)
            row += bitmap.pixel(x, y) == kBlack ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

// Rows of column x lit in a colour other than the peak colour, and the row of the peak colour (-1: none).
int barRows(const Bitmap& b, int x)
{
    // A bar whose peak sits on its top row counts one less than its height, because the mark
    // replaces that pixel: a full bar on 70 rows gives 69.
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        n += b.pixel(x, y) != kBlack && b.pixel(x, y) != kYellow;
    return n;
}
int peakRow(const Bitmap& b, int x)
{
    // Scans from the top, so row 0 means full scale; on a 70-row bitmap a peak's height is 70
    // minus the result.
    for (int y = 0; y < b.height(); ++y)
        if (b.pixel(x, y) == kYellow)
            return y;
    return -1;
}

SpectrumBuffer bandValue(float v)
{
    // The braces zero the other bins, so a bar can appear in column 0 alone.
    SpectrumBuffer s{};
    s[5] = v; // band 0
    return s;
}

} // namespace

TEST(SpectrumReadout, GlyphsAreTheSevenSegmentDigitsColonAndSlash)
{
    TSpectrum spectrum(96, 11);
    // Glyphs 0 to 9 are the digits, 10 the colon and 11 the slash; 12 cells of 8 columns fill the
    // 96-column bitmap.
    for (int glyph = 0; glyph < 12; ++glyph)
        spectrum.DrawGlyph(glyph, 0x00FFFF, glyph * 8, 0);
    const std::vector<std::string> golden = {
        ".####........#...####....####...#....#...####....####....####....####....####................#..",
        "#....#.......#.......#.......#..#....#..#.......#............#..#....#..#....#...............#..",
        "#....#.......#.......#.......#..#....#..#.......#............#..#....#..#....#..............#...",
        "#....#.......#.......#.......#..#....#..#.......#............#..#....#..#....#..#...........#...",
        "#....#.......#.......#.......#..#....#..#.......#............#..#....#..#....#..#..........#....",
        ".................####....####....####....####....####............####....####..............#....",
        "#....#.......#..#............#.......#.......#..#....#.......#..#....#.......#.............#....",
        "#....#.......#..#............#.......#.......#..#....#.......#..#....#.......#..#.........#.....",
        "#....#.......#..#............#.......#.......#..#....#.......#..#....#.......#..#.........#.....",
        "#....#.......#..#............#.......#.......#..#....#.......#..#....#.......#...........#......",
        ".####........#...####....####........#...####....####........#...####....####............#......",
    };
    EXPECT_EQ(shape(spectrum.bitmap(), 0, 0, 96, 11), golden);
    // The colour argument has red in its low byte, so 0x00FFFF gives full red and green and no
    // blue.
    EXPECT_EQ(spectrum.bitmap().pixel(1, 0), kYellow);
}

TEST(SpectrumReadout, TimesReadAsMinutesAndSecondsWithHoursWhenThereAreAny)
{
    // 3599 is the last value without an hours field, and 3725 is 1 x 3600 + 2 x 60 + 5. Hours are
    // not padded; minutes after them are.
    struct Case {
        uint32_t seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {7, "00:07"}, {83, "01:23"}, {205, "03:25"}, {3599, "59:59"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(playTimeText(c.seconds), c.text) << c.seconds;
}

TEST(SpectrumReadout, StandsAtTheRightEdgeAndOnlyWithALength)
{
    TSpectrum spectrum(162, 70);
    SpectrumBuffer loud;
    loud.fill(1.0f);
    spectrum.DrawSpectrum(loud, 1, 83, 205); // loaded, not playing: no bars
    const std::vector<std::string> golden = {
        ".####.......#......####...####..........#....####...####.......####...####...",
        "#....#......#..........#......#.........#...#....#......#..........#.#.......",
        "#....#......#..........#......#........#....#....#......#..........#.#.......",
        "#....#......#..#.......#......#........#....#....#......#..#.......#.#.......",
        "#....#......#..#.......#......#.......#.....#....#......#..#.......#.#.......",
        "...................####...####........#.............####.......####...####...",
        "#....#......#.....#...........#.......#.....#....#......#.....#...........#..",
        "#....#......#..#..#...........#......#......#....#......#..#..#...........#..",
        "#....#......#..#..#...........#......#......#....#......#..#..#...........#..",
        "#....#......#.....#...........#.....#.......#....#......#.....#...........#..",
        ".####.......#......####...####......#........####...####.......####...####...",
    };
    // 83 s and 205 s read 01:23/03:25. The window starts at x 85 and is 77 wide, so it ends at
    // 162, the bitmap's right edge.
    EXPECT_EQ(shape(spectrum.bitmap(), 85, 3, 77, 11), golden);
    // Copying just the window into a blank bitmap and comparing whole pictures catches a stray
    // pixel anywhere, such as a bar drawn while stopped.
    Bitmap readoutOnly(162, 70);
    for (int y = 3; y < 14; ++y)
        for (int x = 85; x < 162; ++x)
            readoutOnly.setPixel(x, y, spectrum.bitmap().pixel(x, y));
    EXPECT_EQ(spectrum.bitmap(), readoutOnly); // nothing outside the readout

    // A length of 0 drops the readout. The blank picture also shows that the former readout was
    // erased.
    spectrum.DrawSpectrum(loud, 1, 0, 0);
    EXPECT_EQ(spectrum.bitmap(), Bitmap(162, 70));
}

TEST(SpectrumBars, RiseAtOnceAndFallByThreeWithPeaksFallingByOne)
{
    TSpectrum spectrum(162, 70);
    // b refers to the display's own bitmap, so it shows the later draws too without being fetched
    // again.
    const Bitmap& b = spectrum.DrawSpectrum(bandValue(0.2f), 2, 0, 0);
    // 0.2 x 500 clipped to the full scale: rows 0 to 69, the peak's mark over the top row.
    EXPECT_EQ(barRows(b, 0), 69);
    EXPECT_EQ(peakRow(b, 0), 0);
    // Green grows with the row over 70: 1 x 255 / 70 is cut to 3, and 35 x 255 / 70 to 127.
    EXPECT_EQ(b.pixel(0, 1), (Rgb{255, 3, 0}));
    EXPECT_EQ(b.pixel(0, 35), (Rgb{255, 127, 0}));
    EXPECT_EQ(barRows(b, 1), 0);

    spectrum.DrawSpectrum(bandValue(0), 2, 0, 0);
    // The bar is at 70 - 3 = 67 and the peak at 70 - 1 = 69, which is row 1. The mark now stands
    // clear of the bar, so barRows gives the whole height.
    EXPECT_EQ(barRows(b, 0), 67);
    EXPECT_EQ(peakRow(b, 0), 1);

    // Stopped: nothing drawn and nothing moves; paused: drawn and falling.
    spectrum.DrawSpectrum(bandValue(0), 1, 0, 0);
    EXPECT_EQ(barRows(b, 0), 0);
    spectrum.DrawSpectrum(bandValue(0), 3, 0, 0);
    // One fall below 67, not two: the stopped draw in between left the heights alone.
    EXPECT_EQ(barRows(b, 0), 64);
    EXPECT_EQ(peakRow(b, 0), 2);

    spectrum.DrawSpectrum(bandValue(0.05f), 2, 0, 0); // 25 is below the falling bar
    // The larger of the new value and the fallen bar wins: 25 against 64 - 3 = 61.
    EXPECT_EQ(barRows(b, 0), 61);
    EXPECT_EQ(peakRow(b, 0), 3);
}

TEST(SpectrumBars, NegativeNanAndHugeMagnitudesStayInRange)
{
    TSpectrum spectrum(162, 70);
    SpectrumBuffer s{};
    s[5] = -0.015625f;                               // band 0: |v| x 500 = 7.8
    s[6] = std::nanf("");                            // band 1
    s[7] = std::numeric_limits<float>::infinity();   // band 2
    const Bitmap& b = spectrum.DrawSpectrum(s, 2, 0, 0);
    // 7.8 is cut to 7 rows, 63 to 69; the peak takes row 63 and leaves 6 for the bar.
    EXPECT_EQ(barRows(b, 0), 6);
    EXPECT_EQ(peakRow(b, 0), 63);
    // NaN has to end up as an empty bar and infinity as a full one.
    EXPECT_EQ(barRows(b, 1), 0);
    EXPECT_EQ(barRows(b, 2), 69);
    EXPECT_EQ(peakRow(b, 2), 0);
}

TEST(LevelMeter, GoldenPictureOfTwoChannels)
{
    TVolume volume(22, 12);
    // Levels are percentages of the height: 100 gives 12 rows and 50 gives 6.
    const Bitmap& b = volume.DrawLevels(100, 50, 2);
    const std::vector<std::string> golden = {
        "..#######.............", // left peak at full scale
        "..#######.............",
        "..#######.............",
        "..#######.............",
        "..#######.............",
        "..#######.............",
        "..#######...#######...", // right peak at 6
        "..#######...#######...",
        "..#######...#######...",
        "..#######...#######...",
        "..#######...#######...",
        "..#######...#######...",
    };
    EXPECT_EQ(shape(b, 0, 0, 22, 12), golden);
    EXPECT_EQ(b.pixel(2, 0), kYellow);
    EXPECT_EQ(b.pixel(12, 6), kYellow);
    // Step s lies on row 12 - s. Red is s x 255 / 12 cut to a whole number and green is 255 less
    // that: step 1 gives 21 and 234, step 11 gives 233 and 22.
    EXPECT_EQ(b.pixel(2, 11), (Rgb{21, 234, 0})); // step 1 of green to red over 12
    EXPECT_EQ(b.pixel(8, 1), (Rgb{233, 22, 0}));  // step 11
}

TEST(LevelMeter, BarsFallByFifteenAndPeaksByTwoWhilePaused)
{
    TVolume volume(22, 70);
    const Bitmap& b = volume.DrawLevels(100, 50, 2);
    EXPECT_EQ(barRows(b, 2), 69); // a level of 100 fills the full scale
    EXPECT_EQ(barRows(b, 12), 34); // target 35, less step 0 below the bitmap
    EXPECT_EQ(peakRow(b, 12), 35);

    std::vector<int> bars, peaks;
    for (int tick = 0; tick < 6; ++tick) {
        // If the full levels passed here were used while paused, the bars would stay at the top.
        volume.DrawLevels(100, 100, 3); // paused: the levels count as 0
        bars.push_back(barRows(b, 2));
        peaks.push_back(70 - peakRow(b, 2));
    }
    // A bar of height h above 0 lights h - 1 rows, since step 0 falls below the bitmap: 55 gives
    // 54 and 10 gives 9.
    EXPECT_EQ(bars, (std::vector<int>{54, 39, 24, 9, 0, 0})); // heights 55, 40, 25, 10, 0
    EXPECT_EQ(peaks, (std::vector<int>{68, 66, 64, 62, 60, 58}));

    volume.DrawLevels(100, 100, 1);
    EXPECT_EQ(b, Bitmap(22, 70));
    volume.DrawLevels(0, 0, 2);
    // 58 - 2 = 56: one fall for this draw and none for the stopped one.
    EXPECT_EQ(70 - peakRow(b, 2), 56); // the heights waited while stopped
}
