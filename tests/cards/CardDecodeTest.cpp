// A found card's parameter block shown on its screen's page.

#include "cards/CardDecode.h"

#include <gtest/gtest.h>

namespace {

// P[n] is byte 8 + n of the record.
CardRecord recordWith(int longSide, int shortSide, uint8_t scan, uint8_t mode, uint8_t oe, uint8_t data)
{
    CardRecord r{};
    r[8] = static_cast<uint8_t>(longSide), r[9] = static_cast<uint8_t>(longSide >> 8);
    r[10] = static_cast<uint8_t>(shortSide), r[11] = static_cast<uint8_t>(shortSide >> 8);
    r[12] = scan;
    r[14] = mode;
    r[15] = oe;
    r[18] = data;
    return r;
}

const PageValues kBefore{256, 32, 1, 7, 1, 1};

} // namespace

TEST(CardDecode, ScanCodes)
{
    const std::pair<uint8_t, int> rows[] = {
        {0x10, 0}, {0x08, 1}, {0x18, 2}, {0x28, 3}, {0x14, 4}, {0x24, 5}, {0x34, 6}, {0x44, 7}, {0x54, 8}, {0x64, 9},
        // fold variants without an item keep the operator's choice (7 before)
        {0x38, 7}, {0xF8, 7}, {0x04, 7}, {0x74, 7}, {0xF4, 7},
        // neither four nor eight scan lines
        {0x02, 0}, {0x00, 0}, {0xFF, 0}, {0x16, 0},
    };
    for (auto [code, item] : rows) {
        SCOPED_TRACE(code);
        EXPECT_EQ(decodeCardPage(ScreenId::Horizontal, recordWith(32, 32, code, 2, 0, 0), kBefore).scan, item);
    }
}

TEST(CardDecode, ColourAndPolarityBytes)
{
    const std::pair<uint8_t, int> colours[] = {{1, 0}, {3, 0}, {5, 0}, {2, 1}, {4, 1}, {6, 1}, {7, 2}, {8, 2}, {0, 2}};
    for (auto [mode, item] : colours) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(decodeCardPage(ScreenId::Small, recordWith(32, 32, 0x10, mode, 0, 0), kBefore).colour, item);
    }
    // A polarity byte the lists cannot show keeps the old choice (1 before).
    const std::array<std::array<int, 4>, 4> polarity{{{0, 1, 0, 1}, {1, 0, 1, 0}, {2, 0, 1, 0}, {0, 255, 0, 1}}};
    for (auto [oe, data, wantOe, wantData] : polarity) {
        SCOPED_TRACE(std::to_string(oe) + "/" + std::to_string(data));
        PageValues v = decodeCardPage(ScreenId::Horizontal,
                                      recordWith(32, 32, 0x10, 2, static_cast<uint8_t>(oe), static_cast<uint8_t>(data)),
                                      kBefore);
        EXPECT_EQ(v.oe, wantOe);
        EXPECT_EQ(v.data, wantData);
    }
}

TEST(CardDecode, SizesTurnForTheVerticalScreenAndStayInRange)
{
    struct Row {
        ScreenId screen;
        int longSide, shortSide; // P[0..1] in eighths, P[2..3]
        int width, height;
    };
    const Row rows[] = {
        {ScreenId::Horizontal, 32, 32, 256, 32},
        {ScreenId::Vertical, 32, 32, 32, 256},
        {ScreenId::Small, 16, 24, 128, 24},
        // a card cannot make the program take a size outside the page's ranges
        {ScreenId::Horizontal, 0xFFFF, 0xFFFF, 2048, 128},
        {ScreenId::Horizontal, 0, 0, 64, 16},
        {ScreenId::Vertical, 0xFFFF, 0, 16, 784},
        {ScreenId::Small, 1000, 1, 784, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(screenIndex(row.screen)) + ":" + std::to_string(row.longSide));
        PageValues v = decodeCardPage(row.screen, recordWith(row.longSide, row.shortSide, 0x10, 2, 0, 0), kBefore);
        EXPECT_EQ(v.width, row.width);
        EXPECT_EQ(v.height, row.height);
    }
}
