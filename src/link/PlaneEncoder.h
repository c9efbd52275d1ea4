#pragma once
// The cards take bit planes laid out the way their panels are scanned, not pictures: each bit of a plane
// byte drives one pixel of one group of panel rows.

#include "platform/Bitmap.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kPlaneBytes = 16000;
inline constexpr int kPlaneAreaBytes = 2 * kPlaneBytes;
// The cards keep the green data 12800 bytes after the red (page 50): a dual or full colour plane longer
// than this overwrites itself in the card's frame memory.
inline constexpr int kDualPlaneBytes = 12800;

// Red plane followed directly by the green one. Never cleared: a frame sets or clears only its own bits.
struct PlaneArea {
    std::array<uint8_t, kPlaneAreaBytes> bytes{};
    uint8_t* red() { return bytes.data(); }
    uint8_t* green() { return bytes.data() + kPlaneBytes; }
};

enum class ColourMode { Single, Dual, Full };

// "同步+单色(桌面)", "同步+双色(桌面)", anything else full colour.
ColourMode colourModeFromText(const std::string& text);

// Bytes of each plane a frame of this width uses.
inline int planeBytesFor(int width, int rowsPerLine) { return width * rowsPerLine; }

// Plane bytes one frame may send: single colour has no green data and may use the whole area.
inline int planeByteLimit(ColourMode mode) { return mode == ColourMode::Single ? kPlaneAreaBytes : kDualPlaneBytes; }
// The longest frame side (a multiple of 8, as the size words count it) whose planes stay within that limit
// with this many plane bytes per pixel of the long side.
inline int longSideLimit(ColourMode mode, int factor) { return factor > 0 ? planeByteLimit(mode) / factor / 8 * 8 : 0; }

// Whether a frame of these bytes per plane fits the area in this mode (single colour may run into the
// green plane's space, which it does not use).
bool frameFitsPlaneArea(int bytesPerPlane, ColourMode mode);

// Encodes frame into area. A pixel channel is lit at 128 or more. Rows whose bit position would be 8 or
// more write nothing; a frame that does not fit the area writes nothing at all.
void encodeSyncPlanes(const Bitmap& frame, int rowsPerLine, ColourMode mode, PlaneArea& area);
