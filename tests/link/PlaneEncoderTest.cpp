#include "link/PlaneEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

bool bit(const uint8_t* plane, int byte, int b) { return (plane[byte] >> b) & 1; }

} // namespace

TEST(PlaneEncoder, DualColourPlacesRowGroupsInBitsAndClearsDarkPixels)
{
    auto area = std::make_unique<PlaneArea>();
    Bitmap frame(256, 32);
    frame.setPixel(5, 17, kYellow);
    frame.setPixel(5, 1, {255, 0, 0});
    encodeSyncPlanes(frame, 16, ColourKind::Dual, *area);
    EXPECT_TRUE(bit(area->red(), 261, 1));
    EXPECT_TRUE(bit(area->green(), 261, 1));
    EXPECT_TRUE(bit(area->red(), 261, 0)) << "row 1, column 5";
    EXPECT_FALSE(bit(area->green(), 261, 0));

    frame.setPixel(5, 17, {});
    encodeSyncPlanes(frame, 16, ColourKind::Dual, *area);
    EXPECT_FALSE(bit(area->red(), 261, 1));
    EXPECT_FALSE(bit(area->green(), 261, 1));

    // With 8 rows per line a 64-row screen uses all eight groups: its last row is bit 7.
    Bitmap tall(256, 64);
    tall.setPixel(2, 63, kYellow);
    encodeSyncPlanes(tall, 8, ColourKind::Dual, *area);
    EXPECT_TRUE(bit(area->red(), 7 * 256 + 2, 7));
    EXPECT_TRUE(bit(area->green(), 7 * 256 + 2, 7));
}

TEST(PlaneEncoder, ThresholdIs128InEveryMode)
{
    for (ColourKind mode : {ColourKind::Single, ColourKind::Dual, ColourKind::Full}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto area = std::make_unique<PlaneArea>();
        area->bytes[0] = 0xFF;
        Bitmap frame(64, 16);
        frame.setPixel(0, 0, {127, 127, 127});
        frame.setPixel(1, 0, {128, 128, 128});
        encodeSyncPlanes(frame, 16, mode, *area);
        EXPECT_FALSE(bit(area->red(), 0, 0)) << "127 is dark";
        EXPECT_TRUE(bit(area->red(), 1, 0)) << "128 is lit";
        if (mode != ColourKind::Single) {
            EXPECT_FALSE(bit(area->green(), 0, 0));
            EXPECT_TRUE(bit(area->green(), 1, 0));
        }
        if (mode == ColourKind::Full) {
            EXPECT_FALSE(bit(area->red(), 0, 1));
            EXPECT_TRUE(bit(area->red(), 1, 1));
        }
    }
}

TEST(PlaneEncoder, FullColourPutsBlueInTheOddBitAndThresholdIs128)
{
    auto area = std::make_unique<PlaneArea>();
    area->bytes.fill(0xFF);
    Bitmap frame(64, 16);
    frame.setPixel(0, 0, kBlue);
    frame.setPixel(1, 0, {127, 128, 127});
    encodeSyncPlanes(frame, 16, ColourKind::Full, *area);
    EXPECT_TRUE(bit(area->red(), 0, 1));
    EXPECT_FALSE(bit(area->red(), 0, 0));
    EXPECT_FALSE(bit(area->green(), 0, 0));
    EXPECT_TRUE(bit(area->green(), 0, 1)) << "green's odd bit is never written";
    EXPECT_FALSE(bit(area->red(), 1, 0)) << "127 is dark";
    EXPECT_TRUE(bit(area->green(), 1, 0)) << "128 is lit";
}

TEST(PlaneEncoder, TouchesOnlyTheFramesOwnBits)
{
    struct Case {
        const char* name;
        ColourKind mode;
        int width, height, rowsPerLine;
        int untouchedFrom; // first byte of each used plane the frame must leave alone
        uint8_t sizeWordBitsKept; // bits of red bytes 0-3 that still carry the size words
    } cases[] = {
        {"single colour leaves the green plane", ColourKind::Single, 1000, 32, 16, 16000, 0xFC},
        {"single colour 1600 wide runs into the green space", ColourKind::Single, 1600, 32, 16, 25600, 0xFC},
        {"dual colour", ColourKind::Dual, 256, 32, 16, 4096, 0xFC},
        {"dual colour of the largest plane a card takes", ColourKind::Dual, 800, 32, 16, kDualPlaneBytes, 0xFC},
        {"full colour", ColourKind::Full, 256, 32, 16, 4096, 0xF0},
    };
    for (const auto& c : cases) {
        auto area = std::make_unique<PlaneArea>();
        area->bytes.fill(0xA5);
        Bitmap frame(c.width, c.height, {255, 255, 255});
        encodeSyncPlanes(frame, c.rowsPerLine, c.mode, *area);
        auto untouched = [&](int from, int to) {
            return std::all_of(area->bytes.begin() + from, area->bytes.begin() + to, [](uint8_t b) { return b == 0xA5; });
        };
        EXPECT_NE(area->bytes[c.untouchedFrom - 1], 0xA5) << c.name << ": the frame's last byte";
        if (c.mode == ColourKind::Single) {
            EXPECT_TRUE(untouched(c.untouchedFrom, kPlaneAreaBytes)) << c.name;
        } else {
            if (c.mode == ColourKind::Dual) { // full colour's green bits of a white frame are set in 0xA5 already
                EXPECT_NE(area->bytes[kPlaneBytes + c.untouchedFrom - 1], 0xA5) << c.name << ": the frame's last byte";
            }
            EXPECT_TRUE(untouched(c.untouchedFrom, kPlaneBytes)) << c.name;
            EXPECT_TRUE(untouched(kPlaneBytes + c.untouchedFrom, kPlaneAreaBytes)) << c.name;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(area->bytes[i] & c.sizeWordBitsKept, 0xA5 & c.sizeWordBitsKept) << c.name << " byte " << i;
        if (c.mode == ColourKind::Single && c.width * c.rowsPerLine > 16000) {
            EXPECT_NE(area->bytes[16000], 0xA5) << c.name;
        }
    }
}

TEST(PlaneEncoder, RowsWithoutABitAndOversizedFramesWriteNothing)
{
    auto area = std::make_unique<PlaneArea>();
    Bitmap tall(100, 128);
    for (int y = 64; y < 128; ++y)
        for (int x = 0; x < 100; ++x)
            tall.setPixel(x, y, {255, 0, 0});
    encodeSyncPlanes(tall, 8, ColourKind::Single, *area);
    EXPECT_TRUE(std::all_of(area->bytes.begin(), area->bytes.end(), [](uint8_t b) { return b == 0; }));

    Bitmap wide(2048, 32, {255, 255, 255});
    encodeSyncPlanes(wide, 16, ColourKind::Dual, *area); // 32768 bytes per plane
    encodeSyncPlanes(wide, 16, ColourKind::Single, *area);
    EXPECT_TRUE(std::all_of(area->bytes.begin(), area->bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(PlaneEncoder, ColourModeTexts)
{
    EXPECT_EQ(colourModeFromText("同步+单色(桌面)"), ColourKind::Single);
    EXPECT_EQ(colourModeFromText("同步+双色(桌面)"), ColourKind::Dual);
    EXPECT_EQ(colourModeFromText("同步+全彩(桌面)"), ColourKind::Full);
}
