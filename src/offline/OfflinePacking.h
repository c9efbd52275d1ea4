#pragma once
// The offline data hold each frame as linear bit planes: one bit per pixel, row after row, the leftmost
// pixel of each group of eight in the lowest bit; red plane first, then green (and blue for full colour).

#include "platform/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

// 1 single colour, 2 "同步+双色"/"同步+双色(桌面)", 3 "同步+全彩"/"同步+全彩(桌面)".
int offlinePlaneCount(const std::string& colourMode);

// H x (W div 8) x planes: a row's pixels beyond the last whole byte are not carried.
size_t offlinePackedBytes(const Bitmap& frame, const std::string& colourMode);

// Packs frame into area from its first byte, growing the area when the frame needs more; bytes after the
// packed planes keep what they held. Returns the packed size. A channel is lit at 128 or more.
size_t packOfflinePlanes(const Bitmap& frame, const std::string& colourMode, std::vector<uint8_t>& area);
