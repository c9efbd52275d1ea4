/*
 * Steps the preview animation by hand, one call per timer tick, and checks which part of the frame
 * the image shows, when a tick asks for a longer interval and when the movement ends. The position
 * lives in a counter owned by the caller, so a test can start in the middle of a pass by setting
 * it. Frames whose pixels encode their own coordinates show where a visible pixel came from. The
 * scaling copy is tested on its own first.
 */
#include "render/PreviewAnimation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every pixel tells where in the frame it came from; never black.
Bitmap codedFrame(int w, int h)
{
    // Red and green together hold the column, as one byte cannot: column 260 becomes red 10, green
    // 2. Red is at least 1, so a pixel stays non-black even where the row code wraps to 0 at row
    // 255.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, {uint8_t(x % 251 + 1), uint8_t(x / 251 + 1), uint8_t(y + 1)});
    return b;
}

// Must stay the same formula as in codedFrame, or the comparisons mean nothing.
Rgb codeOf(int x, int y) { return {uint8_t(x % 251 + 1), uint8_t(x / 251 + 1), uint8_t(y + 1)}; }

// Bounding box of the non-black pixels, or none.
std::optional<PixelRect> litBox(const Bitmap& b)
{
    // Right and bottom are exclusive, one past the last lit pixel, to match PixelRect.
    std::optional<PixelRect> box;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != Rgb{}) {
                if (!box)
                    box = PixelRect{x, y, x + 1, y + 1};
                box->left = std::min(box->left, x), box->top = std::min(box->top, y);
                box->right = std::max(box->right, x + 1), box->bottom = std::max(box->bottom, y + 1);
            }
    return box;
}

bool sameBox(const std::optional<PixelRect>& a, PixelRect b)
{
    // An image without lit pixels has no box and never matches.
    return a && a->left == b.left && a->top == b.top && a->right == b.right && a->bottom == b.bottom;
}

} // namespace

TEST(StretchCopy, ScalesAndPaintsWhatLiesOutsideTheSourceBlack)
{
    Bitmap source(2, 1);
    source.setPixel(0, 0, {10, 0, 0});
    source.setPixel(1, 0, {20, 0, 0});
    Bitmap target(6, 2, {9, 9, 9});
    // Three source columns over six target columns give two each: 0-1 show the first, 2-3 the
    // second, and 4-5 must turn from grey to black.
    stretchCopy(source, {0, 0, 3, 1}, target, {0, 0, 6, 2}); // the third source column lies outside
    EXPECT_EQ(target.pixel(1, 1), (Rgb{10, 0, 0}));
    EXPECT_EQ(target.pixel(3, 0), (Rgb{20, 0, 0}));
    EXPECT_EQ(target.pixel(5, 1), Rgb{});

    Bitmap untouched(4, 4, {9, 9, 9});
    // A source and then a target of zero width come first. The last call overwrites the image: its
    // column 0 lies 8 of 108 into the target rectangle, which still falls in source column 0.
    stretchCopy(source, {0, 0, 0, 1}, untouched, {0, 0, 4, 4});
    stretchCopy(source, {0, 0, 2, 1}, untouched, {2, 2, 2, 4});
    stretchCopy(source, {0, 0, 2, 1}, untouched, {-8, -8, 100, 100}); // clipped, no fault
    EXPECT_EQ(untouched.pixel(0, 0), (Rgb{10, 0, 0}));
}

TEST(ScrollAnimation, LongFrameHoldsOnceAtTheLeftEdgeThenPassesAndRestarts)
{
    const Bitmap frame = codedFrame(512, 32);
    Bitmap image(256, 32);
    int t = 0;
    // Effect 1 scrolls, 4 pixels per tick, with a pause of 1 second. The head needs 256 / 4 = 64
    // ticks to reach the left edge, and a whole pass takes (256 + 512) / 4 = 192, after which the
    // counter returns to 0.
    const AnimationParams p{1, 4, 1};
    int ticks = 0, holds = 0;
    for (;;) {
        const AnimationTick tick = animationTick(frame, image, false, p, t);
        ++ticks;
        EXPECT_TRUE(tick.goOn);
        if (tick.intervalMs != kAnimationIntervalMs) {
            ++holds;
            EXPECT_EQ(tick.intervalMs, 1000);
            EXPECT_EQ(ticks, 64);
            EXPECT_EQ(image.pixel(0, 5), codeOf(0, 5)) << "the head stands at the left edge";
            EXPECT_EQ(image.pixel(255, 5), codeOf(255, 5));
        }
        // At 516 the image starts at frame column 516 - 256 = 260, so the last column, 511, stands
        // at 251 and the four columns behind it are black.
        if (t == 516) {
            EXPECT_EQ(image.pixel(0, 0), codeOf(260, 0));
            EXPECT_EQ(image.pixel(251, 31), codeOf(511, 31));
            EXPECT_EQ(image.pixel(252, 0), Rgb{}) << "the tail has passed; the rest is cleared";
        }
        if (t == 0)
            break;
    }
    EXPECT_EQ(ticks, 192);
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(litBox(image)) << "the last tick of a pass shows the cleared image";
    animationTick(frame, image, false, p, t);
    EXPECT_EQ(t, 4);
    EXPECT_TRUE(sameBox(litBox(image), {252, 0, 256, 32})) << "a new pass enters at the right edge";
}

// 255 + 3 would be 258. The counter is set to 256 instead, so the hold shows the head exactly at
// the edge, and the next tick goes on to 259 without holding again.
TEST(ScrollAnimation, ASpeedThatStepsOverTheEdgeSnapsBackForTheHold)
{
    const Bitmap frame = codedFrame(400, 32);
    Bitmap image(256, 32);
    int t = 255;
    EXPECT_EQ(animationTick(frame, image, false, {1, 3, 2}, t).intervalMs, 2000);
    EXPECT_EQ(t, 256);
    EXPECT_EQ(animationTick(frame, image, false, {1, 3, 2}, t).intervalMs, kAnimationIntervalMs);
    EXPECT_EQ(t, 259);
}

// The hold needs both a pause and a frame longer than the image; a frame of exactly 256 does not
// count as longer. The pass length still follows the frame: 100 gives (256 + 100) / 4 = 89 ticks.
TEST(ScrollAnimation, NeverHoldsWithoutPauseOrForAFrameThatFits)
{
    struct Case {
        const char* name;
        int frameLength;
        int pause;
    };
    for (const Case& c : {Case{"pause 0", 512, 0}, Case{"short frame", 256, 5}, Case{"shorter frame", 100, 5}}) {
        for (bool portrait : {false, true}) {
            const Bitmap frame = portrait ? codedFrame(32, c.frameLength) : codedFrame(c.frameLength, 32);
            Bitmap image = portrait ? Bitmap(32, 256) : Bitmap(256, 32);
            int t = 0, ticks = 0;
            do {
                EXPECT_EQ(animationTick(frame, image, portrait, {1, 4, c.pause}, t).intervalMs, kAnimationIntervalMs)
                    << c.name << (portrait ? " portrait" : " landscape");
                // The limit of 1000 ends the loop if the counter never comes back to 0.
                ++ticks;
            } while (t != 0 && ticks < 1000);
            EXPECT_EQ(ticks, (256 + c.frameLength) / 4) << c.name;
        }
    }
}

TEST(ScrollAnimation, PortraitEntersAtTheBottomAndHoldsWithItsTopAtTheTop)
{
    const Bitmap frame = codedFrame(32, 300);
    Bitmap image(32, 256);
    int t = 0;
    animationTick(frame, image, true, {1, 8, 1}, t);
    EXPECT_TRUE(sameBox(litBox(image), {0, 248, 32, 256}));
    EXPECT_EQ(image.pixel(3, 248), codeOf(3, 0)) << "the frame's top row comes first";
    // Moves straight to the tick before the hold: 248 + 8 = 256, where the frame's top row reaches
    // the top of the image.
    t = 248;
    EXPECT_EQ(animationTick(frame, image, true, {1, 8, 1}, t).intervalMs, 1000);
    EXPECT_EQ(image.pixel(3, 0), codeOf(3, 0));
    animationTick(frame, image, true, {1, 8, 1}, t);
    EXPECT_EQ(image.pixel(3, 0), codeOf(3, 8)) << "then it leaves at the top";
}

// The portrait cases are the landscape ones turned clockwise: what enters from the bottom there
// enters from the left here, and what enters from the right comes from the bottom. The part that
// shows first is the frame's leading edge, so effect 3 in landscape begins with frame rows 6 and
// 7.
TEST(MoveAnimation, EachEffectEntersFromItsEdgeInBothOrientations)
{
    struct Case {
        bool portrait;
        int effect;
        PixelRect lit;       // after one tick at speed 2
        int imageX, imageY;  // a pixel of the lit part ...
        int frameX, frameY;  // ... and the frame pixel it shows
    };
    // Landscape 16 x 8, portrait 8 x 16.
    const Case cases[] = {
        {false, 2, {0, 6, 16, 8}, 0, 6, 0, 0},      // rises from the bottom
        {false, 3, {0, 0, 16, 2}, 0, 0, 0, 6},      // comes down from the top
        {false, 4, {14, 0, 16, 8}, 14, 0, 0, 0},    // from the right towards the left
        {false, 5, {0, 0, 2, 8}, 0, 0, 14, 0},      // from the left towards the right
        {true, 2, {0, 0, 2, 16}, 0, 0, 6, 0},       // from the left
        {true, 3, {6, 0, 8, 16}, 6, 0, 0, 0},       // from the right
        {true, 4, {0, 14, 8, 16}, 0, 14, 0, 0},     // rises from the bottom
        {true, 5, {0, 0, 8, 2}, 0, 0, 0, 14},       // comes down from the top
    };
    for (const Case& c : cases) {
        const int w = c.portrait ? 8 : 16, h = c.portrait ? 16 : 8;
        const Bitmap frame = codedFrame(w, h);
        Bitmap image(w, h);
        int t = 0;
        const std::string name = std::string(c.portrait ? "portrait" : "landscape") + " effect " +
                                 std::to_string(c.effect);
        EXPECT_TRUE(animationTick(frame, image, c.portrait, {c.effect, 2, 3}, t).goOn) << name;
        EXPECT_TRUE(sameBox(litBox(image), c.lit)) << name;
        EXPECT_EQ(image.pixel(c.imageX, c.imageY), codeOf(c.frameX, c.frameY)) << name;
        int ticks = 1;
        while (animationTick(frame, image, c.portrait, {c.effect, 2, 3}, t).goOn)
            ++ticks;
        // The tick that reports the end must also have drawn the final position, since no further
        // tick follows to complete it.
        EXPECT_EQ(image, frame) << name << ": the move ends with the whole frame shown";
        // A lit strip 2 wide means the move runs along x and ends at the width; otherwise it runs
        // along y and ends at the height.
        EXPECT_EQ(t, c.lit.width() == 2 ? w : h) << name;
    }
}

TEST(MoveAnimation, RisingInStopsOnTheTickThatFillsTheImage)
{
    const Bitmap frame = codedFrame(64, 32);
    Bitmap image(64, 32);
    int t = 0;
    std::vector<int> offsets;
    // The initial true lets the loop run its first tick.
    for (AnimationTick tick{true}; tick.goOn;) {
        tick = animationTick(frame, image, false, {2, 10, 0}, t);
        offsets.push_back(t);
    }
    // The fourth step would reach 40 but is limited to the height of 32, and that same tick
    // already reports the end.
    EXPECT_EQ(offsets, (std::vector<int>{10, 20, 30, 32}));
}

// Effect values outside the moving ones, negative included, end the animation on the first tick
// and leave the image as it was.
TEST(MoveAnimation, NoMovingEffectStopsAtOnceWithoutDrawing)
{
    const Bitmap frame = codedFrame(16, 8);
    for (int effect : {0, 6, -1}) {
        Bitmap image(16, 8);
        int t = 0;
        EXPECT_FALSE(animationTick(frame, image, false, {effect, 2, 1}, t).goOn) << effect;
        EXPECT_FALSE(litBox(image)) << effect;
    }
}
