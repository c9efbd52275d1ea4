#pragma once
// What a found card's parameter block shows on its screen's page of the parameter dialog, and the ranges
// of that page's controls, which every value from the network is kept to.

#include "cards/CardMemory.h"
#include "cards/CardRecord.h"
#include "screens/Screens.h"

#include <string>

// The six controls of one screen's page: list indices and spinner positions.
struct PageValues {
    int width = 0;
    int height = 0;
    int colour = 0; // 0 "单色", 1 "双色", 2 "三色"
    int scan = 0;   // 0 to 9
    int oe = 0;     // 0 "高有效", 1 "低有效"
    int data = 0;   // 0 "负极性", 1 "正极性"
    bool operator==(const PageValues&) const = default;
};

struct SpinRange {
    int min, max;
    int clamp(int v) const { return v < min ? min : (v > max ? max : v); }
};

struct PageRanges {
    SpinRange width, height;
};
inline constexpr int kPageSpinStep = 16;
inline constexpr PageRanges kPageRanges[3] = {
    {{64, 2048}, {16, 128}}, // horizontal
    {{16, 128}, {64, 784}},  // vertical: the height is the card's long side
    {{64, 784}, {16, 128}},  // small
};
inline const PageRanges& pageRanges(ScreenId id) { return kPageRanges[screenIndex(id)]; }

// Scan list item for a card's scan code, or -1 when the list keeps its selection.
int scanItemOfCode(uint8_t code);
// Colour list item for a card's mode byte.
int colourItemOfMode(uint8_t mode);

// The page after decoding the card's record over the page as it stands (what the card cannot say keeps
// its old value); sizes kept to the page's ranges.
PageValues decodeCardPage(ScreenId id, const CardRecord& record, const PageValues& current);

// What the page's colour and scan let a card show: the cards keep each colour's data in a fixed share of
// their frame memory (the long side: the width, the vertical screen's height), and a plane byte's bits
// reach only so many row groups (the short side).
FrameLimits pageLimits(const PageValues& page);
// The refusal for a page whose long or short side passes those limits, naming the largest; empty when it
// fits.
std::string sizeRefusal(ScreenId id, const PageValues& page);
// "（双色，16扫 直行）": what the limits follow from.
std::string limitReason(ColourKind mode, ScanMode scan);
// For a screen's size (its own width and height) that no dialog checked (read back from a card, stored in
// a file): what the sign will not show, naming the screen and the limit; empty when it fits.
std::string sizeBeyondCards(ScreenId id, int width, int height, const FrameLimits& limits, const std::string& reason);
