/*
 * Drives AudioLib through two fixtures whose clocks the tests move by hand. SilentDevice reads its
 * time from a plain variable, so a position can be checked to the frame right after the clock is
 * advanced. InstantDevice hands in an InstantPcm that an output thread fills in real time, so its
 * clock is atomic and its tests poll until the position arrives. The usual path is open, play,
 * advance, then compare the byte position with bytesAt of the expected frame. Both fixtures call
 * init before a test body and free after it.
 */
#include "platform/AudioLib.h"
#include "platform/InstantPcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// tests/fixtures/audio/make_tone.sh: 0.5 s of silence, then 1.5 s of a tone on FFT bin 46, half scale on
// the left and quarter scale on the right.
const std::string kTone = TELLURA_SOURCE_DIR "/tests/fixtures/audio/tone.mp3";
// 0.5 s + 1.5 s at 44100 frames a second: 2 * 44100 = 88200.
constexpr uint64_t kToneFrames = 88200;
// First frame of the tone: 0.5 * 44100 = 22050.
constexpr int64_t kOnsetFrame = 22050;
constexpr int kToneBin = 46;
// Samples per channel in one MPEG-1 Layer III frame; half of it is the margin on either side of
// the onset.
constexpr int64_t kMp3FrameSamples = 1152;

// AudioLib counts positions and lengths in bytes. The cast comes before the product, so a negative
// frame would wrap to a huge value.
uint64_t bytesAt(int64_t frame) { return uint64_t(frame) * kAudioFrameBytes; }

struct SilentDevice : ::testing::Test {
    std::chrono::nanoseconds now{5s}; // a clock that does not start at 0
    // The lambda reads now on each call, so adding to now moves the device's time at once. now is
    // declared first so that it exists before audio and outlives it.
    std::unique_ptr<AudioLib> audio = createSilentAudioLib([this] { return now; });

    // A fatal failure here makes gtest skip the test body, so no test runs on a device that did
    // not open.
    void SetUp() override { ASSERT_TRUE(audio->init(-1, kAudioFrequency)); }
    // Some tests have already called free by now, so it must accept a second call.
    void TearDown() override { audio->free(); }

    // Uses EXPECT, so a failed open is recorded but the test goes on with kNoStream.
    AudioHandle openTone()
    {
        AudioHandle stream = audio->streamCreateFile(kTone);
        EXPECT_NE(stream, kNoStream);
        return stream;
    }
    // level packs both channels into one word, left in the low half: 0x20004000 is left 0x4000 =
    // 16384 and right 0x2000 = 8192.
    uint32_t left(AudioHandle s) { return audio->level(s) & 0xFFFF; }
    uint32_t right(AudioHandle s) { return audio->level(s) >> 16; }
};

// The process id keeps test processes running at once from sharing a file. The temporary ofstream
// is closed at the end of its statement, so the bytes are written before the path is returned. The
// caller removes the file.
fs::path writeTemp(const std::string& name, const std::string& bytes)
{
    fs::path path = fs::temp_directory_path() / ("tellura-audio-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

// 88200 is no multiple of 1152: 76 MP3 frames hold 87552 samples and 77 hold 88704. A length
// counted in whole MP3 frames would therefore fail here.
TEST_F(SilentDevice, LengthIsTheEncodedSamplesWithoutEncoderDelayOrPadding)
{
    AudioHandle stream = openTone();
    EXPECT_EQ(audio->length(stream), bytesAt(kToneFrames));
    EXPECT_DOUBLE_EQ(audio->bytesToSeconds(stream, audio->length(stream)), 2.0);
    EXPECT_EQ(audio->state(stream), kAudioStopped);
    EXPECT_EQ(audio->position(stream), 0u);
}

TEST_F(SilentDevice, PositionIsWhatTheClockSaysWasPlayedAndTheEndStops)
{
    AudioHandle stream = openTone();
    audio->play(stream, true);
    EXPECT_EQ(audio->state(stream), kAudioPlaying);
    EXPECT_EQ(audio->position(stream), 0u);
    now += 1s;
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency));
    // 1 ms is 44.1 frames; the fraction is dropped.
    now += 1ms;
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency + 44));

    audio->pause(stream);
    // Time that passes while paused must not count when play resumes.
    now += 10s;
    EXPECT_EQ(audio->state(stream), kAudioPaused);
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency + 44));
    // false resumes where the pause left off, while true below starts again from frame 0.
    audio->play(stream, false);
    now += 100ms;
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency + 44 + 4410));

    // Frame 48554 + 44100 would be 92654, past the 88200 of the tone, so the position stays at the
    // length and the state turns to stopped without a call to stop.
    now += 1s;
    EXPECT_EQ(audio->state(stream), kAudioStopped);
    EXPECT_EQ(audio->position(stream), audio->length(stream));

    audio->play(stream, true);
    now += 1s;
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency));
}

// 100 h are 3.6e14 ns; times 44100 that is about 1.59e19, above the signed 64-bit maximum of about
// 9.2e18. Converting absolute clock time to frames that way would overflow, while 1.5 s since the
// start gives 66150.
TEST_F(SilentDevice, HoursOfPlayingKeepTheClockExactly)
{
    // Only a stream's distance from its start matters, however long the device has been open.
    now += std::chrono::hours(100);
    AudioHandle stream = openTone();
    audio->play(stream, true);
    now += 1500ms;
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency * 3 / 2));
}

TEST_F(SilentDevice, SeekLandsOnTheRequestedSampleInEveryState)
{
    AudioHandle stream = openTone();
    audio->seek(stream, bytesAt(kAudioFrequency) + 3); // rounds down to the frame
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency));
    // Playing without a restart keeps the position sought while stopped: 44100 + 11025 = 55125.
    audio->play(stream, false);
    now += 250ms;
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency * 5 / 4));
    // A seek while playing also restarts the time count, so the next second is added to frame 1000
    // and not to the old start.
    audio->seek(stream, bytesAt(1000));
    EXPECT_EQ(audio->position(stream), bytesAt(1000));
    now += 1s;
    EXPECT_EQ(audio->position(stream), bytesAt(1000 + kAudioFrequency));
    audio->seek(stream, bytesAt(kToneFrames) * 3);
    EXPECT_EQ(audio->position(stream), audio->length(stream));
    EXPECT_EQ(audio->state(stream), kAudioStopped);
}

TEST_F(SilentDevice, TheDecodedToneStartsWhereItWasEncoded)
{
    // Level and spectrum look at the last 1024 frames heard, so a seek that missed by a frame's worth
    // (or an encoder delay left in) would move the onset past these marks.
    AudioHandle stream = openTone();
    audio->play(stream, true);
    // The clock stands still here, so only the seek moves the position. Frame 21474 has just
    // silence behind it. At 22626 below, 576 of the last 1024 frames hold the tone. An error of
    // one MP3 frame, 1152, would turn one of the two results around.
    audio->seek(stream, bytesAt(kOnsetFrame - kMp3FrameSamples / 2));
    EXPECT_LT(left(stream), 1000u);
    audio->seek(stream, bytesAt(kOnsetFrame + kMp3FrameSamples / 2));
    EXPECT_GT(left(stream), 12000u);
}

TEST_F(SilentDevice, LevelFollowsEachChannelsAmplitude)
{
    AudioHandle stream = openTone();
    audio->play(stream, true);
    now += 1500ms;
    // Half of 32768 is 16384 and a quarter is 8192; the margin of about a tenth leaves room for
    // lossy coding.
    EXPECT_NEAR(left(stream), 16384, 1600);
    EXPECT_NEAR(right(stream), 8192, 800);
    audio->pause(stream);
    // A paused stream reports silence although it keeps its position.
    EXPECT_EQ(audio->level(stream), 0u);
}

TEST_F(SilentDevice, SpectrumPeaksInTheTonesBin)
{
    AudioHandle stream = openTone();
    SpectrumBuffer bins;
    // A value no result here comes near, so bins that spectrum failed to write would show up.
    bins.fill(7.0f);
    audio->play(stream, true);
    now += 200ms; // silence only
    audio->spectrum(stream, bins);
    EXPECT_LT(*std::max_element(bins.begin(), bins.end()), 0.01f);

    // 1.2 s is frame 52920, so the last 1024 frames lie well inside the tone.
    now += 1s;
    audio->spectrum(stream, bins);
    auto peak = std::max_element(bins.begin(), bins.end());
    EXPECT_EQ(peak - bins.begin(), kToneBin);
    EXPECT_NEAR(*peak, 0.375f, 0.05f); // the mix of 1/2 and 1/4 scale
    EXPECT_LT(bins[kToneBin + 10], *peak / 100);

    // A stopped stream zeroes the buffer, whereas a handle without a stream leaves it as it was
    // (see NoStreamIsHarmlessAndStopped).
    audio->stop(stream);
    audio->spectrum(stream, bins);
    EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
}

// b starts 500 ms after a on the same clock, so at 1 s they stand at frames 44100 and 22050.
// Freeing a must not disturb b, and the old handle of a then reads as length 0.
TEST_F(SilentDevice, StreamsPlayIndependently)
{
    AudioHandle a = openTone();
    AudioHandle b = openTone();
    EXPECT_NE(a, b);
    audio->play(a, true);
    now += 500ms;
    audio->play(b, true);
    now += 500ms;
    EXPECT_EQ(audio->position(a), bytesAt(kAudioFrequency));
    EXPECT_EQ(audio->position(b), bytesAt(kAudioFrequency / 2));
    audio->streamFree(a);
    EXPECT_EQ(audio->length(a), 0u);
    EXPECT_EQ(audio->position(b), bytesAt(kAudioFrequency / 2));
}

TEST_F(SilentDevice, WhatIsNotDecodableMp3GivesNoStreamAndSaysWhy)
{
    std::string tone;
    {
        std::ifstream in(kTone, std::ios::binary);
        tone.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
        StreamFailure why;
    } cases[] = {
        {"empty", "", StreamFailure::Empty},
        {"text", "[00:01.00]not audio at all\r\n[00:02.00]\xb2\xe2\xca\xd4\r\n", StreamFailure::NotDecodable},
        {"header only", tone.substr(0, 40), StreamFailure::NotDecodable},
        {"zeros", std::string(20000, '\0'), StreamFailure::NotDecodable},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so each file is removed before the next is written.
        fs::path path = writeTemp("bad.mp3", c.bytes);
        EXPECT_EQ(audio->streamCreateFile(path.string()), kNoStream) << c.name;
        EXPECT_EQ(audio->lastStreamFailure(), c.why) << c.name;
        fs::remove(path);
    }
    EXPECT_EQ(audio->streamCreateFile("/nonexistent/tellura/none.mp3"), kNoStream);
    EXPECT_EQ(audio->lastStreamFailure(), StreamFailure::Unreadable);
    // A folder counts as unreadable, just like a missing file, and not as empty or undecodable.
    EXPECT_EQ(audio->streamCreateFile(TELLURA_SOURCE_DIR "/tests/fixtures/audio"), kNoStream);
    EXPECT_EQ(audio->lastStreamFailure(), StreamFailure::Unreadable);
    // A successful open clears the reason left by the failure before it.
    EXPECT_NE(audio->streamCreateFile(kTone), kNoStream);
    EXPECT_EQ(audio->lastStreamFailure(), StreamFailure::None);
    // Without a device even the good file is refused, and the reason is the device, not the file.
    audio->free();
    EXPECT_EQ(audio->streamCreateFile(kTone), kNoStream);
    EXPECT_EQ(audio->lastStreamFailure(), StreamFailure::NoDevice);
}

TEST_F(SilentDevice, NoStreamIsHarmlessAndStopped)
{
    // 4711 stands for a handle that streamCreateFile never returned; it must behave like kNoStream
    // in each call.
    for (AudioHandle none : {kNoStream, AudioHandle(4711)}) {
        audio->play(none, true);
        audio->pause(none);
        audio->seek(none, 1000);
        audio->stop(none);
        audio->streamFree(none);
        EXPECT_EQ(audio->state(none), kAudioStopped);
        EXPECT_EQ(audio->length(none), 0u);
        EXPECT_EQ(audio->position(none), 0u);
        EXPECT_EQ(audio->level(none), 0u);
        SpectrumBuffer untouched;
        untouched.fill(0.5f);
        audio->spectrum(none, untouched);
        EXPECT_EQ(untouched[0], 0.5f);
    }
}

TEST_F(SilentDevice, FreeReleasesEveryStreamAndNothingOpensBeforeInit)
{
    AudioHandle stream = openTone();
    audio->free();
    EXPECT_EQ(audio->length(stream), 0u);
    EXPECT_EQ(audio->streamCreateFile(kTone), kNoStream);
    // version answers even between free and the next init.
    EXPECT_EQ(audio->version() >> 16, 0x0204u);
    ASSERT_TRUE(audio->init(-1, kAudioFrequency));
    EXPECT_NE(audio->streamCreateFile(kTone), kNoStream);
}

namespace {

// Runs AudioLib's device path against an InstantPcm. The clock is set by the test while the output
// thread works on its own time, so after advance a result may need a moment to appear.
struct InstantDevice : ::testing::Test {
    std::atomic<int64_t> nowNs{7'000'000'000};
    // The unique_ptr made below owns this object; pcm only reaches its counters and switches and
    // must not be deleted here. It has to be declared before audio, whose initialiser uses it.
    InstantPcm* pcm = new InstantPcm;
    std::unique_ptr<AudioLib> audio = createDeviceAudioLib(std::unique_ptr<PcmDevice>(pcm),
                                                           [this] { return std::chrono::nanoseconds(nowNs.load()); });

    void SetUp() override { ASSERT_TRUE(audio->init(-1, kAudioFrequency)); }
    void TearDown() override { audio->free(); }

    void advance(std::chrono::milliseconds step) { nowNs += std::chrono::nanoseconds(step).count(); }
    // The output thread runs on real time; what it reports is awaited, never timed.
    uint64_t positionOnceWritten(AudioHandle stream, uint64_t expected)
    {
        // Polls for about 2 s at most, then returns the last position even if it fell short, so
        // the caller's EXPECT shows the real value.
        for (int i = 0; i < 2000 && audio->position(stream) < expected; ++i)
            std::this_thread::sleep_for(1ms);
        return audio->position(stream);
    }
};

} // namespace

TEST_F(InstantDevice, PositionFollowsTheClockNeitherRunningAheadNorFreezing)
{
    AudioHandle stream = audio->streamCreateFile(kTone);
    ASSERT_NE(stream, kNoStream);
    audio->play(stream, true);
    std::this_thread::sleep_for(50ms); // the device would take the whole file in this time
    EXPECT_EQ(audio->position(stream), 0u);
    // The clock has not moved, so writing must stop at a small lead; the bound is 44100 / 5 =
    // 8820.
    EXPECT_LE(pcm->taken.load(), long(kAudioFrequency / 5)) << "writing keeps only a short lead";
    // Expects frames 11025, 22050 and 33075 exactly; the wait only ends once the position is
    // reached, so running ahead fails the comparison.
    for (int step = 1; step <= 3; ++step) {
        advance(250ms);
        EXPECT_EQ(positionOnceWritten(stream, bytesAt(step * kAudioFrequency / 4)), bytesAt(step * kAudioFrequency / 4));
    }
    // New audio is heard after what the device already took, at most a short lead.
    const double lead = double(bytesAt(kAudioFrequency / 8));
    audio->stop(stream);
    advance(1s);
    // stop keeps the position, and the second that passes afterwards adds nothing.
    EXPECT_EQ(audio->position(stream), bytesAt(kAudioFrequency * 3 / 4));
    audio->play(stream, false);
    advance(500ms);
    uint64_t expected = bytesAt(kAudioFrequency * 5 / 4);
    // Resumed at 0.75 s plus 0.5 s gives 1.25 s, frame 55125. The position may lag by up to the
    // lead, 5512 frames, so the wait ends that much earlier; the next check forbids passing the
    // expected frame.
    EXPECT_NEAR(double(positionOnceWritten(stream, expected - uint64_t(lead))), double(expected), lead);
    EXPECT_LE(audio->position(stream), expected);
    audio->seek(stream, bytesAt(kAudioFrequency / 2));
    advance(300ms);
    expected = bytesAt(kAudioFrequency * 8 / 10);
    EXPECT_NEAR(double(positionOnceWritten(stream, expected - uint64_t(lead))), double(expected), lead);
    EXPECT_LE(audio->position(stream), expected);
    advance(5s);
    // Called for its wait alone; the state is read once the end has been reached.
    positionOnceWritten(stream, bytesAt(kToneFrames));
    EXPECT_EQ(audio->state(stream), kAudioStopped);
    EXPECT_EQ(audio->position(stream), bytesAt(kToneFrames));
}

TEST_F(InstantDevice, AFailingDeviceIsSaidOnceAndKeepsTime)
{
    AudioHandle stream = audio->streamCreateFile(kTone);
    audio->play(stream, true);
    pcm->failing = true;
    advance(500ms);
    // The position goes on with the clock although the device refuses audio.
    EXPECT_EQ(positionOnceWritten(stream, bytesAt(kAudioFrequency / 2)), bytesAt(kAudioFrequency / 2));
    EXPECT_EQ(audio->takeDeviceFailure(), "No such device");
    advance(500ms);
    EXPECT_EQ(positionOnceWritten(stream, bytesAt(kAudioFrequency)), bytesAt(kAudioFrequency));
    // Taking the message clears it, and the same ongoing failure does not raise it again.
    EXPECT_EQ(audio->takeDeviceFailure(), "");
    pcm->failing = false;
    advance(300ms);
    for (int i = 0; i < 2000 && pcm->taken == 0; ++i)
        std::this_thread::sleep_for(1ms);
    pcm->failing = true;
    advance(300ms);
    // The clock has moved 500 + 500 + 300 + 300 ms since play: 1.6 s, frame 70560.
    positionOnceWritten(stream, bytesAt(kAudioFrequency * 16 / 10));
    EXPECT_EQ(audio->takeDeviceFailure(), "No such device") << "a new failure after the device took audio again";
}
