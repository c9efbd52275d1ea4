// Temporary texts: the caption layout with the dialog's colour, unrounded scroll strips, glyph columns,
// and an output stage that leaves moving screens' signs alone.
#include "FakeTextEngine.h"
#include "RenderTestSupport.h"
#include "offline/OfflineTransfer.h"
#include "render/TextMeasure.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

class TempTextTest : public ::testing::Test {
protected:
    FakeTextEngine engine;
    RenderRig rig{engine};
};

TEST_F(TempTextTest, MovingScreenOnlyAnimatesItsPreviewWhileStaticScreensAreHandedOver)
{
    rig.recordWindows = true;
    rig.use(H, 256, 32);
    rig.use(S, 32, 256);
    rig.effect(H).Effect = 1;
    const Bitmap previous(256, 32, Rgb{1, 2, 3});
    rig.ledBitmap(H) = previous;

    EXPECT_EQ(rig.temp(H, "临时通知"), CaptionOutcome::NotHandedOver);
    EXPECT_EQ(rig.ledBitmap(H), previous) << "the horizontal cards keep their picture";
    EXPECT_FALSE(rig.led.screen(H).FramePending);
    EXPECT_TRUE(litBox(rig.surfaces.PreviewImage[0]).empty());
    EXPECT_FALSE(litBox(rig.frame(H)).empty());

    EXPECT_EQ(rig.temp(S, "临时通知"), CaptionOutcome::HandedOver);
    EXPECT_TRUE(rig.led.screen(S).FramePending);
    EXPECT_EQ(rig.ledBitmap(S).width(), 256);
    EXPECT_FALSE(litBox(rig.ledBitmap(S)).empty());
    // Neither screen's floating preview window is touched.
    EXPECT_EQ(rig.events, (std::vector<std::string>{"stop_h", "start_h", "stop_s"}));
}

TEST_F(TempTextTest, ScrolledLinesAreTheirWidthPlusThreeWithoutRoundingOrLimit)
{
    for (int width : {1598, 5000}) {
        SCOPED_TRACE(width);
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(H, 256, 32, 1, 0); // single colour: a caption would be refused above 1600
        r.effect(H).AutoSize = 3;
        r.effect(H).SizeHeight = 32;
        r.effect(H).SizeWidth = 2; // a narrow letter advances 2
        r.effect(H).Effect = 1;
        r.temp(H, repeat("a", width / 2));
        EXPECT_EQ(r.frame(H).width(), width + 3);
        EXPECT_TRUE(r.prompts.records.empty());
    }
}

TEST_F(TempTextTest, DialogColourAndNoEvenSpacingOnEveryScreenAndDirection)
{
    struct Case {
        ScreenId id;
        int width, height, flash;
    };
    const std::vector<Case> cases{{H, 256, 32, 1}, {H, 256, 32, 2}, {S, 32, 256, 1},
                                  {S, 32, 256, 2}, {X, 128, 32, 1}, {X, 128, 32, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screenInfo(c.id).suffix) + " flash " + std::to_string(c.flash));
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(c.id, c.width, c.height, c.flash, 1);
        r.effect(c.id).Color = 1; // red on the screen, green in the dialog
        r.effect(c.id).Zjj = 1;
        r.temp(c.id, "四个字符", "", 1);
        const Bitmap& f = r.frame(c.id);
        std::set<std::pair<int, int>> colours;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (Rgb p = f.pixel(x, y); p != Rgb{})
                    colours.insert({p.r, p.g * 1000 + p.b});
        EXPECT_EQ(colours, (std::set<std::pair<int, int>>{{0, 255000}}));
    }
    // Horizontal text with even spacing asked for lies exactly where a caption without it lies.
    FakeTextEngine fakeCaption;
    RenderRig caption(fakeCaption);
    rig.use(H, 256, 32, 1, 1);
    caption.use(H, 256, 32, 1, 1);
    rig.effect(H).Zjj = 1;
    caption.effect(H).Color = 2;
    rig.temp(H, "四个字符", "", 1);
    caption.show(H, "四个字符");
    EXPECT_EQ(rig.frame(H), caption.frame(H));
}

TEST_F(TempTextTest, VerticalTextKeepsLettersTurnedAndAdvancingByTheirOwnSize)
{
    // Column 32 wide on a 256 x 32 screen; fixed size 20 x 10: 中 is 20 x 20 upright, A and B lie 10 along.
    rig.use(H, 256, 32, 2);
    ScreenEffect& e = rig.effect(H);
    e.AutoSize = 3;
    e.SizeHeight = 20;
    e.SizeWidth = 10;
    rig.temp(H, "AB中");
    const Bitmap& f = rig.frame(H);
    ASSERT_EQ(f.width(), 256);
    // The extent measured as a column is 10 + 10 + 20, centred: the column starts at (256 - 40) / 2.
    auto box = [&](int x0, int x1) { return litBox(f, x0, 0, x1, 32); };
    const LitBox a = box(100, 118), b = box(118, 128), zhong = box(128, 160);
    EXPECT_EQ(std::tie(a.left, a.right, a.top, a.bottom), std::make_tuple(108, 116, 5, 24)) << "A lies on its side";
    EXPECT_EQ(std::tie(b.left, b.right), std::make_tuple(118, 126));
    EXPECT_EQ(std::tie(zhong.left, zhong.right, zhong.top, zhong.bottom), std::make_tuple(128, 147, 7, 25));
    EXPECT_TRUE(box(0, 108).empty());
    EXPECT_TRUE(box(148, 256).empty());
}

TEST_F(TempTextTest, AFittedColumnMeasuresWideCharactersByTheirHeightAndLettersByTheirWidth)
{
    // At the fitted 32, 杜 is 24 wide and 32 tall and steps by 32; A lies on its side and steps by its
    // width, 16. Bottom-aligned, the column ends 3 above the edge only when it was measured as drawn.
    engine.widePercent = 75;
    rig.use(S, 32, 256, 2);
    rig.effects.Align = 3;
    rig.temp(S, "杜杜杜A");
    // 3 * 32 + 16 = 112, from 256 - 3 - 112 = 141; A's box is one row short of its step.
    const LitBox column = litBox(rig.frame(S));
    EXPECT_EQ(column.top, 141);
    EXPECT_EQ(column.bottom, 251);
}

TEST_F(TempTextTest, ColumnFittingStartsAtTheColumnWidth)
{
    FakeTextEngine captionEngine;
    RenderRig caption(captionEngine);
    for (RenderRig* r : {&rig, &caption}) {
        r->use(H, 256, 32, 2);
        r->effect(H).AutoSize = 1;
    }
    rig.temp(H, "杜");
    caption.show(H, "杜");
    // After the font of the fixed sizes, the first measurement tries the first size.
    ASSERT_GE(engine.created.size(), 2u);
    EXPECT_EQ(engine.created[1].lfHeight, 32);
    EXPECT_EQ(captionEngine.created[1].lfHeight, 36);
}

TEST(SignColour, SingleColourSignsShowTemporaryTextsAndAdvertsInRed)
{
    // A single-colour card lights only its red plane: a green or yellow text would leave it black while
    // the preview shows it. The vertical screen's colour kind is its own, not the horizontal screen's.
    const char* const colourNames[] = {"red", "green", "yellow"};
    for (int colourKind : {0, 1})
        for (int colour : {0, 1, 2})
            for (bool advert : {false, true}) {
                SCOPED_TRACE(std::string(colourKind == 0 ? "single " : "dual ") + colourNames[colour] +
                             (advert ? " advert" : " temporary text"));
                FakeTextEngine fake;
                RenderRig rig(fake);
                rig.use(H, 256, 32, 1, 1);
                rig.use(S, 32, 256, 2, colourKind);
                rig.advert.colourIndex = colour;
                rig.advert.effect = 0;
                if (advert)
                    rig.ad(S, "广告");
                else
                    rig.temp(S, "通知", "", colour);
                auto& s = rig.led.screen(S);
                s.ColourMode = colourKind == 0 ? ColourKind::Single : ColourKind::Dual;
                bool red = false, green = false;
                if (advert) {
                    // Offline: the card takes the packed planes, red first.
                    OfflineTransfer offline(rig.led);
                    const size_t n = offline.PackOfflineBits(S);
                    const size_t plane = colourKind == 0 ? n : n / 2;
                    const auto& area = offline.OfflinePackArea;
                    red = std::any_of(area.begin(), area.begin() + plane, [](uint8_t b) { return b != 0; });
                    green = colourKind != 0 &&
                            std::any_of(area.begin() + plane, area.begin() + n, [](uint8_t b) { return b != 0; });
                } else {
                    // Live: the handed-over frame's sync planes.
                    ASSERT_TRUE(s.FramePending);
                    auto area = std::make_unique<PlaneArea>();
                    encodeSyncPlanes(s.PendingFrame, 16, s.ColourMode, *area);
                    const int bytes = planeBytesFor(s.PendingFrame.width(), 16);
                    red = std::any_of(area->red(), area->red() + bytes, [](uint8_t b) { return b != 0; });
                    green = colourKind != 0 &&
                            std::any_of(area->green(), area->green() + bytes, [](uint8_t b) { return b != 0; });
                }
                EXPECT_EQ(red, colourKind == 0 || colour != 1) << "the red plane carries the text";
                EXPECT_EQ(green, colourKind != 0 && colour != 0);
            }
}

} // namespace

