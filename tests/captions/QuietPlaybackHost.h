#pragma once
// For tests of controllers that hold a real Playback but never play: every question Playback may ask of the
// window answered as by a window with nothing loaded. A fake overrides what its test looks at.

#include "captions/Playback.h"

struct QuietPlaybackHost : PlaybackHost {
    PlaybackOptions playbackOptions() override { return {}; }
    bool connected() override { return false; }
    void menuSentClick() override {}
    int captionRowCount() override { return 0; }
    std::string captionKey(int) override { return {}; }
    int selectedCaptionRow() override { return -1; }
    void selectCaptionRow(int) override {}
    int playlistCount() override { return 0; }
    int selectedPlaylistEntry() override { return -1; }
    void selectPlaylistEntry(int) override {}
    void setProgress(int) override {}
    void setAutoPlayInterval(int) override {}
    void setAutoPlayEnabled(bool) override {}
    void setPlayNextInterval(int) override {}
    void setPlayNextEnabled(bool) override {}
    void refreshControls() override {}
    void processMessages() override {}
    void recordStop() override {}
    void metersDrawn() override {}
    void playbackFault(const std::string&) override {}
};
