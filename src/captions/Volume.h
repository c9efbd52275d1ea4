#pragma once
// The two-channel level meter. Like the spectrum meter it draws whole pictures into its own bitmap.

#include "platform/Bitmap.h"

#include <cstdint>

class TVolume {
public:
    TVolume(int width, int height);

    // Levels 0 to 100. Bars only while playing (2) or paused (3, where both levels count as 0).
    const Bitmap& DrawLevels(int left, int right, int playState);

    const Bitmap& bitmap() const { return bitmap_; }

private:
    struct Channel {
        int peak = 0;
        int bar = 0;
    };
    void fall(Channel& channel, int level) const;
    void drawChannel(const Channel& channel, int x);
    void line(int x, int y, Rgb colour);

    Bitmap bitmap_;
    uint32_t backgroundColour_ = 0;
    uint32_t peakColour_ = 0x00FFFF;
    uint32_t bottomColour_ = 0x00FF00;
    uint32_t topColour_ = 0x0000FF;
    int style_ = 0;
    int fullScale_;
    int barWidth_ = 7;
    int peakFall_ = 2;
    int barFall_ = 15;
    int showPeaks_ = 1;
    Channel left_, right_;
};
