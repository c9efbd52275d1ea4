/*
 * Runs playback as a state machine held in PlayState, with the button handlers changing the state
 * and timers moving the captions along. CButtonPlayClick builds the row start times. With an audio
 * file, TimerSpectrumTimer reads the stream position and passes it to selectTimedRow, which
 * searches those times; without one, TimerAutoPlayTimer steps the rows at a fixed gap. Both runs
 * end in CButtonStopClick followed by playModeAfterEnd, which may select another entry and arm the
 * timer that presses play again.
 */
#include "captions/Playback.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

constexpr const char* kNoDevice = "不能打开默认的音频设备";

// A decimal integer with an optional sign, or 0 for anything else (also when out of range).
int32_t fieldValue(std::string_view text)
{
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12x" gives 0, not 12.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

uint32_t truncatedSeconds(const AudioLib& audio, AudioHandle stream, uint64_t bytes)
{
    return uint32_t(audio.bytesToSeconds(stream, bytes));
}

} // namespace

// Example: "[01:23.45]" loses its brackets and its fraction, leaving "01:23", so seconds is 23 and
// time is 60 + 23 = 83.
CaptionTagTime captionTagTime(std::string_view key)
{
    if (key.empty())
        return {};
    std::string_view inner = key.size() >= 2 ? key.substr(1, key.size() - 2) : std::string_view();
    inner = inner.substr(0, inner.find('.'));
    std::string_view hours, minutes, seconds = inner;
    if (size_t first = inner.find(':'); first != std::string_view::npos) {
        // A second colon is what tells hours from minutes: "01:02:03" gives 3600 + 120 + 3 = 3723,
        // while "02:03" gives 123.
        size_t second = inner.find(':', first + 1);
        if (second == std::string_view::npos) {
            minutes = inner.substr(0, first);
            seconds = inner.substr(first + 1);
        } else {
            hours = inner.substr(0, first);
            minutes = inner.substr(first + 1, second - first - 1);
            seconds = inner.substr(second + 1);
        }
    }
    CaptionTagTime t;
    t.seconds = fieldValue(seconds);
    // Out-of-range sums wrap as 32-bit arithmetic does.
    t.time = int32_t(int64_t(fieldValue(hours)) * 3600 + int64_t(fieldValue(minutes)) * 60 + t.seconds);
    return t;
}

bool Playback::audioFileExists() const
{
    // The error_code form keeps exists() from throwing on a file system error; the file then
    // counts as absent.
    std::error_code error;
    return !AudioFilePath.empty() && std::filesystem::exists(AudioFilePath, error);
}

void Playback::openAudio()
{
    // The old stream has to be freed before its handle is overwritten below, or nothing could free
    // it any more.
    if (AudioStream != kNoStream)
        audio_.streamFree(AudioStream);
    AudioStream = audio_.streamCreateFile(AudioFilePath);
    uint64_t length = audio_.length(AudioStream);
    AudioLengthBytes = uint32_t(length);
    AudioLengthSecs = int64_t(audio_.bytesToSeconds(AudioStream, length));
}

void Playback::startRecording()
{
    CaptionTimes.clear();
    openAudio();
    audio_.play(AudioStream, true);
    // State 4 makes the tick answer the end of the stream with recordStop instead of the play
    // mode.
    PlayState = 4;
}

void Playback::stopRecording()
{
    if (audio_.state(AudioStream) != kAudioStopped) {
        audio_.stop(AudioStream);
        audio_.seek(AudioStream, 0);
    }
    PlayState = 1;
}

int64_t Playback::playedSeconds() const
{
    return static_cast<int64_t>(audio_.bytesToSeconds(AudioStream, audio_.position(AudioStream)));
}

void Playback::sayOpenFailure()
{
    const char* reason = "不是可以解码的MP3文件";
    // The text set above stands for failures other than the three named here.
    switch (audio_.lastStreamFailure()) {
    case StreamFailure::NoDevice:
        reason = kNoDevice;
        break;
    case StreamFailure::Unreadable:
        reason = "文件不能读取";
        break;
    case StreamFailure::Empty:
        reason = "文件是空的（0字节）";
        break;
    default:
        break;
    }
    sayFault("不能播放音频文件“" + AudioFilePath + "”：" + reason + "。");
}

// Also accepted while paused, where it starts over from the beginning instead of continuing.
// PlayState becomes 2 even when the sound fails.
void Playback::CButtonPlayClick()
{
    if (PlayState != 1 && PlayState != 3)
        return;
    // menuSentClick toggles the link, so without this test a link that is already open would be
    // closed.
    if (!host_.connected())
        host_.menuSentClick();
    // The states below stay as they are without sound, so that the rows can still be stepped by key; only
    // the silence is mended.
    std::string fault;
    if (!AudioAvailable) {
        if (audioFileExists())
            fault = "不能播放音频文件“" + AudioFilePath + "”：" + kNoDevice + "。";
        else if (host_.playbackOptions().autoCaption)
            fault = std::string("不能自动播放字幕：") + kNoDevice + "。";
    } else {
        const PlaybackOptions options = host_.playbackOptions();
        const bool haveAudio = audioFileExists();
        // Built anew at each start, with the search position back at row 0, because selectTimedRow
        // only moves forward.
        CaptionTimes.clear();
        NextTimedRow = 0;
        TimesInTenths = false;
        if (options.autoCaption) {
            const int rows = host_.captionRowCount();
            bool timed = false;
            for (int i = 0; i < rows; ++i) {
                CaptionTagTime t = captionTagTime(host_.captionKey(i));
                CaptionTimes.push_back(t.time);
                // One row with a seconds field above 0 is enough to make the whole file timed.
                timed = timed || t.seconds > 0;
            }
            // Evenly spaced starts replace the times read above. With a gap of 25 tenths, rows 0,
            // 1 and 2 start at 0, 25 and 50, that is at 0, 2.5 and 5 seconds.
            if (!timed) {
                for (int i = 0; i < rows; ++i)
                    CaptionTimes[size_t(i)] = int32_t(int64_t(i) * options.textGapTenths);
                TimesInTenths = true;
            }
            if (!haveAudio) {
                // TimerAutoPlayTimer steps on from the selected row, so a silent run has to begin
                // with row 0 selected.
                if (rows > 0)
                    host_.selectCaptionRow(0);
                // Tenths of a second to milliseconds: 25 becomes 2500.
                host_.setAutoPlayInterval(options.textGapTenths * 100);
                host_.setAutoPlayEnabled(true);
            }
        }
        if (haveAudio) {
            openAudio();
            audio_.play(AudioStream, true);
        }
    }
    PlayState = 2;
    host_.refreshControls();
    // Faults are said last, when state and controls are already set, because timers run while the
    // message box is open.
    if (!fault.empty())
        sayFault(fault);
    else if (AudioAvailable && audioFileExists() && AudioStream == kNoStream)
        sayOpenFailure();
}

void Playback::CButtonPlayFromHereClick()
{
    if (PlayState != 3)
        return;
    // Without a file the step timer is what was paused. It kept its interval, so enabling it is
    // enough.
    if (!audioFileExists())
        host_.setAutoPlayEnabled(true);
    else if (audio_.state(AudioStream) == kAudioPaused)
        audio_.play(AudioStream, false);
    PlayState = 2;
    host_.refreshControls();
}

void Playback::CButtonPauseClick()
{
    if (PlayState != 2)
        return;
    if (audioFileExists() && audio_.state(AudioStream) == kAudioPlaying)
        audio_.pause(AudioStream);
    // Halts a silent run, which has no stream to pause.
    host_.setAutoPlayEnabled(false);
    PlayState = 3;
    host_.refreshControls();
}

void Playback::CButtonStopClick()
{
    if (PlayState != 2 && PlayState != 3)
        return;
    // First, so that the link's disconnect, which stops playback, does not come back here.
    PlayState = 1;
    if (host_.connected())
        host_.menuSentClick();
    // The rewind to 0 belongs to the stop, so a stream that already stands stopped is not rewound
    // here.
    if (audio_.state(AudioStream) != kAudioStopped) {
        audio_.stop(AudioStream);
        audio_.seek(AudioStream, 0);
    }
    host_.setAutoPlayEnabled(false);
    host_.setProgress(0);
    host_.setPlayNextEnabled(false);
    host_.refreshControls();
}

void Playback::ProgressBarPlayMouseDown(int x, int barWidth)
{
    if (barWidth <= 0 || audio_.state(AudioStream) != kAudioPlaying)
        return;
    // Multiplied before dividing, since x / barWidth alone would be 0 for nearly the whole bar. A
    // click at 50 of 200 seeks to a quarter of the length; clicks outside the bar go to its ends.
    uint64_t target = audio_.length(AudioStream) * uint64_t(std::clamp(x, 0, barWidth)) / uint64_t(barWidth);
    audio_.seek(AudioStream, target);
}

bool Playback::playModeAfterEnd()
{
    const PlaybackOptions options = host_.playbackOptions();
    const int count = host_.playlistCount();
    const int selected = host_.selectedPlaylistEntry();
    int next = selected;
    switch (options.playMode) {
    case kLoopFile:
        // The same entry plays again, so it is not selected anew below.
        break;
    case kPlayListOnce:
        if (selected + 1 >= count)
            return false;
        next = selected + 1;
        break;
    case kLoopList:
        if (count <= 0)
            return false;
        // With 3 entries, 0 leads to 1, and 2 wraps to 0.
        next = selected + 1 < count ? selected + 1 : 0;
        break;
    default:
        return false;
    }
    if (options.playMode != kLoopFile) {
        host_.selectPlaylistEntry(next);
        // The entry left keeps the selection when its edits could not be saved: it is not played again
        // in place of the next one.
        if (host_.selectedPlaylistEntry() != next)
            return false;
    }
    host_.setPlayNextInterval(options.fileGapTenths * 100);
    host_.setPlayNextEnabled(true);
    return true;
}

// Example with starts 0, 5 and 9: at p = 6 row 0 is passed over because row 1 has started too, and
// row 1 is selected because row 2 starts later. Rows whose whole span was missed between two calls
// are skipped.
void Playback::selectTimedRow(uint32_t p)
{
    const int count = int(CaptionTimes.size());
    // The caption list may hold fewer rows now than when the times were taken.
    auto select = [&](int row) {
        if (row < host_.captionRowCount())
            host_.selectCaptionRow(row);
    };
    // Forward only, from NextTimedRow; a row without a time (-1, the latest of all) ends the search.
    for (int i = NextTimedRow; i < count; ++i) {
        const uint32_t t = uint32_t(CaptionTimes[size_t(i)]);
        // Stored before the tests, so the next call resumes at this row. Reaching the last index
        // also tells TimerSpectrumTimer that no caption is outstanding.
        NextTimedRow = i;
        if (t > p)
            return;
        if (t == p) {
            select(i);
            return;
        }
        if (i != count - 1 && uint32_t(CaptionTimes[size_t(i) + 1]) > p) {
            select(i);
            return;
        }
    }
}

// Order matters: the end of the stream is handled first and may change PlayState, then the meters
// are drawn, then the caption is chosen by the state that is left.
void Playback::TimerSpectrumTimer()
{
    if (!AudioAvailable)
        return;
    uint32_t pos = 0;
    uint64_t bytes = 0;
    const bool streamStopped = audio_.state(AudioStream) == kAudioStopped;
    if (PlayState == 2 || PlayState == 4) {
        if (!streamStopped) {
            bytes = audio_.position(AudioStream);
            pos = truncatedSeconds(audio_, AudioStream, bytes);
            // An unknown length shows 0 percent instead of dividing by zero.
            if (PlayState == 2)
                host_.setProgress(AudioLengthBytes ? int(bytes * 100 / AudioLengthBytes) : 0);
        } else if (PlayState == 4) {
            host_.setProgress(0);
            host_.recordStop();
            host_.processMessages();
        } else if (CaptionTimes.empty() || NextTimedRow == int(CaptionTimes.size()) - 1) {
            host_.setProgress(0);
            // Must come before playModeAfterEnd: stopping disables the play-next timer, which
            // would undo the arming, and it sets state 1, from which CButtonPlayClick starts.
            CButtonStopClick();
            host_.processMessages();
            if (playModeAfterEnd())
                return;
        }
        // Otherwise the audio ended before the last timed row: playback stays in state 2 until stopped.
    }

    audio_.spectrum(AudioStream, FftBuffer);
    if (SpectrumDisplay)
        SpectrumDisplay->DrawSpectrum(FftBuffer, PlayState, pos, uint32_t(AudioLengthSecs));
    int left = 0, right = 0;
    // pos stays 0 when paused or stopped and during the first second, so the level bars then get
    // 0.
    if (pos != 0) {
        uint32_t level = audio_.level(AudioStream);
        // The low 16 bits are the left channel, the high 16 the right. Full scale 32768 gives 100
        // and 16384 gives 50.
        left = int(((level & 0xFFFF) * 100) >> 15);
        right = int(((level >> 16) * 100) >> 15);
    }
    if (LevelMeter)
        LevelMeter->DrawLevels(left, right, PlayState);
    if (SpectrumDisplay || LevelMeter)
        host_.metersDrawn();

    if (PlayState == 2) {
        uint32_t p = TimesInTenths ? uint32_t(bytes * 10 / kAudioBytesPerSecond) : pos;
        // p is also 0 once the stream has ended before the last timed row; the selection then
        // stays put.
        if (p != 0)
            selectTimedRow(p);
    }
    if (std::string failure = audio_.takeDeviceFailure(); !failure.empty())
        sayFault("默认的音频设备出错，声音中断：" + failure + "。");
}

void Playback::TimerAutoPlayTimer()
{
    host_.setAutoPlayEnabled(false);
    const int step = host_.playbackOptions().jump == 1 ? 1 : 2;
    const int next = host_.selectedCaptionRow() + step;
    // With 5 rows and a step of 2, row 3 leads to 5, which is past the end, so the run finishes.
    if (next >= host_.captionRowCount()) {
        host_.setProgress(0);
        CButtonStopClick();
        host_.processMessages();
        playModeAfterEnd();
        return;
    }
    host_.selectCaptionRow(next);
    // Armed again only if still playing, so a pause or stop made during the selection is not
    // undone.
    if (PlayState == 2)
        host_.setAutoPlayEnabled(true);
}

void Playback::TimerPlayNextTimer()
{
    // Disabled first so that it fires once, even if the start below opens a message box whose loop
    // runs timers.
    host_.setPlayNextEnabled(false);
    CButtonPlayClick();
}

void Playback::sayFault(const std::string& text)
{
    // The box's own loop runs the timers: a list of files that all fail would otherwise stack boxes.
    if (sayingFault_)
        return;
    sayingFault_ = true;
    // The flag has to be cleared on a throw as well, or every later fault would be swallowed.
    try {
        host_.playbackFault(text);
    } catch (...) {
        sayingFault_ = false;
        throw;
    }
    sayingFault_ = false;
}
