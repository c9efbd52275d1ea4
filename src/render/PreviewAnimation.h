#pragma once
// The preview animations: one tick of a scroll or move-in effect, cut from the screen's frame bitmap into
// the preview image. For the operator's eyes only; nothing here reaches the cards.

#include "platform/Bitmap.h"

// Left, top, right, bottom; right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Draws the source rectangle into the target rectangle, scaled to fit (nearest pixel). A rectangle of
// width or height 0 or less copies nothing; what of the source lies outside the bitmap draws black, what
// of the target lies outside the bitmap is left out.
void stretchCopy(const Bitmap& source, PixelRect from, Bitmap& target, PixelRect to);

inline constexpr int kAnimationIntervalMs = 50;

// Effect 0 "直接显示", 1 "滚动显示", 2 "向上移动", 3 "向下移动", 4 "向左移动", 5 "向右移动".
struct AnimationParams {
    int effect = 0;
    int speed = 0; // pixels per tick
    int pause = 0; // seconds a scroll holds when the head of a long frame reaches the leading edge
};

struct AnimationTick {
    bool goOn = false;
    int intervalMs = kAnimationIntervalMs; // the pause when the scroll holds
};

// One tick: advances offset by the speed and draws one picture into image. The vertical screen's frame
// runs from top to bottom, so there every effect is turned with it (portrait).
AnimationTick animationTick(const Bitmap& frame, Bitmap& image, bool portrait, AnimationParams params,
                            int& offset);
