#pragma once
// The spectrum meter with its play-time readout. It draws a whole picture into its own bitmap on every
// tick; the window only copies that bitmap to the screen.

#include "platform/AudioLib.h"
#include "platform/Bitmap.h"

#include <array>
#include <cstdint>
#include <string>

// The meters' colours are Windows colour values, 0x00BBGGRR.
inline Rgb fromColorRef(uint32_t colour) { return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)}; }

// Colour of a gradient `distance` rows away from `from`, each channel moving by the single-precision
// step (to - from) / span per row, truncated toward zero and kept to a byte.
Rgb meterGradient(uint32_t from, uint32_t to, int span, int distance);

// The readout's glyphs: 0 to 9 the digits, then these.
constexpr int kGlyphColon = 10;
constexpr int kGlyphSlash = 11;

// "00:00" for 0; otherwise [h:]mm:ss, the hours only when there are any.
std::string playTimeText(uint32_t seconds);

class TSpectrum {
public:
    static constexpr int kBands = 128;

    TSpectrum(int width, int height);

    void SetDrawMode(int style);
    // Bars and peaks only while playing (2) or paused (3); the readout whenever the length is known.
    const Bitmap& DrawSpectrum(const SpectrumBuffer& spectrum, int playState, uint32_t position, uint32_t length);
    void DrawTimeText(uint32_t position, uint32_t length, uint32_t colour);
    void DrawGlyph(int glyph, uint32_t colour, int x, int y);

    const Bitmap& bitmap() const { return workBitmap_; }

private:
    Bitmap workBitmap_;
    int xOffset_ = 0;
    int yOffset_ = 0;
    uint32_t backgroundColour_ = 0;
    int fullScale_;
    uint32_t peakColour_ = 0x00FFFF;
    uint32_t bottomColour_ = 0x00FFFF;
    uint32_t topColour_ = 0x0000FF;
    int style_ = 0;
    int bandStep_ = 1;
    int peakFall_ = 1;
    int barFall_ = 3;
    int showPeaks_ = 1;
    std::array<int, kBands> peaks_{};
    std::array<int, kBands> bars_{};
};
