// Layout of horizontal captions and the output stage, on the fake text engine where exact widths decide.
#include "FakeTextEngine.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Collects the lfHeight of the recorded fonts in the order they were created, so a test can
// compare the exact sequence of sizes tried.
std::vector<int> heights(const std::vector<LogFont>& fonts, size_t from = 0)
{
    std::vector<int> out;
    for (size_t i = from; i < fonts.size(); ++i)
        out.push_back(fonts[i].lfHeight);
    return out;
}

// Both ends are included: countDown(32, 28) gives 32, 31, 30, 29, 28. That is the order in which
// the fitting tries its sizes, one pixel smaller per step.
std::vector<int> countDown(int from, int to)
{
    std::vector<int> out;
    for (int v = from; v >= to; --v)
        out.push_back(v);
    return out;
}

class CaptionRendererTest : public ::testing::Test {
protected:
    // The engine is declared before the rig because members are built in this order and destroyed
    // in reverse, so it exists for as long as the rig built on it.
    FakeTextEngine engine;
    RenderRig rig{engine};
};

// A screen of kind 0 is turned away before any side effect: no font is created, no frame is sized,
// nothing is stopped and nothing is left pending for the LED link.
TEST_F(CaptionRendererTest, UnusedScreenTouchesNothing)
{
    rig.use(H, 256, 32);
    rig.screens.ScreenKind[0] = 0;
    EXPECT_EQ(rig.show(H, "杜", "杜"), CaptionOutcome::ScreenNotUsed);
    EXPECT_TRUE(rig.frame(H).empty());
    EXPECT_TRUE(rig.ledBitmap(H).empty());
    EXPECT_TRUE(rig.events.empty()); // running animations keep running
    EXPECT_TRUE(engine.created.empty());
    EXPECT_FALSE(rig.led.screen(H).FramePending);
}

// An empty caption is still an output. It stops the running animation, gives the frame its full
// screen size and marks a black frame as pending, which is how a caption is cleared from the sign.
TEST_F(CaptionRendererTest, TwoEmptyLinesHandOverABlackFrameOfTheScreen)
{
    rig.use(H, 256, 32);
    EXPECT_EQ(rig.show(H, "", ""), CaptionOutcome::HandedOver);
    EXPECT_EQ(rig.frame(H).width(), 256);
    EXPECT_EQ(rig.frame(H).height(), 32);
    EXPECT_TRUE(litBox(rig.frame(H)).empty());
    EXPECT_EQ(rig.ledBitmap(H), Bitmap(256, 32));
    EXPECT_TRUE(rig.led.screen(H).FramePending);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"stop_h"}));
    EXPECT_TRUE(rig.prompts.records.empty());
}

// A size fits when the text width plus a margin of 3 is at most the screen width. Nine wide
// characters at 28 need 252 + 3 = 255 of 256, while 29 would need 261 + 3. Centring then gives
// left (256 - 252) / 2 = 2 and top (32 - 28) / 2 = 2. In mode 2 a wide character advances twice
// lfWidth, so width 14 gives the same 252.
TEST_F(CaptionRendererTest, OneRowSizeModesTrySizesDownToTheFirstThatFits)
{
    struct Case {
        const char* name;
        int mode;
        int chars;          // wide characters in the line
        std::vector<int> tried; // lfHeight (mode 1) or lfWidth (mode 2) of the fitting's fonts
        int left, top;      // where the kept size draws the line, centred
    };
    const std::vector<Case> cases{
        {"fits at once", 1, 4, {32}, 64, 0},
        {"shrinks to 28", 1, 9, countDown(32, 28), 2, 2},
        {"fits with exactly the margin to spare", 1, 11, countDown(32, 23), 1, 4}, // 11 x 23 + 3 = 256
        {"never fits, ends at 1", 1, 300, countDown(32, 1), 0, 15},
        {"width shrinks to 14", 2, 9, countDown(16, 14), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(H, 256, 32);
        r.effect(H).AutoSize = c.mode;
        r.show(H, repeat("杜", c.chars));
        ASSERT_GE(fake.created.size(), 1u);
        std::vector<int> tried;
        // Index 0 is skipped because one font is created before the fitting starts. The recorded
        // list must end with the last size tried, so drawing the line may not create a further
        // font.
        for (size_t i = 1; i < fake.created.size(); ++i) {
            tried.push_back(c.mode == 1 ? fake.created[i].lfHeight : fake.created[i].lfWidth);
            // Mode 2 narrows the characters but keeps the full height of 32; in mode 1 the height
            // is the size being tried, so that half of the comparison holds by itself.
            EXPECT_EQ(fake.created[i].lfHeight, c.mode == 1 ? tried.back() : 32);
        }
        EXPECT_EQ(tried, c.tried);
        LitBox box = litBox(r.frame(H));
        EXPECT_EQ(box.top, c.top);
        // 300 characters are wider than the screen even at one pixel each, so the left edge is not
        // compared for that case.
        if (c.chars < 100) {
            EXPECT_EQ(box.left, c.left);
        }
    }
}

// Each line is fitted on its own, then both are drawn at the smaller size. Twenty characters need
// 12 (240 + 3 fits, 13 gives 260), so the two-character line is drawn at 12 too, although 15 would
// fit it.
TEST_F(CaptionRendererTest, TwoRowsShareTheSizeOfTheLongerLineAndKeepTheirBands)
{
    rig.use(H, 256, 32);
    rig.effect(H).Row = 2;
    rig.show(H, repeat("杜", 20), "杜杜");
    // half = 15; line 1 fits at 12, line 2 at once at 15.
    std::vector<int> expected{15};
    for (int h : countDown(15, 12))
        expected.push_back(h);
    expected.push_back(15);
    expected.push_back(12);
    EXPECT_EQ(heights(engine.created), expected);
    LitBox upper = litBox(rig.frame(H), 0, 0, 256, 16);
    LitBox lower = litBox(rig.frame(H), 0, 16, 256, 32);
    // A 12 pixel line centred in the upper band of 15 starts at (15 - 12) / 2 = 1 and ends at row
    // 12. The lower line is the same box 17 rows further down, rows 18 to 29.
    EXPECT_EQ(upper.top, 1);
    EXPECT_EQ(upper.bottom, 12);
    EXPECT_EQ(lower.top, 18);
    EXPECT_EQ(lower.bottom, 29);
    EXPECT_EQ(lower.left, (256 - 24) / 2);
}

TEST_F(CaptionRendererTest, BlankLinesLeaveTheirPlaceBlack)
{
    rig.use(H, 256, 32);
    rig.effect(H).Row = 2;
    rig.show(H, "杜杜", "  \t");
    EXPECT_EQ(litBox(rig.frame(H), 0, 0, 256, 16).top, 0);
    EXPECT_TRUE(litBox(rig.frame(H), 0, 15, 256, 32).empty());

    rig.effect(H).Row = 1; // one row ignores line 2 even when line 1 is blank
    EXPECT_EQ(rig.show(H, "", "杜杜"), CaptionOutcome::HandedOver);
    EXPECT_TRUE(litBox(rig.frame(H)).empty());
}

// 1 is red and 2 is green; 3 is yellow, and so are the values 0 and 4 outside that range. The
// probed pixel is the middle of the screen, which the single centred character covers.
TEST_F(CaptionRendererTest, ColourByColourValue)
{
    const std::vector<std::pair<int, Rgb>> cases{
        {1, {255, 0, 0}}, {2, {0, 255, 0}}, {3, {255, 255, 0}}, {0, {255, 255, 0}}, {4, {255, 255, 0}}};
    for (const int kind : {0, 1, 2}) {
        rig.use(H, 256, 32, 1, kind);
        for (auto [color, rgb] : cases) {
            rig.effect(H).Color = color;
            rig.show(H, "杜");
            // A single-colour sign lights only red, whatever colour is stored.
            EXPECT_EQ(rig.frame(H).pixel(128, 16), (kind == 0 ? Rgb{255, 0, 0} : rgb))
                << "Color " << color << ", colour kind " << kind;
        }
    }
}

// The strip width is the text width plus 3, rounded up to a multiple of 8, and the limit applies
// to the rounded value. 1590 gives 1593 and then 1600, which is just accepted; 1598 gives 1601 and
// then 1608, which is refused. The measured values must be even because the line is built from
// characters 2 wide.
TEST_F(CaptionRendererTest, ScrollWidthIsRoundedAndLimitedByColourKind)
{
    struct Case {
        const char* name;
        int colourKind;
        int measured; // text width of line 1
        bool accepted;
        int frameWidth;
    };
    const std::vector<Case> cases{
        {"1598 single colour: 1608 > 1600", 0, 1598, false, 0},
        {"1590 single colour: 1600", 0, 1590, true, 1600},
        {"1590 dual colour: limit 800", 1, 1590, false, 0},
        {"short line keeps the screen width", 0, 20, true, 256},
        {"796 dual colour: 800 at the limit", 1, 796, true, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(H, 256, 32, 1, c.colourKind);
        ScreenEffect& e = r.effect(H);
        e.AutoSize = 3;
        e.Effect = 1;
        e.SizeWidth = 2; // 'a' advances 2
        e.SizeHeight = 32;
        CaptionOutcome outcome = r.show(H, std::string(c.measured / 2, 'a'));
        if (c.accepted) {
            EXPECT_EQ(outcome, CaptionOutcome::HandedOver);
            EXPECT_EQ(r.frame(H).width(), c.frameWidth);
            EXPECT_EQ(r.ledBitmap(H).width(), c.frameWidth);
            EXPECT_TRUE(r.prompts.records.empty());
        } else {
            // A refusal comes after the animation was stopped but before the output stage, so
            // there is one message, no LED bitmap and no pending frame.
            EXPECT_EQ(outcome, CaptionOutcome::Refused);
            EXPECT_EQ(r.prompts.messageTexts(), std::vector<std::string>{kScrollTooLongText});
            EXPECT_TRUE(r.ledBitmap(H).empty());
            EXPECT_FALSE(r.led.screen(H).FramePending);
            EXPECT_EQ(r.events, std::vector<std::string>{"stop_h"}); // timers stay stopped
        }
    }
}

TEST_F(CaptionRendererTest, RefusalOnOneScreenLeavesTheOthersRunning)
{
    rig.use(H, 256, 32, 1, 1);
    rig.use(X, 96, 16);
    // The braces fill ScreenEffect by position, so adding or reordering its members changes what
    // this line sets.
    rig.effect(H) = {1, "宋体", 1, 0, 0, 3, 2, 32, 0, 1, 0, 0};
    // 500 characters of 2 pixels make 1000, over the dual-colour limit of 800, so H refuses. X
    // receives the same text in the same call and must still get its frame.
    rig.renderer.ShowCaptions(std::string(500, 'a'), "");
    EXPECT_EQ(rig.prompts.messageTexts().size(), 1u);
    EXPECT_FALSE(rig.led.screen(H).FramePending);
    EXPECT_TRUE(rig.led.screen(X).FramePending);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"stop_h", "stop_x"}));
}

TEST_F(CaptionRendererTest, EvenSpacingSpreadsTheLineWhateverTheAlignment)
{
    rig.use(H, 256, 32);
    rig.effects.Align = 3;
    ScreenEffect& e = rig.effect(H);
    e.Zjj = 1;
    e.AutoSize = 3;
    e.SizeWidth = 8; // a wide character advances 16: the line is 64 wide
    e.SizeHeight = 32;
    rig.show(H, "杜杜杜杜");
    // e = (256 - 64) / 5 = 38: characters start at 38, 92, 146, 200.
    const Bitmap& f = rig.frame(H);
    EXPECT_EQ(litBox(f).left, 38);
    for (int x : {38, 92, 146, 200}) {
        EXPECT_NE(f.pixel(x, 10), Rgb{}) << x;
        // The column just before each start must be black; otherwise a line shifted to the left
        // could still light the probed pixel.
        EXPECT_EQ(f.pixel(x - 1, 10), Rgb{}) << x;
    }
    // The last character advances 16 but is drawn 15 wide, so it covers 200 to 214. The 2 pixels
    // left over from 192 / 5 stay at the right end.
    EXPECT_EQ(litBox(f).right, 200 + 14);
}

// Preview visibility also decides whether the LED side gets anything: with the preview hidden the
// frame is drawn, but neither the LED bitmap nor the pending frame is set.
TEST_F(CaptionRendererTest, HiddenPreviewDrawsTheFrameOnly)
{
    rig.use(H, 256, 32);
    rig.surfaces.PreviewVisible[0] = false;
    EXPECT_EQ(rig.show(H, "杜"), CaptionOutcome::DrawnOnly);
    EXPECT_FALSE(litBox(rig.frame(H)).empty());
    EXPECT_TRUE(litBox(rig.surfaces.PreviewImage[0]).empty());
    EXPECT_TRUE(rig.ledBitmap(H).empty());
    EXPECT_FALSE(rig.led.screen(H).FramePending);
}

// Without a moving effect the preview, the LED bitmap and the pending frame all equal the drawn
// frame, and no start event follows the stop.
TEST_F(CaptionRendererTest, StaticFrameGoesToPreviewAndLed)
{
    rig.use(X, 96, 16);
    rig.show(X, "杜A");
    EXPECT_FALSE(litBox(rig.frame(X)).empty());
    EXPECT_EQ(rig.surfaces.PreviewImage[2], rig.frame(X));
    EXPECT_EQ(rig.ledBitmap(X), rig.frame(X));
    EXPECT_EQ(rig.led.screen(X).PendingFrame, rig.frame(X));
    EXPECT_EQ(rig.events, std::vector<std::string>{"stop_x"});
}

TEST_F(CaptionRendererTest, MovingEffectBlacksThePreviewStartsTheAnimationAndSendsTheWholeStrip)
{
    rig.use(H, 256, 32);
    ScreenEffect& e = rig.effect(H);
    e.Effect = 2; // move in: the frame is exactly the screen
    // The preview is filled with grey first, so that finding it black proves it was cleared and
    // not merely left alone.
    rig.surfaces.PreviewImage[0].fill({9, 9, 9});
    rig.show(H, "杜杜");
    EXPECT_TRUE(litBox(rig.surfaces.PreviewImage[0]).empty());
    EXPECT_EQ(rig.events, (std::vector<std::string>{"stop_h", "start_h"}));
    // The LED bitmap must come from the frame here, as the preview is still black until the first
    // animation tick.
    EXPECT_EQ(rig.ledBitmap(H), rig.frame(H));
    EXPECT_EQ(rig.ledBitmap(H).width(), 256);

    e.Effect = 1;
    e.AutoSize = 3;
    e.SizeWidth = 2;
    e.SizeHeight = 32;
    rig.show(H, std::string(509, 'a')); // 1018 + 3 rounds up to 1024
    EXPECT_EQ(rig.ledBitmap(H).width(), 1024);
    EXPECT_EQ(rig.ledBitmap(H).height(), 32);
    EXPECT_EQ(rig.ledBitmap(H), rig.frame(H));
    // 1018 in 1024 leaves 6 columns, 3 before the text. The last character begins at 3 + 1016 =
    // 1019 and is one pixel wide, so that is the last lit column.
    EXPECT_EQ(litBox(rig.ledBitmap(H)).right, 3 + 1018 - 2);
}

// Three corners of different colours tell a turn from a mirror image. Clockwise sends (x, y) to
// (31 - y, x), so (255, 0) lands on (31, 255). The counter-clockwise turn must undo this exactly.
TEST(QuarterTurns, MarkersFollowTheTurns)
{
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    Bitmap landscape(256, 32);
    landscape.setPixel(0, 0, red);
    landscape.setPixel(255, 0, green);
    landscape.setPixel(0, 31, blue);

    Bitmap portrait;
    turnClockwise(landscape, portrait); // top edge to the right edge, left edge to the top
    EXPECT_EQ(portrait.width(), 32);
    EXPECT_EQ(portrait.height(), 256);
    EXPECT_EQ(portrait.pixel(31, 0), red);
    EXPECT_EQ(portrait.pixel(31, 255), green);
    EXPECT_EQ(portrait.pixel(0, 0), blue);

    Bitmap back;
    turnCounterClockwise(portrait, back); // top edge to the left edge
    EXPECT_EQ(back, landscape);
    EXPECT_EQ(back.pixel(0, 0), portrait.pixel(31, 0));
}

TEST_F(CaptionRendererTest, VerticalScreenHorizontalTextSendsTheWorkingBitmapAsDrawn)
{
    // The same text on a 256 x 32 landscape screen gives what the 32 x 256 vertical screen draws in its
    // working bitmap, so LedBitmap_s must equal that landscape frame.
    rig.use(H, 256, 32);
    rig.use(S, 32, 256, 0);
    rig.effects.Align = 1;
    rig.show(H, "杜A杜");
    rig.show(S, "杜A杜");
    const Bitmap& portrait = rig.frame(S);
    ASSERT_EQ(portrait.width(), 32);
    ASSERT_EQ(portrait.height(), 256);
    Bitmap expectedPortrait;
    turnClockwise(rig.frame(H), expectedPortrait);
    EXPECT_EQ(portrait, expectedPortrait);
    EXPECT_EQ(rig.surfaces.PreviewImage[1], portrait);
    EXPECT_EQ(rig.ledBitmap(S), rig.frame(H));
    // The LED bitmap is landscape, but the size recorded with the pending frame stays that of the
    // portrait screen.
    EXPECT_EQ(rig.led.screen(S).FrameWidth, 32);
    EXPECT_EQ(rig.led.screen(S).FrameHeight, 256);
}

} // namespace

TEST_F(CaptionRendererTest, PreviewAndLedBitmapShowOnlyWhatTheCardsCanShow)
{
    // Sizes no dialog checked: the long side within the plane memory, the short side within the row
    // groups' bits; the rest stays black in the preview as on the sign.
    struct Case {
        const char* name;
        ScreenId screen;
        int width, height, kind, scan;
        // In these cases scan 1 (8 rows) doubles the length and halves the height of scan 0 (16
        // rows): dual colour goes from 800 x 128 to 1600 x 64.
        int longSide, shortSide; // the card's limits, in the link's landscape terms
    };
    const Case cases[] = {
        {"dual 16 rows 1024 wide", H, 1024, 32, 1, 0, 800, 128},
        {"dual 8 rows 128 high", H, 256, 128, 1, 1, 1600, 64},
        {"full 8 rows 48 high", ScreenId::Small, 256, 48, 2, 1, 800, 32},
        {"full 8 rows, vertical screen 48 wide", ScreenId::Vertical, 48, 256, 2, 1, 800, 32},
        {"dual 16 rows within the limits", H, 800, 128, 1, 0, 800, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderRig r(engine);
        r.screens.Screen[screenIndex(c.screen)].ScanStyle = c.scan;
        r.use(c.screen, c.width, c.height, 1, c.kind);
        ScreenEffect& e = r.effect(c.screen);
        e.AutoSize = 3;
        const bool portrait = c.screen == ScreenId::Vertical;
        e.SizeHeight = portrait ? c.width : c.height;
        e.SizeWidth = 16;
        // The text stops four cells short of the screen's long side yet passes the card's limit
        // where there is one to pass: 1024 / 16 - 4 = 60 characters reach 960 pixels, beyond 800.
        ASSERT_EQ(r.show(c.screen, std::string((portrait ? c.height : c.width) / 16 - 4, 'a')),
                  CaptionOutcome::HandedOver);
        const Bitmap& frame = r.frame(c.screen);
        const Bitmap& preview = r.surfaces.PreviewImage[screenIndex(c.screen)];
        int cutAway = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // On a portrait screen the long side runs down y and the short side counts from
                // the right edge, because the landscape top row becomes the right column. At 48
                // wide with a limit of 32, columns 16 to 47 are shown.
                const bool shown = portrait ? y < c.longSide && x >= c.width - c.shortSide
                                            : x < c.longSide && y < c.shortSide;
                cutAway += !shown && frame.pixel(x, y) != Rgb{};
                ASSERT_EQ(preview.pixel(x, y), shown ? frame.pixel(x, y) : Rgb{}) << x << "," << y;
            }
        // Lit pixels must be lost exactly when a side exceeds its limit. This keeps the comparison
        // above from passing on text that never reached the cut.
        EXPECT_EQ(cutAway > 0, c.longSide < (portrait ? c.height : c.width) || c.shortSide < (portrait ? c.width : c.height))
            << "the text reaches where the cards cannot show it";
        Bitmap sent;
        if (portrait)
            turnCounterClockwise(preview, sent);
        else
            sent = preview;
        EXPECT_EQ(r.ledBitmap(c.screen), sent) << "the LED bitmap holds what the preview shows";
    }
}
