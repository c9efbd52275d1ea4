// What a card's frame memory takes of a frame.

#include "cards/CardMemory.h"

#include <gtest/gtest.h>

TEST(CardMemory, TheLongSideIsWhatThePlanesHoldCutToWholeEighths)
{
    // The size words count the long side in eighths: a side the planes hold but that is no multiple of
    // 8 would be described wrongly to the card.
    const struct {
        ColourKind mode;
        int factor; // plane bytes per pixel of the long side: the rows per line
        int longSide;
    } cases[] = {
        {ColourKind::Single, 16, 2000}, {ColourKind::Dual, 16, 800},  {ColourKind::Dual, 8, 1600},
        {ColourKind::Full, 16, 800},    {ColourKind::Dual, 12, 1064}, {ColourKind::Single, 24, 1328},
        {ColourKind::Dual, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(longSideLimit(c.mode, c.factor), c.longSide) << static_cast<int>(c.mode) << " x " << c.factor;
}
