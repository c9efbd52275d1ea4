/*
 * Cuts one picture of a scroll or move-in out of a frame bitmap and draws it into a preview image.
 * animationTick adds the speed to the caller's offset and hands it to scroll or moveIn, which both
 * draw through stretchCopy. The offset is the only state between ticks and belongs to the caller,
 * who sets it to 0 for a new run; both helpers may write it back.
 */
#include "render/PreviewAnimation.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void stretchCopy(const Bitmap& source, PixelRect from, Bitmap& target, PixelRect to)
{
    if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
        return;
    // Only the loop bounds are clipped. The source position still counts from the unclipped
    // rectangle, so a partly hidden picture is cut, not squeezed.
    const int x0 = std::max(to.left, 0), x1 = std::min(to.right, target.width());
    const int y0 = std::max(to.top, 0), y1 = std::min(to.bottom, target.height());
    for (int y = y0; y < y1; ++y) {
        // The division rounds down: 2 source rows over 4 target rows give 0, 0, 1, 1. The product
        // is taken in 64 bits to keep it from overflowing.
        const int sy = from.top + static_cast<int>(int64_t(y - to.top) * from.height() / to.height());
        uint8_t* out = target.scanLine(y) + static_cast<size_t>(x0) * 3;
        const bool rowInside = sy >= 0 && sy < source.height();
        for (int x = x0; x < x1; ++x, out += 3) {
            const int sx = from.left + static_cast<int>(int64_t(x - to.left) * from.width() / to.width());
            if (rowInside && sx >= 0 && sx < source.width()) {
                const uint8_t* in = source.scanLine(sy) + static_cast<size_t>(sx) * 3;
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

namespace {

// The four ways a frame moves in, named by the edge it comes from.
enum class Entry { Bottom, Top, Right, Left };

// Offset is the depth of the strip already in view, in image pixels. Clamping it ends the last
// picture exactly at the far edge, and the false returned then ends the run.
bool moveIn(const Bitmap& frame, Bitmap& image, Entry entry, int& offset)
{
    const int wi = image.width(), hi = image.height(), wb = frame.width(), hb = frame.height();
    switch (entry) {
    case Entry::Bottom:
        offset = std::min(offset, hi);
        stretchCopy(frame, {0, 0, wb, offset}, image, {0, hi - offset, wi, hi});
        return offset < hi;
    case Entry::Top:
        offset = std::min(offset, hi);
        stretchCopy(frame, {0, hi - offset, wb, hb}, image, {0, 0, wi, offset});
        return offset < hi;
    case Entry::Right:
        offset = std::min(offset, wi);
        stretchCopy(frame, {0, 0, offset, hb}, image, {wi - offset, 0, wi, hi});
        return offset < wi;
    case Entry::Left:
        offset = std::min(offset, wi);
        stretchCopy(frame, {wi - offset, 0, wb, hb}, image, {0, 0, offset, hi});
        return offset < wi;
    }
    return false;
}

// The scroll along the reading direction: x on a landscape preview, y on a portrait one.
int scroll(const Bitmap& frame, Bitmap& image, bool portrait, AnimationParams p, int& t)
{
    const int li = portrait ? image.height() : image.width();
    const int lb = portrait ? frame.height() : frame.width();
    const int frameCross = portrait ? frame.width() : frame.height();
    const int imageCross = portrait ? image.width() : image.height();
    auto along = [portrait](int a0, int a1, int cross) {
        return portrait ? PixelRect{0, a0, cross, a1} : PixelRect{a0, 0, a1, cross};
    };

    int interval = kAnimationIntervalMs;
    // True on the tick that meets or crosses li. With li 64 and speed 5, t reaches 65 and is set
    // back to 64; the next tick has 69, and 69 - 5 is not below 64, so the scroll moves on.
    if (p.pause > 0 && lb > li && (t == li || (t > li && t - p.speed < li))) {
        // Snap back so the head stands exactly at the leading edge during the hold.
        t = li;
        interval = static_cast<int>(std::min<int64_t>(int64_t(p.pause) * 1000, std::numeric_limits<int>::max()));
    }
    if (t <= li) {
        stretchCopy(frame, along(0, t, frameCross), image, along(li - t, li, imageCross));
    } else {
        const int d = t - li;
        if (lb - d < li) {
            // The tail no longer covers the image, so the last tick's pixels beside it must go.
            // The lap's final tick leaves the image cleared, which the next entry needs because it
            // draws only its own strip.
            image.fill({});
            stretchCopy(frame, along(d, lb, frameCross), image, along(0, lb - d, imageCross));
        } else {
            stretchCopy(frame, along(d, d + li, frameCross), image, along(0, li, imageCross));
        }
    }
    if (t - li >= lb)
        t = 0;
    return interval;
}

} // namespace

AnimationTick animationTick(const Bitmap& frame, Bitmap& image, bool portrait, AnimationParams params, int& offset)
{
    offset += params.speed;
    if (params.effect == 1)
        return {true, scroll(frame, image, portrait, params, offset)};
    if (params.effect < 2 || params.effect > 5)
        return {false, kAnimationIntervalMs};
    // The portrait row is the landscape row turned a quarter clockwise: bottom becomes left, top
    // right, right bottom and left top.
    static constexpr Entry kLandscape[] = {Entry::Bottom, Entry::Top, Entry::Right, Entry::Left};
    static constexpr Entry kPortrait[] = {Entry::Left, Entry::Right, Entry::Bottom, Entry::Top};
    const Entry entry = (portrait ? kPortrait : kLandscape)[params.effect - 2];
    return {moveIn(frame, image, entry, offset), kAnimationIntervalMs};
}
