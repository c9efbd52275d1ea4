#include "offline/OfflinePacking.h"

ColourKind offlineColourOfText(const std::string& colourMode)
{
    if (colourMode == "同步+全彩" || colourMode == "同步+全彩(桌面)")
        return ColourKind::Full;
    if (colourMode == "同步+双色" || colourMode == "同步+双色(桌面)")
        return ColourKind::Dual;
    return ColourKind::Single;
}

int offlinePlaneCount(ColourKind colour)
{
    switch (colour) {
    case ColourKind::Full: return 3;
    case ColourKind::Dual: return 2;
    case ColourKind::Single: break;
    }
    return 1;
}

size_t offlinePackedBytes(const Bitmap& frame, ColourKind colour)
{
    return static_cast<size_t>(frame.height()) * static_cast<size_t>(frame.width() / 8) *
           static_cast<size_t>(offlinePlaneCount(colour));
}

size_t packOfflinePlanes(const Bitmap& frame, ColourKind colour, std::vector<uint8_t>& area)
{
    const size_t n = offlinePackedBytes(frame, colour);
    if (area.size() < n)
        area.resize(n, 0);
    const int rowBytes = frame.width() / 8;
    const int planes = offlinePlaneCount(colour);
    uint8_t* out = area.data();
    for (int plane = 0; plane < planes; ++plane) { // channel 0 red, 1 green, 2 blue
        for (int y = 0; y < frame.height(); ++y) {
            const uint8_t* row = frame.scanLine(y);
            for (int b = 0; b < rowBytes; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (row[(b * 8 + bit) * 3 + plane] >= 128)
                        byte |= static_cast<uint8_t>(1u << bit);
                *out++ = byte;
            }
        }
    }
    return n;
}
