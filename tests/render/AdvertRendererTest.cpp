// Adverts in the dialog's own font: scroll growth to a multiple of 8, placement by cell or em height,
// glyph columns, and frames left in the LED bitmaps without a hand-over.
#include "FakeTextEngine.h"
#include "RenderTestSupport.h"
#include "render/CaptionRenderer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// At 12 points the fake's advert font has em height 16 and cell 20: narrow letters advance 10, wide 20.
class AdvertRendererTest : public ::testing::Test {
protected:
    FakeTextEngine engine;
    RenderRig rig{engine};
    void SetUp() override { rig.advert.face = "宋体"; }
};

TEST(AdvertSizes, SizeTextAndPixels)
{
    const std::vector<std::pair<std::string, int>> cases{{"14", 14}, {"abc", 12}, {"", 12}, {"0", 12}, {"-3", 12}, {"9x", 12}};
    for (const auto& [text, points] : cases)
        EXPECT_EQ(advertPointSize(text), points) << text;
    EXPECT_EQ(pointsToPixels(12), 16);
    EXPECT_EQ(pointsToPixels(8), 11);
}

TEST_F(AdvertRendererTest, ScrollGrowsTheFrameToAMultipleOfEightAndLeavesItInTheLedBitmap)
{
    struct Case {
        const char* name;
        int letters;
        bool bold; // bold letters advance 11
        int effect;
        int frameWidth;
    };
    const std::vector<Case> cases{
        {"tw 300 scrolls in 304", 30, false, 1, 304},
        {"tw 250 rounds to 256", 25, false, 1, 256},
        {"tw 253 rounds to 256", 23, true, 1, 256},
        {"a move never grows", 30, false, 2, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(H, 256, 32);
        r.effects.Align = 1;
        r.advert.bold = c.bold;
        r.advert.effect = c.effect;
        EXPECT_EQ(r.ad(H, repeat("a", c.letters)), CaptionOutcome::NotHandedOver);
        EXPECT_EQ(r.frame(H).width(), c.frameWidth);
        EXPECT_EQ(r.frame(H).height(), 32);
        EXPECT_EQ(r.ledBitmap(H), r.frame(H));
        EXPECT_FALSE(r.led.screen(H).FramePending);
        EXPECT_TRUE(litBox(r.surfaces.PreviewImage[0]).empty());
        EXPECT_EQ(r.events, (std::vector<std::string>{"stop_h", "advert_h"}));
        EXPECT_EQ(litBox(r.frame(H)).left, 3);
    }
    // Centred within the grown width.
    rig.use(H, 256, 32);
    rig.effects.Align = 2;
    rig.ad(H, repeat("a", 30));
    EXPECT_EQ(litBox(rig.frame(H)).left, 2);
}

TEST_F(AdvertRendererTest, RowsSitByTheCellOnTheHorizontalScreenAndByTheEmElsewhere)
{
    struct Case {
        const char* name;
        ScreenId id;
        bool oneRow;
        std::string line1, line2;
        int top, bottom; // lit rows; -1 for an all-black frame
    };
    // 8 points: em 11, cell 13; two rows on 32 give half = 15.
    const std::vector<Case> cases{
        {"one row, cell centred", H, true, "杜", "", 9, 21},
        {"one row, em centred", X, true, "杜", "", 10, 22},
        {"one row ignores line 2", H, true, "", "杜", -1, -1},
        {"two rows", H, false, "杜", "杜", 1, 30},
        {"blank line 1 keeps line 2 below", H, false, "  ", "杜", 18, 30},
        {"two rows by the em", X, false, "", "杜", 19, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(c.id, 256, 32);
        r.advert.sizeText = "8";
        r.advert.effect = 0;
        r.advert.oneRow = c.oneRow;
        r.ad(c.id, c.line1, c.line2);
        const LitBox box = litBox(r.frame(c.id));
        EXPECT_EQ(box.empty() ? -1 : box.top, c.top);
        EXPECT_EQ(box.bottom, c.bottom);
        EXPECT_EQ(r.ledBitmap(c.id), r.frame(c.id)) << "a static frame reaches the LED bitmap";
    }
}

TEST_F(AdvertRendererTest, VerticalTextStandsDoubleByteCharactersUpAndLaysLettersDown)
{
    rig.use(H, 256, 32, 2);
    rig.advert.effect = 0;
    rig.ad(H, "AB中");
    const Bitmap& f = rig.frame(H);
    ASSERT_EQ(f.width(), 256);
    // Measured as a column at the em (8 + 8 + 16) the column starts at (256 - 32) / 2 = 112; the pieces
    // advance by their drawn sizes, 10, 10 and 20.
    auto box = [&](int x0, int x1) { return litBox(f, x0, 0, x1, 32); };
    const LitBox a = box(0, 122), b = box(122, 132), zhong = box(132, 256);
    EXPECT_EQ(std::tie(a.left, a.right, a.top, a.bottom), std::make_tuple(112, 120, 5, 24));
    EXPECT_EQ(std::tie(b.left, b.right), std::make_tuple(122, 130));
    EXPECT_EQ(std::tie(zhong.left, zhong.right, zhong.top, zhong.bottom), std::make_tuple(132, 151, 7, 25));
}

TEST_F(AdvertRendererTest, VerticalScreenFrameIsPortraitAndItsLedBitmapLandscape)
{
    for (int flash : {1, 2}) {
        SCOPED_TRACE(flash);
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(S, 32, 256, flash);
        r.effects.Align = 1;
        r.advert.effect = 0;
        r.ad(S, "广告");
        ASSERT_EQ(r.frame(S).width(), 32);
        ASSERT_EQ(r.frame(S).height(), 256);
        Bitmap turned;
        turnClockwise(r.ledBitmap(S), turned);
        EXPECT_EQ(turned, r.frame(S));
        // Horizontal text reads along the LED bitmap from its left margin; a column down the frame does too.
        EXPECT_EQ(litBox(r.ledBitmap(S)).left, 3);
    }
}

TEST_F(AdvertRendererTest, StyleActsOnEveryScreenAndUnusedScreensAreLeftAlone)
{
    rig.recordWindows = true;
    rig.use(H, 256, 32, 1);
    rig.use(S, 32, 256, 2);
    rig.advert.bold = true;
    rig.advert.effect = 0;
    rig.ledBitmap(X) = Bitmap(8, 8, Rgb{9, 9, 9});
    for (ScreenId id : kAllScreens)
        rig.ad(id, "粗体");
    for (const LogFont& lf : engine.created)
        if (lf.lfHeight < 0) {
            EXPECT_EQ(lf.lfWeight, kFwBold);
            EXPECT_EQ(lf.lfItalic, 0);
        }
    EXPECT_EQ(rig.ledBitmap(X), Bitmap(8, 8, Rgb{9, 9, 9}));
    EXPECT_TRUE(rig.frame(X).empty());
    EXPECT_EQ(rig.events, (std::vector<std::string>{"stop_h", "window_h", "stop_s", "window_s"}));
    EXPECT_FALSE(rig.led.screen(H).FramePending);
    EXPECT_FALSE(rig.led.screen(S).FramePending);
}

} // namespace
