#include "link/LedThread.h"

#include <gtest/gtest.h>

namespace {

struct Sizes {
    int frameWidth, frameHeight, frameBytes, fullPackets, tailBytes;
    std::array<uint8_t, 4> sizeWords;
};

Sizes sizesOf(TLedThread::Screen& s)
{
    std::lock_guard lock(s.FrameLock);
    return {s.FrameWidth, s.FrameHeight, s.FrameBytes, s.FullPackets, s.TailBytes, s.SizeWords};
}

std::array<uint8_t, 4> words(int width8, int height)
{
    return {static_cast<uint8_t>(width8), static_cast<uint8_t>(width8 >> 8), static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8)};
}

TEST(FrameHandOver, SizesThePendingFrame)
{
    struct Case {
        const char* name;
        ScreenId screen;
        int ledWidth, ledHeight;
        const char* scan;
        const char* fold;
        Sizes expected;
    };
    const std::vector<Case> cases{
        {"256 x 32, 16 scan", ScreenId::Horizontal, 256, 32, "16扫", "直行", {256, 32, 4096, 4, 0, words(32, 32)}},
        {"scrolled 1000 wide, 8 scan", ScreenId::Horizontal, 1000, 32, "8扫", "直行", {1000, 32, 8000, 7, 832, words(125, 32)}},
        {"under one packet", ScreenId::Small, 96, 16, "8扫", "直行", {96, 16, 768, 0, 768, words(12, 16)}},
        {"width not a multiple of 8", ScreenId::Small, 1001, 16, "8扫", "直行", {1001, 16, 8008, 7, 840, words(125, 16)}},
        {"vertical screen 32 x 256 lies on its side", ScreenId::Vertical, 256, 32, "4扫", "8列下折3次",
         {32, 256, 4096, 4, 0, words(4, 256)}},
        {"folded 4 scan", ScreenId::Horizontal, 512, 64, "4扫", "16列上折1次", {512, 64, 4096, 4, 0, words(64, 64)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLedThread led(true, {});
        TLedThread::Screen& s = led.screen(c.screen);
        s.Scan = *scanModeOfTexts(c.scan, c.fold);
        s.ColourMode = ColourKind::Single;
        s.LedBitmap.resize(c.ledWidth, c.ledHeight, {255, 0, 0});
        led.HandOverFrame(c.screen);
        Sizes got = sizesOf(s);
        EXPECT_EQ(got.frameWidth, c.expected.frameWidth);
        EXPECT_EQ(got.frameHeight, c.expected.frameHeight);
        EXPECT_EQ(got.frameBytes, c.expected.frameBytes);
        EXPECT_EQ(got.fullPackets, c.expected.fullPackets);
        EXPECT_EQ(got.tailBytes, c.expected.tailBytes);
        EXPECT_EQ(got.sizeWords, c.expected.sizeWords);
        EXPECT_TRUE(s.FramePending);
        EXPECT_EQ(s.PendingFrame, s.LedBitmap);
    }
}

TEST(FrameHandOver, NewestFrameReplacesAnUnsentOne)
{
    TLedThread led(true, {});
    Bitmap& bitmap = led.LedBitmap_h();
    bitmap.resize(256, 32, {255, 0, 0});
    led.HandOverFrame_h();
    bitmap.resize(128, 16, {0, 255, 0});
    led.HandOverFrame_h();
    bitmap.fill({0, 0, 255}); // drawing on after the hand-over does not reach the pending frame
    auto& s = led.screen(ScreenId::Horizontal);
    EXPECT_TRUE(s.FramePending);
    EXPECT_EQ(s.PendingFrame, Bitmap(128, 16, {0, 255, 0}));
    EXPECT_EQ(sizesOf(s).frameWidth, 128);
}

TEST(FrameHandOver, OfflineBuildModeChangesNoLinkField)
{
    TLedThread led(true, {});
    auto& s = led.screen(ScreenId::Vertical);
    led.LedBitmap_s().resize(256, 32);
    led.OfflineBuildMode = true;
    const Sizes before = sizesOf(s);
    led.HandOverFrame_s();
    const Sizes after = sizesOf(s);
    EXPECT_EQ(after.frameWidth, before.frameWidth);
    EXPECT_EQ(after.frameHeight, before.frameHeight);
    EXPECT_EQ(after.frameBytes, before.frameBytes);
    EXPECT_EQ(after.sizeWords, before.sizeWords);
    EXPECT_FALSE(s.FramePending);
    EXPECT_TRUE(s.PendingFrame.empty());
}

TEST(FrameHandOver, OfflineBuildModeHandsEachFrameToTheOfflineRecordAndNotToTheWorker)
{
    TLedThread led(true, {});
    std::vector<ScreenId> recorded;
    led.OfflineRecord = [&](ScreenId id) { recorded.push_back(id); };
    led.LedBitmap_h().resize(256, 32);
    led.OfflineBuildMode = true;
    led.HandOverFrame_h();
    led.HandOverFrame_x();
    EXPECT_EQ(recorded, (std::vector<ScreenId>{ScreenId::Horizontal, ScreenId::Small}));
    EXPECT_FALSE(led.screen(ScreenId::Horizontal).FramePending);

    led.OfflineBuildMode = false;
    led.HandOverFrame_h();
    EXPECT_EQ(recorded.size(), 2u);
    EXPECT_TRUE(led.screen(ScreenId::Horizontal).FramePending);
}

TEST(FrameHandOver, LongSideIsCutSoEachPlaneFitsWhereTheCardKeepsIt)
{
    // The cards take green data from page 50 (byte 12800): in dual and full colour every red page must lie
    // below it. Single colour has no green data and may fill the whole 32000-byte area.
    struct Case {
        const char* colourMode;
        ScreenId screen;
        const char* scan;
        const char* fold;
        int longSide, keptLongSide, highestRedPage;
    };
    const std::vector<Case> cases{
        {"同步+双色(桌面)", ScreenId::Horizontal, "16扫", "直行", 1024, 800, 49},
        {"同步+双色(桌面)", ScreenId::Horizontal, "16扫", "直行", 800, 800, 49},
        {"同步+双色(桌面)", ScreenId::Horizontal, "16扫", "直行", 256, 256, 15},
        {"同步+双色(桌面)", ScreenId::Horizontal, "8扫", "直行", 2048, 1600, 49},
        {"同步+全彩(桌面)", ScreenId::Horizontal, "4扫", "8列下折3次", 2048, 800, 49},
        {"同步+双色(桌面)", ScreenId::Vertical, "16扫", "直行", 1024, 800, 49},
        {"同步+单色(桌面)", ScreenId::Horizontal, "16扫", "直行", 2048, 2000, 124},
        {"同步+单色(桌面)", ScreenId::Horizontal, "8扫", "直行", 2048, 2048, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colourMode) + " " + c.scan + c.fold + " " + std::to_string(c.longSide) +
                     (c.screen == ScreenId::Vertical ? " vertical" : ""));
        TLedThread led(true, {});
        auto& s = led.screen(c.screen);
        s.ColourMode = colourModeFromText(c.colourMode);
        s.Scan = *scanModeOfTexts(c.scan, c.fold);
        s.LedBitmap.resize(c.longSide, 32);
        s.LedBitmap.setPixel(c.keptLongSide - 1, 0, {255, 0, 0});
        led.HandOverFrame(c.screen);
        EXPECT_EQ(s.PendingFrame.width(), c.keptLongSide);
        EXPECT_EQ(s.PendingFrame.pixel(c.keptLongSide - 1, 0), (Rgb{255, 0, 0}));
        const Sizes got = sizesOf(s);
        const int sizeWord0 = got.sizeWords[0] | got.sizeWords[1] << 8;
        const int sizeWord1 = got.sizeWords[2] | got.sizeWords[3] << 8;
        EXPECT_EQ(c.screen == ScreenId::Vertical ? sizeWord1 : sizeWord0 * 8, c.keptLongSide);
        EXPECT_EQ((got.frameBytes - 1) / 256, c.highestRedPage);
        EXPECT_LE(got.frameBytes, framePlaneLimit(c.colourMode));
    }
}

TEST(FrameHandOver, PlaneFactorByScanAndFold)
{
    EXPECT_EQ(framePlaneFactor("16扫", "8列下折1次", 8), 16);
    EXPECT_EQ(framePlaneFactor("8扫", "8列上折1次", 8), 16);
    EXPECT_EQ(framePlaneFactor("4扫", "16列下折1次", 16), 8);
    EXPECT_EQ(framePlaneFactor("2扫", "直行", 4), 4); // outside the table: the rows per line
}

} // namespace
