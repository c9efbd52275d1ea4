#pragma once
// The offline data hold each frame as linear bit planes: one bit per pixel, row after row, the leftmost
// pixel of each group of eight in the lowest bit; red plane first, then green (and blue for full colour).

#include "platform/Bitmap.h"
#include "screens/ScreenModes.h"

#include <cstdint>
#include <string>
#include <vector>

// 1 single colour, 2 dual, 3 full colour.
int offlinePlaneCount(ColourKind colour);
// The colour mode texts as the offline data read them: dual and full colour by their names with or
// without "(桌面)", anything else single colour.
ColourKind offlineColourOfText(const std::string& colourMode);
inline int offlinePlaneCount(const std::string& colourMode) { return offlinePlaneCount(offlineColourOfText(colourMode)); }

// H x (W div 8) x planes: a row's pixels beyond the last whole byte are not carried.
size_t offlinePackedBytes(const Bitmap& frame, ColourKind colour);
inline size_t offlinePackedBytes(const Bitmap& frame, const std::string& colourMode)
{
    return offlinePackedBytes(frame, offlineColourOfText(colourMode));
}

// Packs frame into area from its first byte, growing the area when the frame needs more; bytes after the
// packed planes keep what they held. Returns the packed size. A channel is lit at 128 or more.
size_t packOfflinePlanes(const Bitmap& frame, ColourKind colour, std::vector<uint8_t>& area);
inline size_t packOfflinePlanes(const Bitmap& frame, const std::string& colourMode, std::vector<uint8_t>& area)
{
    return packOfflinePlanes(frame, offlineColourOfText(colourMode), area);
}
