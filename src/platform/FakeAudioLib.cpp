/*
 * Simulates playback with a map of streams keyed by handle, without decoding or sounding anything.
 * Opening a listed path adds a stream, and the transport calls change its state and position and
 * log themselves in calls. Time passes only in advance. A handle that find does not know is
 * ignored and not logged, and its queries give zero or stopped.
 */
#include "platform/FakeAudioLib.h"

#include <algorithm>

FakeAudioLib::FakeStream* FakeAudioLib::find(AudioHandle stream)
{
    auto it = streams.find(stream);
    return it == streams.end() ? nullptr : &it->second;
}

FakeAudioLib::FakeStream* FakeAudioLib::last()
{
    return find(last_);
}

void FakeAudioLib::advance(AudioHandle stream, double seconds)
{
    FakeStream* s = find(stream);
    if (!s || s->state != kAudioPlaying)
        return;
    // Rounds to the nearest whole frame before converting to bytes, so the position stays
    // frame-aligned: 0.5 s is 22050 frames, or 88200 bytes.
    uint64_t step = uint64_t(seconds * kAudioFrequency + 0.5) * kAudioFrameBytes;
    s->position = std::min(s->length, s->position + step);
    if (s->position == s->length)
        s->state = kAudioStopped;
}

void FakeAudioLib::free()
{
    // next_ and last_ keep their values: handles are not reused, and last() gives nullptr until
    // another file opens.
    streams.clear();
}

AudioHandle FakeAudioLib::streamCreateFile(const std::string& path)
{
    calls.push_back("open " + path);
    auto it = files.find(path);
    // Cleared on each attempt, so a success wipes the reason left by an earlier failure.
    failure_ = StreamFailure::None;
    if (it == files.end()) {
        auto why = failures.find(path);
        failure_ = why == failures.end() ? StreamFailure::NotDecodable : why->second;
        return kNoStream;
    }
    AudioHandle handle = next_++;
    streams[handle] = FakeStream{path, it->second};
    last_ = handle;
    return handle;
}

void FakeAudioLib::streamFree(AudioHandle stream)
{
    // Logged only when a stream was really removed; freeing the same handle twice leaves one
    // entry.
    if (streams.erase(stream))
        calls.push_back("free " + std::to_string(stream));
}

uint64_t FakeAudioLib::length(AudioHandle stream)
{
    FakeStream* s = find(stream);
    return s ? s->length : 0;
}

uint64_t FakeAudioLib::position(AudioHandle stream)
{
    FakeStream* s = find(stream);
    return s ? s->position : 0;
}

void FakeAudioLib::play(AudioHandle stream, bool restart)
{
    FakeStream* s = find(stream);
    if (!s)
        return;
    calls.push_back((restart ? "restart " : "play ") + std::to_string(stream));
    if (restart)
        s->position = 0;
    s->state = kAudioPlaying;
}

void FakeAudioLib::pause(AudioHandle stream)
{
    FakeStream* s = find(stream);
    if (!s)
        return;
    calls.push_back("pause " + std::to_string(stream));
    // The call is logged in any state, but a stopped stream stays stopped.
    if (s->state == kAudioPlaying)
        s->state = kAudioPaused;
}

void FakeAudioLib::stop(AudioHandle stream)
{
    FakeStream* s = find(stream);
    if (!s)
        return;
    calls.push_back("stop " + std::to_string(stream));
    s->state = kAudioStopped;
}

void FakeAudioLib::seek(AudioHandle stream, uint64_t bytes)
{
    FakeStream* s = find(stream);
    if (!s)
        return;
    calls.push_back("seek " + std::to_string(stream) + " " + std::to_string(bytes));
    // The division drops a partial frame, so 10 becomes 8. The state does not change, and the log
    // keeps the bytes as requested.
    s->position = std::min(s->length, bytes / kAudioFrameBytes * kAudioFrameBytes);
}

AudioState FakeAudioLib::state(AudioHandle stream)
{
    FakeStream* s = find(stream);
    return s ? s->state : kAudioStopped;
}

void FakeAudioLib::spectrum(AudioHandle stream, SpectrumBuffer& out)
{
    if (FakeStream* s = find(stream))
        out = s->spectrum;
}

uint32_t FakeAudioLib::level(AudioHandle stream)
{
    FakeStream* s = find(stream);
    return s ? s->level : 0;
}
