/*
 * Draws a two-channel level meter into its own bitmap. While playing or paused, each DrawLevels
 * call lowers both channels by fixed steps, lifts them to the new levels and paints them, so the
 * speed of the fall follows how often the caller draws.
 */
#include "captions/Volume.h"

#include "captions/FrequencyBars.h"

#include <algorithm>

TVolume::TVolume(int width, int height) : bitmap_(width, height), fullScale_(height) {}

void TVolume::fall(Channel& channel, int level) const
{
    // With fullScale_ 60, level 50 gives a target of 30. A bar at 40 first falls by 15 to 25 and
    // is then lifted to 30.
    int target = level * fullScale_ / 100;
    channel.bar = std::max(channel.bar - barFall_, 0);
    if (target > channel.bar)
        channel.bar = target;
    channel.peak = std::max(channel.peak - peakFall_, 0);
    if (channel.bar > channel.peak)
        channel.peak = channel.bar;
}

void TVolume::line(int x, int y, Rgb colour)
{
    for (int c = x; c < x + barWidth_; ++c)
        if (bitmap_.contains(c, y))
            bitmap_.setPixel(c, y, colour);
}

void TVolume::drawChannel(const Channel& channel, int x)
{
    const int h = bitmap_.height();
    // Step 0 lies on row h, just below the bitmap, so a bar of b shows as b - 1 rows.
    for (int i = 0; i < channel.bar; ++i)
        line(x, h - i, meterGradient(bottomColour_, topColour_, fullScale_, i));
    if (showPeaks_)
        line(x, h - channel.peak, fromColorRef(peakColour_));
}

const Bitmap& TVolume::DrawLevels(int left, int right, int playState)
{
    bitmap_.fill(fromColorRef(backgroundColour_));
    if (playState != 2 && playState != 3)
        return bitmap_;
    if (playState == 3)
        left = right = 0;
    fall(left_, left);
    fall(right_, right);
    drawChannel(left_, 2);
    drawChannel(right_, barWidth_ + 5);
    return bitmap_;
}
