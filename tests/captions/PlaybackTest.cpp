/*
 * Drives Playback through its click and timer handlers against a fake window and a fake audio
 * library, and checks the rows shown, the calls made and the PlayState reached. Time is simulated:
 * runFor moves the window clock and the audio together, fires the window timers that are due and
 * then runs the spectrum tick, which follows the audio position. Loading an entry sets PlayState
 * to 1, from which Play starts; 0 is nothing loaded, 2 playing, 3 paused and 4 recording. The last
 * test uses the device audio library over an instant output instead of the fake one.
 */
#include "captions/Playback.h"
#include "platform/FakeAudioLib.h"
#include "platform/InstantPcm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A window timer reduced to data. It does not fire by itself; runFor asks due and calls the
// handler.
struct WindowTimer {
    int interval = 0;
    bool enabled = false;
    int armedAt = 0;
    // An interval of 0 never comes due, even when enabled. Firing does not move armedAt, so a
    // timer that its handler neither re-arms nor turns off is due again at the next step.
    bool due(int now) const { return enabled && interval > 0 && now - armedAt >= interval; }
};

// The main window as playback sees it, with window-timer rules and a clock the test moves.
struct FakeWindow : PlaybackHost {
    PlaybackOptions options;
    bool isConnected = false;
    std::vector<int> linkToggledInState; // PlayState at each open or close of the link
    std::vector<AnsiString> keys;
    int selectedRow = -1;
    std::vector<std::pair<int, int>> shown; // (ms, row) for every change of selection
    int entries = 0;
    int selectedEntry = -1;
    int keepsSelection = -1; // the entry whose selection is refused (the one left could not be saved)
    std::function<void(int)> loadEntry;
    int progress = -1;
    WindowTimer autoPlay, playNext;
    int recordStops = 0;
    int meterPictures = 0;
    int now = 0;
    // Has to be set before a handler runs: menuSentClick, recordStop and refreshControls reach
    // PlayState through it.
    Playback* playback = nullptr;
    std::vector<std::pair<int, int>> plays; // (ms, entry) whenever a refresh sees state 2 begin
    int lastState = 0;

    PlaybackOptions playbackOptions() override { return options; }
    bool connected() override { return isConnected; }
    // One click toggles the link, whichever way it stands. The state is recorded at that moment so
    // that a test can check whether PlayState changed before or after the link.
    void menuSentClick() override
    {
        linkToggledInState.push_back(playback->PlayState);
        isConnected = !isConnected;
    }
    int captionRowCount() override { return int(keys.size()); }
    AnsiString captionKey(int row) override { return keys.at(size_t(row)); }
    int selectedCaptionRow() override { return selectedRow; }
    void selectCaptionRow(int row) override
    {
        // Selecting the row that is already selected leaves no trace in shown, so the lists the
        // tests expect hold changes, not calls.
        if (row != selectedRow)
            shown.push_back({now, row});
        selectedRow = row;
    }
    int playlistCount() override { return entries; }
    int selectedPlaylistEntry() override { return selectedEntry; }
    void selectPlaylistEntry(int entry) override
    {
        // A refusal keeps the old selection and skips loadEntry, so it can be noticed by reading
        // selectedPlaylistEntry back.
        if (entry == keepsSelection)
            return;
        selectedEntry = entry;
        if (loadEntry)
            loadEntry(entry);
    }
    void setProgress(int percent) override { progress = percent; }
    void setAutoPlayInterval(int ms) override { autoPlay.interval = ms; }
    void setAutoPlayEnabled(bool on) override { arm(autoPlay, on); }
    void setPlayNextInterval(int ms) override { playNext.interval = ms; }
    void setPlayNextEnabled(bool on) override { arm(playNext, on); }
    void refreshControls() override
    {
        // Logs the change into state 2, not each refresh during it. A replay of the same entry is
        // logged again if a refresh in between saw another state.
        if (playback->PlayState == 2 && lastState != 2)
            plays.push_back({now, selectedEntry});
        lastState = playback->PlayState;
    }
    void processMessages() override {}
    void recordStop() override
    {
        ++recordStops;
        playback->PlayState = 1;
    }
    void metersDrawn() override { ++meterPictures; }
    std::vector<std::string> faults;
    // Runs once, while the next fault is said: what the timers do while its box is open.
    std::function<void()> whileSaying;
    void playbackFault(const std::string& text) override
    {
        faults.push_back(text);
        // The hook is taken out before it runs, so a fault raised inside it cannot start it again.
        if (auto meanwhile = std::exchange(whileSaying, nullptr))
            meanwhile();
    }

    void arm(WindowTimer& timer, bool on)
    {
        // Enabling a timer that already runs starts its interval afresh.
        timer.enabled = on;
        timer.armedAt = now;
    }
};

fs::path tempFile(const std::string& name)
{
    // The process id keeps test processes running side by side from sharing a file.
    fs::path path = fs::temp_directory_path() / ("tellura-playback-" + std::to_string(getpid()) + "-" + name);
    // The content does not matter, as FakeAudioLib goes by the length entered in files. The
    // temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path) << "x";
    return path;
}

// Rounds to a whole frame before multiplying, so the result never falls inside a frame.
uint64_t secondsBytes(double seconds) { return uint64_t(seconds * kAudioFrequency + 0.5) * kAudioFrameBytes; }

struct PlaybackTest : ::testing::Test {
    FakeAudioLib audio;
    FakeWindow window;
    // Declared after audio and window, on which it is built, so it is destroyed before them.
    Playback playback{audio, window};
    std::string mp3 = tempFile("song.mp3").string();

    void SetUp() override { window.playback = &playback; }
    void TearDown() override { fs::remove(mp3); }

    // A lyric entry with its MP3 of the given length.
    void loadLyric(std::vector<AnsiString> keys, double seconds)
    {
        audio.files[mp3] = secondsBytes(seconds);
        playback.AudioFilePath = mp3;
        window.keys = std::move(keys);
        // Set directly and not through selectCaptionRow, so loading adds nothing to shown.
        window.selectedRow = -1;
        playback.PlayState = 1;
    }
    // An entry without audio, as a text file loads.
    void loadText(int rows)
    {
        // An empty path means there is no audio to follow, which leaves the stepping to the
        // auto-play timer.
        playback.AudioFilePath.clear();
        window.keys.clear();
        for (int i = 0; i < rows; ++i)
            window.keys.push_back(std::to_string(i));
        window.selectedRow = -1;
        playback.PlayState = 1;
    }

    // Moves the window clock on in 100 ms steps, the audio with it, and fires what is due.
    void runFor(int ms)
    {
        // The order within a step matters: the audio moves before the handlers run, so that the
        // tick sees the position belonging to the new time. A length that is no multiple of 100
        // runs on to the next full step.
        for (int end = window.now + ms; window.now < end;) {
            window.now += 100;
            for (auto& [handle, s] : audio.streams)
                audio.advance(handle, 0.1);
            if (window.autoPlay.due(window.now))
                playback.TimerAutoPlayTimer();
            // If the handler above has just armed this timer, armedAt equals now and it still
            // waits its full interval.
            if (window.playNext.due(window.now))
                playback.TimerPlayNextTimer();
            playback.TimerSpectrumTimer();
        }
    }
};

} // namespace

TEST(CaptionTagTime, ReadsHoursMinutesAndSecondsFromTheTag)
{
    // time is the total and seconds the last field alone: "[1:02:03]" gives 3600 + 120 + 3 = 3723
    // and 3. A whole minute such as "[01:00.00]" therefore has time 60 but seconds 0, which the
    // playback test below treats as untimed. A time of -1 marks an empty key.
    struct Case {
        const char* key;
        int32_t time;
        int32_t seconds;
    } cases[] = {
        {"", -1, 0},
        {"[00:01.50]", 1, 1},
        {"[00:07.00]", 7, 7},
        {"[01:00.00]", 60, 0},
        {"[1:02:03]", 3723, 3},
        {"[1:2:3:4]", 3720, 0}, // the seconds field "3:4" is not a number
        {"[00:ab.10]", 0, 0},
        {"[xx:05]", 5, 5},
        {"[42]", 42, 42},
        {"[-3]", -3, -3},
        {"[.5]", 0, 0},
        {"[", 0, 0},
        {"7", 0, 0},    // a text file's line index loses its only digit with the "brackets"
        {"123", 2, 2},  // ... and a longer one keeps its middle
        {"[99999999999:00]", 0, 0},
    };
    for (const auto& c : cases) {
        CaptionTagTime t = captionTagTime(c.key);
        EXPECT_EQ(t.time, c.time) << c.key;
        EXPECT_EQ(t.seconds, c.seconds) << c.key;
    }
}

TEST_F(PlaybackTest, TimedRowsFollowThePlayPositionAsOperatorsExpect)
{
    // A tick matches rows by whole seconds. In the first case 3.9 s counts as 3, so row 1, tagged
    // 3.20, shows at tick 3; 6.99 s counts as 6, so row 2 waits for tick 6 at 7 s.
    struct Case {
        const char* name;
        std::vector<AnsiString> keys;
        std::vector<double> positions;           // seconds, one tick each
        std::vector<std::pair<int, int>> shown;  // (tick index, row)
    } cases[] = {
        {"whole seconds", {"[00:01.50]", "[00:03.20]", "[00:07.00]"}, {0.5, 1, 2, 3.9, 5, 6.99, 7, 8}, {{1, 0}, {3, 1}, {6, 2}}},
        {"a row timed 0 shows at second 1", {"[00:00.00]", "[00:02.00]"}, {0, 0.9, 1, 2}, {{2, 0}, {3, 1}}},
        {"a row without a time stops the search", {"[00:01]", "", "[00:03]"}, {1, 2, 3, 4}, {{0, 0}}},
        {"the row before one without a time holds past its second", {"[00:01]", "", "[00:03]"}, {2}, {{0, 0}}},
        {"same time: first at t, last at t + 1", {"[00:02]", "[00:02]", "[00:02]", "[00:05]"}, {2, 3, 4, 5}, {{0, 0}, {1, 2}, {3, 3}}},
        {"same time: the row due at t + 1 wins", {"[00:02]", "[00:02]", "[00:03]"}, {2, 3}, {{0, 0}, {1, 2}}},
        {"the last of two rows sharing a time never shows", {"[00:01]", "[00:04]", "[00:04]"}, {1, 4, 5, 6}, {{0, 0}, {1, 1}}},
        {"the last row shows only on its second", {"[00:01]", "[00:03]"}, {1, 2, 4}, {{0, 0}}},
        {"forward only after a seek back", {"[00:01]", "[00:03]", "[00:05]"}, {1, 3, 5, 1, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"a seek forward catches up", {"[00:01]", "[00:03]", "[00:05]", "[00:07]", "[00:09]"}, {1, 8}, {{0, 0}, {1, 3}}},
        {"whole minutes count as untimed: tenths apart", {"[01:00.00]", "[02:00.00]", "[03:00.00]"}, {0.1, 0.4, 0.5, 1.0}, {{0, 0}, {2, 1}, {3, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are mode, auto caption, file gap, text gap and rows per step, with gaps in
        // tenths of a second. The text gap of 5 is what puts the rows of the whole-minutes case at
        // 0.5 s and 1.0 s.
        window.options = {kPlayFileOnce, true, 0, 5, 1};
        window.shown.clear();
        // 60 s of audio keeps the positions used here, 8 s at the most, far from the end, so state
        // 2 lasts through the case.
        loadLyric(c.keys, 60);
        playback.CButtonPlayClick();
        std::vector<std::pair<int, int>> shown;
        for (size_t tick = 0; tick < c.positions.size(); ++tick) {
            audio.last()->position = secondsBytes(c.positions[tick]);
            // window.now stands still in this test, so the times in shown say nothing; the entries
            // a tick adds are paired with that tick's index instead.
            size_t before = window.shown.size();
            playback.TimerSpectrumTimer();
            for (size_t i = before; i < window.shown.size(); ++i)
                shown.push_back({int(tick), window.shown[i].second});
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(playback.PlayState, 2);
        // Closes the link, so that the next case starts as this one did.
        playback.CButtonStopClick();
    }
}

TEST_F(PlaybackTest, AudioEndingBeforeTheLastTimedRowLeavesPlaybackInState2)
{
    window.options.autoCaption = true;
    // The audio is over at 3 s while row 1 still waits for second 30. The end of the audio alone
    // does not end the file as long as a timed row is outstanding.
    loadLyric({"[00:01]", "[00:30]"}, 3);
    playback.CButtonPlayClick();
    runFor(5000);
    EXPECT_EQ(audio.last()->state, kAudioStopped);
    EXPECT_EQ(playback.PlayState, 2);
    EXPECT_EQ(window.shown, (std::vector<std::pair<int, int>>{{1000, 0}}));
}

TEST_F(PlaybackTest, TheFileEndsWithItsAudioOnceTheLastTimedRowIsReachedOrWithoutTimes)
{
    // With captions on, both rows are reached by 2 s, before the audio ends. With captions off the
    // times do not count and no row is shown. Either way the state changes between 2.9 s and 3.1
    // s.
    for (bool autoCaption : {true, false}) {
        SCOPED_TRACE(autoCaption);
        window.options.autoCaption = autoCaption;
        window.shown.clear();
        loadLyric({"[00:01]", "[00:02]"}, 3);
        playback.CButtonPlayClick();
        runFor(2900);
        EXPECT_EQ(playback.PlayState, 2);
        runFor(200);
        EXPECT_EQ(playback.PlayState, 1);
        EXPECT_EQ(window.progress, 0);
        EXPECT_EQ(window.shown.size(), autoCaption ? 2u : 0u);
    }
}

TEST_F(PlaybackTest, UntimedRowsStepByTheTextGap)
{
    struct Case {
        // Rows to advance per step. With 3 rows a jump of 2 shows rows 0 and 2; the next would be
        // 4, past the end.
        int jump;
        std::vector<std::pair<int, int>> shown;
        // The last row keeps its full gap before the file ends: 3 rows x 2 s is 6000 ms, and 2
        // rows x 2 s is 4000 ms.
        int endsAt;
    } cases[] = {
        {1, {{0, 0}, {2000, 1}, {4000, 2}}, 6000},
        {2, {{0, 0}, {2000, 2}}, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jump);
        // A fresh window has its clock at 0 and an empty log. It is assigned in place, so playback
        // still refers to it, but the pointer back to playback is lost and has to be set again.
        window = FakeWindow{};
        window.playback = &playback;
        window.options = {kPlayFileOnce, true, 0, 20, c.jump};
        loadText(3);
        playback.CButtonPlayClick();
        // One step short of the end, all rows have been shown but the state is still 2.
        runFor(c.endsAt - 100);
        EXPECT_EQ(window.shown, c.shown);
        EXPECT_EQ(playback.PlayState, 2);
        runFor(100);
        EXPECT_EQ(playback.PlayState, 1);
        EXPECT_FALSE(window.autoPlay.enabled);
    }
}

TEST_F(PlaybackTest, PlayModesChainThePlaylistAfterTheFileGap)
{
    // Each entry: two untimed rows 1 s apart, so it ends 2 s after it starts; the file gap is 1.5 s.
    struct Case {
        const char* name;
        int mode;
        int startEntry;
        int fileGap;
        // An entry started at 0 ends at 2000, and 1500 of gap makes 3500. The second one ends at
        // 5500, so a third start would come at 7000, outside the 6 s.
        std::vector<std::pair<int, int>> plays; // (ms, entry) within 6 s
        int refused = -1;                       // an entry that cannot be selected
    } cases[] = {
        {"once", kPlayFileOnce, 1, 15, {{0, 1}}},
        {"loop file", kLoopFile, 1, 15, {{0, 1}, {3500, 1}}},
        {"list once, middle", kPlayListOnce, 1, 15, {{0, 1}, {3500, 2}}},
        {"list once, last", kPlayListOnce, 2, 15, {{0, 2}}},
        {"loop list, middle", kLoopList, 0, 15, {{0, 0}, {3500, 1}}},
        {"loop list, last wraps", kLoopList, 2, 15, {{0, 2}, {3500, 0}}},
        {"a gap of 0 never fires", kLoopFile, 1, 0, {{0, 1}}},
        {"list once, the next entry refused", kPlayListOnce, 1, 15, {{0, 1}}, 2},
        {"loop list, the next entry refused", kLoopList, 2, 15, {{0, 2}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = FakeWindow{};
        window.playback = &playback;
        window.options = {c.mode, true, c.fileGap, 10, 1};
        window.entries = 3;
        // In the refused cases the entry due next is the one refused, and the chain has to stop
        // there instead of playing the old entry again.
        window.keepsSelection = c.refused;
        // Has to be in place before the entry is selected below, since selecting is what loads the
        // rows and sets state 1.
        window.loadEntry = [this](int) { loadText(2); };
        window.selectPlaylistEntry(c.startEntry);
        playback.CButtonPlayClick();
        runFor(6000);
        EXPECT_EQ(window.plays, c.plays);
    }
}

TEST_F(PlaybackTest, PauseThenPlayRestartsAndPauseThenContinueGoesOn)
{
    window.options.autoCaption = true;
    // Row 1 at 9 s and the end at 10 s lie beyond the time played here, so nothing ends by itself
    // during the test.
    loadLyric({"[00:01]", "[00:09]"}, 10);
    playback.CButtonPlayClick();
    runFor(3000);
    playback.CButtonPauseClick();
    EXPECT_EQ(playback.PlayState, 3);
    EXPECT_EQ(audio.last()->state, kAudioPaused);
    runFor(1000);
    EXPECT_EQ(audio.last()->position, secondsBytes(3));

    // Continuing keeps the stream and its position, so one more second leads from 3 s to 4 s.
    playback.CButtonPlayFromHereClick();
    EXPECT_EQ(audio.calls.back(), "play " + std::to_string(playback.AudioStream));
    runFor(1000);
    EXPECT_EQ(audio.last()->position, secondsBytes(4));

    playback.CButtonPauseClick();
    // Play from state 3 starts over with a new stream, so the old handle is kept here to look it
    // up afterwards.
    AudioHandle before = playback.AudioStream;
    playback.CButtonPlayClick();
    EXPECT_EQ(audio.calls.back(), "restart " + std::to_string(playback.AudioStream));
    EXPECT_EQ(audio.last()->position, 0u);
    EXPECT_EQ(audio.find(before), nullptr); // reopened, the old stream freed
    EXPECT_EQ(playback.PlayState, 2);
}

TEST_F(PlaybackTest, PauseAndContinueWithoutAudioHoldAndResumeTheStepping)
{
    window.options = {kPlayFileOnce, true, 0, 20, 1};
    loadText(3);
    playback.CButtonPlayClick();
    // This is halfway through the 2 s gap of row 0. Continuing arms the full 2000 ms again, not
    // the second that was left, so row 1 comes 2 s after the click.
    runFor(1000);
    playback.CButtonPauseClick();
    EXPECT_FALSE(window.autoPlay.enabled);
    runFor(5000);
    EXPECT_EQ(window.selectedRow, 0);
    playback.CButtonPlayFromHereClick();
    EXPECT_TRUE(window.autoPlay.enabled);
    EXPECT_EQ(window.autoPlay.interval, 2000);
    runFor(2000);
    EXPECT_EQ(window.selectedRow, 1);
}

TEST_F(PlaybackTest, StopSetsState1BeforeClosingTheLinkAndRewinds)
{
    window.options.autoCaption = true;
    loadLyric({"[00:01]"}, 10);
    playback.CButtonPlayClick();
    EXPECT_TRUE(window.isConnected); // play opened the link
    runFor(2000);
    // Drops the calls made by Play, so that the comparison below covers Stop alone.
    audio.calls.clear();
    playback.CButtonStopClick();
    // The first 1 is Play opening the link before it sets state 2; the second is Stop closing it
    // after it has set state 1.
    EXPECT_EQ(window.linkToggledInState, (std::vector<int>{1, 1}));
    EXPECT_FALSE(window.isConnected);
    std::string h = std::to_string(playback.AudioStream);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop " + h, "seek " + h + " 0"}));
    EXPECT_EQ(playback.PlayState, 1);
    EXPECT_EQ(window.progress, 0);
}

TEST_F(PlaybackTest, CommandsOutsideTheirStatesDoNothing)
{
    // States 1 and 3 are left out because Play does act there.
    for (int state : {0, 2, 4}) {
        playback.PlayState = state;
        playback.CButtonPlayClick();
        EXPECT_EQ(playback.PlayState, state);
    }
    // State 1 belongs to this list: a stopped entry has nothing to stop, pause or continue.
    for (int state : {0, 1, 4}) {
        playback.PlayState = state;
        playback.CButtonStopClick();
        playback.CButtonPauseClick();
        playback.CButtonPlayFromHereClick();
        EXPECT_EQ(playback.PlayState, state);
    }
    // An unchanged state is not enough: an ignored command must not touch the link or the audio
    // library either.
    EXPECT_TRUE(window.linkToggledInState.empty());
    EXPECT_TRUE(audio.calls.empty());
}

TEST_F(PlaybackTest, AClickOnTheProgressBarSeeksOnlyWhilePlaying)
{
    loadLyric({}, 10);
    playback.CButtonPlayClick();
    // The arguments are the x of the click and the width of the bar: 50 of 100 over 10 s is 5 s.
    playback.ProgressBarPlayMouseDown(50, 100);
    EXPECT_EQ(audio.last()->position, secondsBytes(5));
    // A width of 0 gives no proportion to work with, so the click is ignored and the position
    // stays at 5 s.
    playback.ProgressBarPlayMouseDown(10, 0);
    EXPECT_EQ(audio.last()->position, secondsBytes(5));
    EXPECT_EQ(playback.NextTimedRow, 0);
    playback.CButtonPauseClick();
    // 90 of 100 would be 9 s, but in state 3 the click is ignored.
    playback.ProgressBarPlayMouseDown(90, 100);
    EXPECT_EQ(audio.last()->position, secondsBytes(5));
}

TEST_F(PlaybackTest, WithoutTheAudioLibraryPlayOnlyOpensTheLinkAndSetsState2)
{
    playback.AudioAvailable = false;
    window.options.autoCaption = true;
    loadLyric({"[00:01]"}, 10);
    playback.CButtonPlayClick();
    EXPECT_EQ(playback.PlayState, 2);
    EXPECT_TRUE(window.isConnected);
    EXPECT_TRUE(audio.calls.empty());
    // The ticks go on, yet without the library they neither detect an end of the audio nor draw a
    // meter picture.
    runFor(3000);
    EXPECT_EQ(playback.PlayState, 2);
    EXPECT_EQ(window.meterPictures, 0);
}

TEST_F(PlaybackTest, AnMp3ThatDoesNotOpenReadsAsEndedAndZeroLengths)
{
    // With captions off no timed row can hold the file open, so its end depends on the audio
    // alone.
    window.options.autoCaption = false;
    loadLyric({}, 10);
    // loadLyric has entered the length in files; removing it makes the open fail although the file
    // exists on disk.
    audio.files.clear();
    playback.CButtonPlayClick();
    EXPECT_EQ(playback.AudioStream, kNoStream);
    EXPECT_EQ(playback.AudioLengthBytes, 0u);
    // One tick is enough, because a stream that never opened counts as ended.
    runFor(100);
    EXPECT_EQ(playback.PlayState, 1);
}

TEST_F(PlaybackTest, PlayingWhatCannotSoundSaysWhyNamingTheFileAndKeepsTheStates)
{
    struct Case {
        const char* name;
        bool device;
        bool audioFile;
        bool autoCaption;
        StreamFailure failure; // None: the file opens
        std::string said;      // after the file's name, or the whole text without a file
    } cases[] = {
        {"no device, an MP3", false, true, true, StreamFailure::None, "”：不能打开默认的音频设备。"},
        {"no device, untimed stepping", false, false, true, StreamFailure::None, "不能自动播放字幕：不能打开默认的音频设备。"},
        {"no device, nothing to run", false, false, false, StreamFailure::None, ""},
        {"an empty MP3", true, true, true, StreamFailure::Empty, "”：文件是空的（0字节）。"},
        {"random bytes", true, true, false, StreamFailure::NotDecodable, "”：不是可以解码的MP3文件。"},
        {"unreadable", true, true, true, StreamFailure::Unreadable, "”：文件不能读取。"},
        {"a good MP3", true, true, true, StreamFailure::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One playback serves all the cases, so the device flag, the link and the fault list are
        // set anew for each.
        playback.AudioAvailable = c.device;
        window.options.autoCaption = c.autoCaption;
        window.isConnected = false;
        window.faults.clear();
        if (c.audioFile) {
            loadLyric({"[00:01]", "[00:02]"}, 10);
            // loadLyric has just entered the MP3 in files, and that is undone before the failure
            // is set. The failure entry stays for later cases; the last one expects a file that is
            // entered again to open.
            if (c.failure != StreamFailure::None) {
                audio.files.clear();
                audio.failures[mp3] = c.failure;
            }
        } else {
            loadText(2);
        }
        playback.CButtonPlayClick();
        // A fault is reported but does not hold Play back: the state and the link come out the
        // same with and without one.
        EXPECT_EQ(playback.PlayState, 2);
        EXPECT_TRUE(window.isConnected);
        if (c.said.empty()) {
            EXPECT_TRUE(window.faults.empty());
        } else {
            // ASSERT leaves the test here if nothing was said, before the next line reads the
            // first element.
            ASSERT_EQ(window.faults.size(), 1u);
            EXPECT_EQ(window.faults[0], c.audioFile ? "不能播放音频文件“" + mp3 + c.said : c.said);
        }
        playback.CButtonStopClick();
    }
}

TEST_F(PlaybackTest, ADeviceFailingWhilePlayingIsSaidOnceAndTheClockGoesOn)
{
    window.options.autoCaption = true;
    loadLyric({"[00:01]", "[00:03]"}, 10);
    playback.CButtonPlayClick();
    runFor(500);
    // Set at 0.5 s and followed by 30 ticks, which together must report it once. Row 1 is due at
    // second 3 and the run lasts to 3.5 s, so the rows are seen to move on without sound.
    audio.deviceFailure = "Input/output error";
    runFor(3000);
    EXPECT_EQ(window.faults, std::vector<std::string>{"默认的音频设备出错，声音中断：Input/output error。"});
    EXPECT_EQ(window.selectedRow, 1);
    EXPECT_EQ(playback.PlayState, 2);
}

TEST_F(PlaybackTest, AFaultIsNotSaidWhileAnotherIsBeingSaid)
{
    loadLyric({"[00:01]"}, 10);
    playback.CButtonPlayClick();
    // Runs while "first" is being reported, like a timer firing under an open message box. The
    // tick inside it meets "second" and has to stay silent. "third" comes after the report has
    // returned and is said, so the silence ends with the report.
    window.whileSaying = [&] {
        audio.deviceFailure = "second";
        playback.TimerSpectrumTimer();
    };
    audio.deviceFailure = "first";
    playback.TimerSpectrumTimer();
    audio.deviceFailure = "third";
    playback.TimerSpectrumTimer();
    EXPECT_EQ(window.faults, (std::vector<std::string>{"默认的音频设备出错，声音中断：first。",
                                                       "默认的音频设备出错，声音中断：third。"}));
}

TEST_F(PlaybackTest, TheTickFeedsTheMetersAndTheProgress)
{
    playback.SpectrumDisplay = std::make_unique<TSpectrum>(162, 70);
    playback.LevelMeter = std::make_unique<TVolume>(22, 70);
    loadLyric({}, 20);
    playback.openAudio();
    EXPECT_EQ(playback.AudioLengthSecs, 20);
    playback.CButtonPlayClick();
    // The low word is the left level and the high word the right, with 32768 as full scale. These
    // are 100 and 50 percent, or heights 70 and 35 on the 70-row meter.
    audio.last()->level = 16384u << 16 | 32768u; // right half, left full
    audio.last()->spectrum[5] = 0.2f;
    runFor(5000);
    // 5 s of 20 s is 25 percent; the same 5000 ms in ticks of 100 ms make the 50 meter pictures
    // checked below.
    EXPECT_EQ(window.progress, 25);
    EXPECT_EQ(playback.FftBuffer[5], 0.2f);
    const Bitmap& levels = playback.LevelMeter->bitmap();
    EXPECT_EQ(levels.pixel(2, 0), fromColorRef(0x00FFFF)); // left peak at full scale
    EXPECT_EQ(levels.pixel(12, 35), fromColorRef(0x00FFFF)); // right peak at 35
    // Row 34 lies just above the right peak and has to stay unlit.
    EXPECT_EQ(levels.pixel(12, 34), Rgb{});
    EXPECT_EQ(playback.SpectrumDisplay->bitmap().pixel(0, 35), (Rgb{255, 127, 0}));
    EXPECT_EQ(window.meterPictures, 50);
}

TEST_F(PlaybackTest, TheEndOfARecordingsAudioEndsTheRecording)
{
    loadLyric({}, 1);
    playback.openAudio();
    // The recording is set up by hand: the stream is started directly and the state put to 4, with
    // no click handler involved.
    audio.play(playback.AudioStream, true);
    playback.PlayState = 4;
    runFor(900);
    EXPECT_EQ(window.recordStops, 0);
    EXPECT_EQ(window.progress, -1); // recording does not move the bar
    // Stop does not end a recording. The end of its 1 s of audio does, within the 200 ms that
    // follow.
    playback.CButtonStopClick();
    EXPECT_EQ(playback.PlayState, 4);
    runFor(200);
    // The fake's recordStop puts the state back to 1, so ticks after the end do not ask for a
    // second stop.
    EXPECT_EQ(window.recordStops, 1);
    EXPECT_EQ(window.progress, 0);
}

TEST(PlaybackOnAnInstantDevice, RowsStepAtTheirTimesByTheClock)
{
    // Atomic because the clock function can be called from the output thread while the test moves
    // the time. The start at 3000 means that a position has to be counted from the moment play
    // began, not from the clock's zero.
    std::atomic<int64_t> nowMs{3000};
    auto audio = createDeviceAudioLib(std::make_unique<InstantPcm>(),
                                      [&] { return std::chrono::milliseconds(nowMs.load()); });
    ASSERT_TRUE(audio->init(-1, kAudioFrequency));
    FakeWindow window;
    Playback playback(*audio, window);
    window.playback = &playback;
    window.options.autoCaption = true;
    window.keys = {"[00:00]", "[00:01]", "[00:02]"};
    playback.AudioFilePath = TELLURA_SOURCE_DIR "/tests/fixtures/audio/tone.mp3"; // 2 s
    playback.PlayState = 1;
    playback.CButtonPlayClick();
    // The output thread runs on real time; the ticks wait for it to have written up to the clock.
    auto tickAt = [&](int ms) {
        nowMs = 3000 + ms;
        window.now = ms;
        // Gives up after 2000 waits of at least 1 ms, so a stalled output thread leads to failed
        // expectations and not to an endless wait. The state check ends the wait once the 2 s tone
        // is over, since the position cannot reach the later targets.
        for (int i = 0; i < 2000 && audio->state(playback.AudioStream) == kAudioPlaying
                        && audio->position(playback.AudioStream) < uint64_t(ms) * kAudioBytesPerSecond / 1000;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        playback.TimerSpectrumTimer();
    };
    // Runs on past the 2 s tone to cover the ticks after its end. The window timers are not fired
    // here, so the rows move by the spectrum tick alone.
    for (int ms = 100; ms <= 2500; ms += 100)
        tickAt(ms);
    EXPECT_EQ(window.shown, (std::vector<std::pair<int, int>>{{1000, 1}}))
        << "row 0 at second 1 gives way to row 1 due then; the audio ends before row 2";
    // Row 2 was not reached, so the end of the audio does not end the file, as with the fake
    // library above.
    EXPECT_EQ(playback.PlayState, 2);
    audio->free();
}
