#pragma once
// The audio library the program plays through. Positions and lengths are bytes of decoded 44100 Hz
// 16-bit stereo PCM. A stream handle of 0 is harmless everywhere and reads as stopped.

#include <cstdint>
#include <memory>

class AudioLib {
public:
    virtual ~AudioLib() = default;

    // High 16 bits are the major and minor version; the program expects 0x0204.
    virtual uint32_t version() = 0;
    // device -1 = the default output. True on success.
    virtual bool init(int device, int frequency) = 0;
    // Releases the device and every stream.
    virtual void free() = 0;
};

constexpr uint32_t kAudioLibVersion = 0x02040000;
constexpr int kAudioFrequency = 44100;

// ALSA "default", or a silent device that keeps real time when TELLURA_AUDIO=null.
std::unique_ptr<AudioLib> createAudioLib();
