#pragma once
// The cards take bit planes laid out the way their panels are scanned, not pictures: each bit of a plane
// byte drives one pixel of one group of panel rows.

#include "cards/CardMemory.h"
#include "platform/Bitmap.h"

#include <array>
#include <cstdint>

// Red plane followed directly by the green one. Never cleared: a frame sets or clears only its own bits.
struct PlaneArea {
    std::array<uint8_t, kPlaneAreaBytes> bytes{};
    uint8_t* red() { return bytes.data(); }
    uint8_t* green() { return bytes.data() + kPlaneBytes; }
};

// Bytes of each plane a frame of this width uses.
inline int planeBytesFor(int width, int rowsPerLine) { return width * rowsPerLine; }

// Whether a frame of these bytes per plane fits the area in this mode (single colour may run into the
// green plane's space, which it does not use).
bool frameFitsPlaneArea(int bytesPerPlane, ColourKind mode);

// Encodes frame into area. A pixel channel is lit at 128 or more. Rows whose bit position would be 8 or
// more write nothing; a frame that does not fit the area writes nothing at all.
void encodeSyncPlanes(const Bitmap& frame, int rowsPerLine, ColourKind mode, PlaneArea& area);
