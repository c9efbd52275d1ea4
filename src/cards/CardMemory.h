#pragma once
// What a card's frame memory holds: the planes of one frame, red first, how long each may be, and how many
// rows their bits reach.

#include <string>

inline constexpr int kPlaneBytes = 16000;
inline constexpr int kPlaneAreaBytes = 2 * kPlaneBytes;
// The cards keep the green data 12800 bytes after the red (page 50): a dual or full colour plane longer
// than this overwrites itself in the card's frame memory.
inline constexpr int kDualPlaneBytes = 12800;

enum class ColourMode { Single, Dual, Full };

// "同步+单色(桌面)", "同步+双色(桌面)", anything else full colour.
inline ColourMode colourModeFromText(const std::string& text)
{
    if (text == "同步+单色(桌面)")
        return ColourMode::Single;
    if (text == "同步+双色(桌面)")
        return ColourMode::Dual;
    return ColourMode::Full;
}

// Plane bytes one frame may send: single colour has no green data and may use the whole area.
inline int planeByteLimit(ColourMode mode) { return mode == ColourMode::Single ? kPlaneAreaBytes : kDualPlaneBytes; }
// The longest frame side (a multiple of 8, as the size words count it) whose planes stay within that limit
// with this many plane bytes per pixel of the long side.
inline int longSideLimit(ColourMode mode, int factor) { return factor > 0 ? planeByteLimit(mode) / factor / 8 * 8 : 0; }

// A plane byte has a bit for each of eight row groups; full colour takes two bits a group, so four.
inline int rowGroups(ColourMode mode) { return mode == ColourMode::Full ? 4 : 8; }
// The most frame rows (the short side) those bits reach with this many rows per line: rows below them are
// never sent.
inline int shortSideLimit(ColourMode mode, int rowsPerLine) { return rowsPerLine > 0 ? rowGroups(mode) * rowsPerLine : 0; }

// What a card shows of a frame, in the link's landscape terms (the vertical screen's long side is its
// height): the dialog refuses more, and the hand-over, the offline data and the preview cut to it.
struct FrameLimits {
    int longSide;
    int shortSide;
};
inline FrameLimits frameLimits(ColourMode mode, int rowsPerLine)
{
    return {longSideLimit(mode, rowsPerLine), shortSideLimit(mode, rowsPerLine)};
}
