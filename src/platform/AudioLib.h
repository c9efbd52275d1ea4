#pragma once
// The audio library the program plays through. Positions and lengths are bytes of decoded 44100 Hz
// 16-bit stereo PCM. A stream handle of 0 is harmless everywhere and reads as stopped.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using AudioHandle = uint32_t;
constexpr AudioHandle kNoStream = 0;

// What state() reports.
enum AudioState : int {
    kAudioStopped = 0, // also at the end of the file and for no stream
    kAudioPlaying = 1,
    kAudioStalled = 2,
    kAudioPaused = 3,
};

constexpr uint32_t kAudioLibVersion = 0x02040000;
constexpr int kAudioFrequency = 44100;
constexpr int kAudioFrameBytes = 4; // 16-bit stereo
constexpr uint64_t kAudioBytesPerSecond = uint64_t(kAudioFrequency) * kAudioFrameBytes;
constexpr int kFftSize = 1024;
constexpr int kSpectrumBins = kFftSize / 2;
using SpectrumBuffer = std::array<float, kSpectrumBins>;

// Why the last streamCreateFile gave no stream.
enum class StreamFailure {
    None,
    NoDevice,     // the output device is not open
    Unreadable,   // missing, a folder, or no permission
    Empty,        // 0 bytes
    NotDecodable, // not MP3 audio this library can decode
};

class AudioLib {
public:
    virtual ~AudioLib() = default;

    // High 16 bits are the major and minor version; the program expects 0x0204.
    virtual uint32_t version() = 0;
    // device -1 = the default output. True on success.
    virtual bool init(int device, int frequency) = 0;
    // Releases the device and every stream.
    virtual void free() = 0;

    // The whole file as a stream (UTF-8 path); 0 when it cannot be opened or is not decodable MP3,
    // or when the device is not initialised.
    virtual AudioHandle streamCreateFile(const std::string& path) = 0;
    virtual StreamFailure lastStreamFailure() = 0;
    virtual void streamFree(AudioHandle stream) = 0;

    virtual uint64_t length(AudioHandle stream) = 0;
    // What has been heard so far: the device's queued audio does not count.
    virtual uint64_t position(AudioHandle stream) = 0;
    double bytesToSeconds(AudioHandle, uint64_t bytes) const { return double(bytes) / kAudioBytesPerSecond; }

    // restart: from the beginning; otherwise from the current position.
    virtual void play(AudioHandle stream, bool restart) = 0;
    virtual void pause(AudioHandle stream) = 0;
    // Stops where it is; the position stays.
    virtual void stop(AudioHandle stream) = 0;
    // Byte position, rounded down to a whole frame and kept within the length; the sample there is
    // the one heard next.
    virtual void seek(AudioHandle stream, uint64_t bytes) = 0;
    virtual AudioState state(AudioHandle stream) = 0;

    // Magnitudes of a 1024-point FFT of what was heard last (Hann window, both channels mixed; a
    // full-scale sine on a bin's centre reads about 1). Silence while the stream is not playing; the
    // buffer is left as it is for no stream.
    virtual void spectrum(AudioHandle stream, SpectrumBuffer& out) = 0;
    // Peak of what was heard last: low word left, high word right, each 0 to 32768; 0 when not playing.
    virtual uint32_t level(AudioHandle stream) = 0;

    // The device's own words for a failure while it played, once per failure; empty when none is new.
    // Positions keep following real time while the device fails.
    virtual std::string takeDeviceFailure() { return {}; }
};

// The sound device under the output thread, so that a test can stand in for ALSA.
class PcmDevice {
public:
    virtual ~PcmDevice() = default;
    virtual bool open() = 0;
    // Blocks while the device's buffer is full; the frames taken, or a negative error the device's
    // recovery could not mend, with its text in error.
    virtual long write(const int16_t* frames, long count, std::string& error) = 0;
    // Frames written but not heard yet.
    virtual long delay() = 0;
    // Forgets what is queued.
    virtual void drop() = 0;
    virtual void close() = 0;
};

// ALSA "default", or the silent device when TELLURA_AUDIO=null.
std::unique_ptr<AudioLib> createAudioLib();

// Nanoseconds of a monotonic clock; devices keep time by it.
using AudioClock = std::function<std::chrono::nanoseconds()>;
// Plays through the given device from a thread of its own. What the device reports as heard never runs
// ahead of the clock, and writing keeps at most a short lead over it, so a device that takes samples
// without pacing them (ALSA "null") keeps the same time as one that does.
std::unique_ptr<AudioLib> createDeviceAudioLib(std::unique_ptr<PcmDevice> device, AudioClock clock = {});

// A device that plays nothing and keeps real time: a playing stream's position is what the clock says
// has been played since it started, with no read-ahead.
std::unique_ptr<AudioLib> createSilentAudioLib(AudioClock clock = {});
