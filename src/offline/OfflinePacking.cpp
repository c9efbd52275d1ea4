#include "offline/OfflinePacking.h"

int offlinePlaneCount(const std::string& colourMode)
{
    if (colourMode == "同步+全彩" || colourMode == "同步+全彩(桌面)")
        return 3;
    if (colourMode == "同步+双色" || colourMode == "同步+双色(桌面)")
        return 2;
    return 1;
}

size_t offlinePackedBytes(const Bitmap& frame, const std::string& colourMode)
{
    return static_cast<size_t>(frame.height()) * static_cast<size_t>(frame.width() / 8) *
           static_cast<size_t>(offlinePlaneCount(colourMode));
}

size_t packOfflinePlanes(const Bitmap& frame, const std::string& colourMode, std::vector<uint8_t>& area)
{
    const size_t n = offlinePackedBytes(frame, colourMode);
    if (area.size() < n)
        area.resize(n, 0);
    const int rowBytes = frame.width() / 8;
    const int planes = offlinePlaneCount(colourMode);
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
