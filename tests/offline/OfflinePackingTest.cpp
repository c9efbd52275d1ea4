// Frames packed into the linear one-bit planes of the offline data.

#include "link/LedThread.h"
#include "offline/OfflinePacking.h"
#include "offline/OfflineTransfer.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSingle = "同步+单色(桌面)";
constexpr const char* kDual = "同步+双色(桌面)";

bool bitAt(const std::vector<uint8_t>& area, size_t byte, int bit) { return area[byte] >> bit & 1; }

} // namespace

TEST(OfflinePacking, PlanesAndSizesByColourMode)
{
    struct Row {
        const char* mode;
        int planes;
    } rows[] = {{"同步+单色(桌面)", 1}, {"同步+双色", 2}, {"同步+双色(桌面)", 2}, {"同步+全彩", 3},
                {"同步+全彩(桌面)", 3}, {"", 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(offlinePlaneCount(r.mode), r.planes) << r.mode;
        EXPECT_EQ(offlinePackedBytes(Bitmap(256, 32), r.mode), size_t(32 * 32 * r.planes)) << r.mode;
    }
    EXPECT_EQ(offlinePackedBytes(Bitmap(7, 40), kSingle), 0u); // narrower than one byte
}

TEST(OfflinePacking, PixelsLandOnTheirBitsInEachPlane)
{
    struct Row {
        const char* name;
        const char* mode;
        Rgb colour;
        bool red, green;
    } rows[] = {
        {"yellow, dual", kDual, {255, 255, 0}, true, true},
        {"green, dual", kDual, {0, 255, 0}, false, true},
        {"green, single", kSingle, {0, 255, 0}, false, false},
        {"red 128", kDual, {128, 0, 0}, true, false},
        {"red 127, green 128", kDual, {127, 128, 255}, false, true},
    };
    for (const Row& r : rows) {
        Bitmap frame(256, 32);
        frame.setPixel(9, 1, r.colour);
        std::vector<uint8_t> area;
        const size_t n = packOfflinePlanes(frame, r.mode, area);
        ASSERT_GE(area.size(), n);
        EXPECT_EQ(bitAt(area, 33, 1), r.red) << r.name; // row 1 begins at byte 32; column 9 is bit 1 of byte 1
        size_t lit = 0;
        for (size_t i = 0; i < n; ++i)
            lit += __builtin_popcount(area[i]);
        EXPECT_EQ(lit, size_t(r.red) + size_t(r.green)) << r.name;
        if (n == 2048) {
            EXPECT_EQ(bitAt(area, 1024 + 33, 1), r.green) << r.name;
        }
    }
}

TEST(OfflinePacking, FullColourCarriesBlueAsThirdPlaneAndRowsKeepWholeBytes)
{
    Bitmap frame(12, 2); // 12 pixels: one whole byte per row, the last four pixels are not carried
    frame.setPixel(0, 0, {0, 0, 200});
    frame.setPixel(9, 0, {255, 255, 255});
    frame.setPixel(7, 1, {255, 0, 0});
    std::vector<uint8_t> area;
    ASSERT_EQ(packOfflinePlanes(frame, "同步+全彩", area), 6u);
    EXPECT_EQ((std::vector<uint8_t>(area.begin(), area.begin() + 6)), (std::vector<uint8_t>{0, 0x80, 0, 0, 1, 0}));
}

TEST(OfflinePacking, OneAreaForAllScreensAndLaterBytesKeepTheirContent)
{
    TLedThread led(true, {});
    OfflineTransfer offline(led);
    offline.OfflinePackArea.assign(4096, 0xAA);
    led.screen(ScreenId::Horizontal).ColourMode = colourModeFromText(kSingle);
    led.LedBitmap_h().resize(256, 32, {255, 0, 0});
    EXPECT_EQ(offline.PackOfflineBits_h(), 1024u);
    EXPECT_EQ(offline.OfflinePackArea[1023], 0xFF);
    EXPECT_EQ(offline.OfflinePackArea[1024], 0xAA);

    // The vertical screen's landscape bitmap: 32 x 256 portrait = 256 wide, 32 high.
    led.screen(ScreenId::Vertical).ColourMode = colourModeFromText(kSingle);
    led.LedBitmap_s().resize(256, 32);
    EXPECT_EQ(offline.PackOfflineBits_s(), 1024u);
    EXPECT_EQ(offline.OfflinePackArea[0], 0x00);

    // A frame larger than the area so far grows it.
    led.screen(ScreenId::Small).ColourMode = colourModeFromText(kDual);
    led.LedBitmap_x().resize(800, 128, {0, 255, 0});
    EXPECT_EQ(offline.PackOfflineBits_x(), 25600u);
    EXPECT_EQ(offline.OfflinePackArea[25599], 0xFF);
    EXPECT_EQ(offline.OfflinePackArea[0], 0x00);
}
