#pragma once
// Playback of the loaded playlist entry: the play state machine, the transport commands, the 100 ms tick
// (position, end of a file, meters, captions following their time tags), the untimed stepping and the
// play modes. The main window's handlers and timers call in here; what playback needs from the window
// (the link, the caption list, the playlist, the timers, the controls) goes through PlaybackHost.

#include "captions/FrequencyBars.h"
#include "captions/Volume.h"
#include "platform/Ansi.h"
#include "platform/AudioLib.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The start of a caption row read from its key (a lyric time tag such as "[01:23.45]"): -1 for an empty
// key. Only the seconds field decides whether a file counts as timed.
struct CaptionTagTime {
    int32_t time = -1;   // hours * 3600 + minutes * 60 + seconds
    int32_t seconds = 0; // the seconds field alone
};
CaptionTagTime captionTagTime(std::string_view key);

// ComboBoxPlayMode's items.
enum PlayMode : int {
    kPlayFileOnce = 0, // "单个文件一次播放"
    kLoopFile = 1,     // "单个文件循环播放"
    kPlayListOnce = 2, // "列表文件一次播放"
    kLoopList = 3,     // "列表文件循环播放"
};

// The playback controls as they stand when a command runs.
struct PlaybackOptions {
    int playMode = kPlayFileOnce; // ComboBoxPlayMode
    bool autoCaption = false;     // CheckBoxAutoCaption "自动播放字幕"
    int fileGapTenths = 0;        // UpDown1, G_file
    int textGapTenths = 0;        // UpDown2, G_text
    int jump = 1;                 // Jump of the text-effect working copy: 1 one row, otherwise two
};

// What playback asks of the main window. Timers follow the window timers' rules: a one-shot timer keeps
// its interval while disabled, and an interval of 0 never fires.
class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;

    virtual PlaybackOptions playbackOptions() = 0;

    virtual bool connected() = 0;
    // Opens the link when it is closed, closes it when open.
    virtual void menuSentClick() = 0;

    virtual int captionRowCount() = 0;
    // The row's key (a lyric time tag, or a source line index).
    virtual std::string captionKey(int row) = 0;
    // -1 when no row is selected.
    virtual int selectedCaptionRow() = 0;
    // Selects, focuses and scrolls into view; rendering follows only a change of selection.
    virtual void selectCaptionRow(int row) = 0;

    virtual int playlistCount() = 0;
    virtual int selectedPlaylistEntry() = 0;
    // Selects, focuses and scrolls into view, which loads the entry at once.
    virtual void selectPlaylistEntry(int entry) = 0;

    virtual void setProgress(int percent) = 0; // ProgressBarPlay
    virtual void setAutoPlayInterval(int milliseconds) = 0;
    virtual void setAutoPlayEnabled(bool enabled) = 0;
    virtual void setPlayNextInterval(int milliseconds) = 0;
    virtual void setPlayNextEnabled(bool enabled) = 0;
    virtual void refreshControls() = 0;
    // Lets pending window messages run; other handlers may run inside.
    virtual void processMessages() = 0;
    // Ends a lyric time recording (its own stop command).
    virtual void recordStop() = 0;
    // The meters' bitmaps hold a new picture to show.
    virtual void metersDrawn() = 0;
    // Says to the operator why the sound does not play (UTF-8); playback goes on as it stands.
    virtual void playbackFault(const std::string& text) = 0;
};

class Playback {
public:
    Playback(AudioLib& audio, PlaybackHost& host) : audio_(audio), host_(host) {}

    // The main window's playback state; other commands (playlist selection, time recording) read and set
    // these too.
    bool AudioAvailable = true;
    int PlayState = 0; // 0 nothing loaded, 1 loaded, 2 playing, 3 paused, 4 recording times
    std::string AudioFilePath;
    AudioHandle AudioStream = kNoStream;
    uint32_t AudioLengthBytes = 0;
    int64_t AudioLengthSecs = 0;
    std::vector<int32_t> CaptionTimes;
    int NextTimedRow = 0;
    // The rows were given starts i * G_text because no row had a time: position and starts are then
    // compared in tenths of a second instead of seconds.
    bool TimesInTenths = false;
    SpectrumBuffer FftBuffer{};
    std::unique_ptr<TSpectrum> SpectrumDisplay; // created at start when the audio library is available
    std::unique_ptr<TVolume> LevelMeter;

    void CButtonPlayClick();         // play from the start ("从头播放 F1")
    void CButtonPlayFromHereClick(); // continue ("继续播放 F2")
    void CButtonPauseClick();        // "暂停 F3"
    void CButtonStopClick();         // "停止 F4"
    // A click on ProgressBarPlay at x of a bar barWidth wide.
    void ProgressBarPlayMouseDown(int x, int barWidth);
    void TimerSpectrumTimer();
    void TimerAutoPlayTimer();
    void TimerPlayNextTimer();

    // Frees the held stream, opens AudioFilePath and takes its lengths; a file that does not open leaves
    // handle 0 and zero lengths.
    void openAudio();
    // Lyric time recording: plays AudioFilePath from the start with no times taken yet (PlayState 4),
    // and stops it back at its start (PlayState 1).
    void startRecording();
    void stopRecording();
    // Where the stream plays, in whole seconds.
    int64_t playedSeconds() const;
    // The play mode after a file has ended; true when it armed TimerPlayNext.
    bool playModeAfterEnd();
    // The timed selection for a play position p (seconds, or tenths when TimesInTenths).
    void selectTimedRow(uint32_t p);

private:
    bool audioFileExists() const;
    // Says why AudioStream did not open, naming the file.
    void sayOpenFailure();
    // Through the host, unless a fault is being said already.
    void sayFault(const std::string& text);
    bool sayingFault_ = false;

    AudioLib& audio_;
    PlaybackHost& host_;
};
