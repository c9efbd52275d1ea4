#pragma once
// The audio library the program plays through. Positions and lengths are bytes of decoded 44100 Hz
// 16-bit stereo PCM. A stream handle of 0 is harmless everywhere and reads as stopped.

#include <cstdint>
#include <memory>
#include <string>

using AudioHandle = uint32_t;
constexpr AudioHandle kNoStream = 0;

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

class AudioLib {
public:
    virtual ~AudioLib() = default;

    // High 16 bits are the major and minor version; the program expects 0x0204.
    virtual uint32_t version() = 0;
    // device -1 = the default output. True on success.
    virtual bool init(int device, int frequency) = 0;
    // Releases the device and every stream.
    virtual void free() = 0;

    // The whole file as a stream (UTF-8 path); 0 when it cannot be opened or decoded.
    virtual AudioHandle streamCreateFile(const std::string&) { return kNoStream; }
    virtual void streamFree(AudioHandle) {}
    virtual uint64_t length(AudioHandle) { return 0; }
    // Stops where it is; the position stays.
    virtual void stop(AudioHandle) {}
    virtual AudioState state(AudioHandle) { return kAudioStopped; }
    double bytesToSeconds(AudioHandle, uint64_t bytes) const { return double(bytes) / kAudioBytesPerSecond; }
};

// ALSA "default", or a silent device that keeps real time when TELLURA_AUDIO=null.
std::unique_ptr<AudioLib> createAudioLib();
