#pragma once
// What a card's frame memory holds: the planes of one frame, red first, how long each may be, and how many
// rows their bits reach.

#include "screens/ScreenModes.h"

#include <string>

inline constexpr int kPlaneBytes = 16000;
inline constexpr int kPlaneAreaBytes = 2 * kPlaneBytes;
// The cards keep the green data 12800 bytes after the red (page 50): a dual or full colour plane longer
// than this overwrites itself in the card's frame memory.
inline constexpr int kDualPlaneBytes = 12800;

// The link's colour mode texts: "同步+单色(桌面)", "同步+双色(桌面)", anything else full colour.
inline ColourKind colourModeFromText(const std::string& text)
{
    if (text == "同步+单色(桌面)")
        return ColourKind::Single;
    if (text == "同步+双色(桌面)")
        return ColourKind::Dual;
    return ColourKind::Full;
}

// Plane bytes one frame may send: single colour has no green data and may use the whole area.
inline int planeByteLimit(ColourKind mode) { return mode == ColourKind::Single ? kPlaneAreaBytes : kDualPlaneBytes; }
// The longest frame side (a multiple of 8, as the size words count it) whose planes stay within that limit
// with this many plane bytes per pixel of the long side.
inline int longSideLimit(ColourKind mode, int factor) { return factor > 0 ? planeByteLimit(mode) / factor / 8 * 8 : 0; }

// A plane byte has a bit for each of eight row groups; full colour takes two bits a group, so four.
inline int rowGroups(ColourKind mode) { return mode == ColourKind::Full ? 4 : 8; }
// The most frame rows (the short side) those bits reach with this many rows per line: rows below them are
// never sent.
inline int shortSideLimit(ColourKind mode, int rowsPerLine) { return rowsPerLine > 0 ? rowGroups(mode) * rowsPerLine : 0; }

// What a card shows of a frame, in the link's landscape terms (the vertical screen's long side is its
// height): the dialog refuses more, and the hand-over, the offline data and the preview cut to it.
struct FrameLimits {
    int longSide;
    int shortSide;
};
inline FrameLimits frameLimits(ColourKind mode, int rowsPerLine)
{
    return {longSideLimit(mode, rowsPerLine), shortSideLimit(mode, rowsPerLine)};
}
