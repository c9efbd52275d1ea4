#pragma once
// A plain 24-bit image, rows top to bottom, three bytes per pixel in R, G, B order. Qt only displays it.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Rgb fill = {}) { resize(width, height, fill); }

    // Negative sides count as 0. The content becomes fill.
    void resize(int width, int height, Rgb fill = {});
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    uint8_t* scanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * 3; }
    const uint8_t* scanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * 3; }
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void fill(Rgb colour);
    // Pixels right of the first width columns or below the first height rows become black; returns whether
    // there were any.
    bool clearBeyond(int width, int height);

    const std::vector<uint8_t>& bytes() const { return pixels_; }
    bool operator==(const Bitmap&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};
