#include "link/PlaneEncoder.h"

bool frameFitsPlaneArea(int bytesPerPlane, ColourKind mode)
{
    return bytesPerPlane >= 0 && bytesPerPlane <= (mode == ColourKind::Single ? kPlaneAreaBytes : kPlaneBytes);
}

namespace {

inline void putBit(uint8_t& byte, int bit, bool lit)
{
    const auto mask = static_cast<uint8_t>(1u << bit);
    byte = lit ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

} // namespace

void encodeSyncPlanes(const Bitmap& frame, int rowsPerLine, ColourKind mode, PlaneArea& area)
{
    const int width = frame.width();
    if (rowsPerLine <= 0 || !frameFitsPlaneArea(planeBytesFor(width, rowsPerLine), mode))
        return;
    const int rows = std::min(frame.height(), shortSideLimit(mode, rowsPerLine));
    uint8_t* red = area.red();
    uint8_t* green = area.green();
    for (int r = 0; r < rows; ++r) {
        const int k = r / rowsPerLine;
        const int first = (r % rowsPerLine) * width;
        const uint8_t* px = frame.scanLine(r);
        switch (mode) {
        case ColourKind::Single:
            for (int c = 0; c < width; ++c, px += 3)
                putBit(red[first + c], k, px[0] >= 128);
            break;
        case ColourKind::Dual:
            for (int c = 0; c < width; ++c, px += 3) {
                putBit(red[first + c], k, px[0] >= 128);
                putBit(green[first + c], k, px[1] >= 128);
            }
            break;
        case ColourKind::Full:
            for (int c = 0; c < width; ++c, px += 3) {
                putBit(red[first + c], 2 * k, px[0] >= 128);
                putBit(red[first + c], 2 * k + 1, px[2] >= 128);
                putBit(green[first + c], 2 * k, px[1] >= 128);
            }
            break;
        }
    }
}
