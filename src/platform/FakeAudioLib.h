#pragma once
// An AudioLib for tests: opens the files it is told about, records every transport call, and leaves
// position and state to the test, which moves them as the music would.

#include "platform/AudioLib.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeAudioLib : public AudioLib {
public:
    struct FakeStream {
        std::string path;
        uint64_t length = 0;
        uint64_t position = 0;
        AudioState state = kAudioStopped;
        SpectrumBuffer spectrum{};
        uint32_t level = 0;
    };

    // Paths that open, with their length in bytes; any other path fails, for the reason given here.
    std::map<std::string, uint64_t> files;
    std::map<std::string, StreamFailure> failures; // NotDecodable when not listed
    // What the device says at the next takeDeviceFailure.
    std::string deviceFailure;
    bool initSucceeds = true;
    uint32_t versionWord = kAudioLibVersion;

    std::map<AudioHandle, FakeStream> streams;
    // "open <path>", "free <h>", "play <h>", "restart <h>", "pause <h>", "stop <h>", "seek <h> <bytes>".
    std::vector<std::string> calls;

    // The stream opened last, or nullptr.
    FakeStream* last();
    FakeStream* find(AudioHandle stream);
    // Moves a playing stream on by the given seconds; it stops at its end as real playback does.
    void advance(AudioHandle stream, double seconds);

    uint32_t version() override { return versionWord; }
    bool init(int device, int frequency) override { return initSucceeds; }
    void free() override;
    AudioHandle streamCreateFile(const std::string& path) override;
    StreamFailure lastStreamFailure() override { return failure_; }
    std::string takeDeviceFailure() override { return std::exchange(deviceFailure, {}); }
    void streamFree(AudioHandle stream) override;
    uint64_t length(AudioHandle stream) override;
    uint64_t position(AudioHandle stream) override;
    void play(AudioHandle stream, bool restart) override;
    void pause(AudioHandle stream) override;
    void stop(AudioHandle stream) override;
    void seek(AudioHandle stream, uint64_t bytes) override;
    AudioState state(AudioHandle stream) override;
    void spectrum(AudioHandle stream, SpectrumBuffer& out) override;
    uint32_t level(AudioHandle stream) override;

private:
    AudioHandle next_ = 1;
    AudioHandle last_ = kNoStream;
    StreamFailure failure_ = StreamFailure::None;
};
