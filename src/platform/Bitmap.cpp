/*
 * Stores pixels as one tightly packed byte array, three bytes each, that resize allocates and the
 * other methods index through scanLine.
 */
#include "platform/Bitmap.h"

#include <algorithm>

void Bitmap::resize(int width, int height, Rgb fillColour)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
    fill(fillColour);
}

Rgb Bitmap::pixel(int x, int y) const
{
    // scanLine does no range check, so this test keeps the pointer inside the array; outside the
    // image the result is black.
    if (!contains(x, y))
        return {};
    const uint8_t* p = scanLine(y) + x * 3;
    return {p[0], p[1], p[2]};
}

void Bitmap::setPixel(int x, int y, Rgb colour)
{
    if (!contains(x, y))
        return;
    uint8_t* p = scanLine(y) + x * 3;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

bool Bitmap::clearBeyond(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width >= width_ && height >= height_)
        return false;
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = scanLine(y);
        // Rows from height down are cleared whole. With width 2 on a 5-pixel row above that, bytes
        // 6 to 14 become zero.
        const int from = y < height ? std::min(width, width_) : 0;
        std::fill(row + static_cast<size_t>(from) * 3, row + static_cast<size_t>(width_) * 3, uint8_t{0});
    }
    return true;
}

void Bitmap::fill(Rgb colour)
{
    for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
        pixels_[i] = colour.r;
        pixels_[i + 1] = colour.g;
        pixels_[i + 2] = colour.b;
    }
}
