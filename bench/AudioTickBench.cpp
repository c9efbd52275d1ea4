// The audio side of one 100 ms playback tick, and how the silent device keeps time against the clock.
// Budgets: a tick's decoding, spectrum and level under 1 ms; drift under 20 ms per minute.
#include "platform/AudioLib.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// 2 s: 0.5 s of silence, then a tone.
const std::string kTone = TELLURA_SOURCE_DIR "/tests/fixtures/audio/tone.mp3";
constexpr auto kTick = 100ms;

// What the UI thread asks of the library on every tick while a file plays: position, state, spectrum
// and level. The spectrum and the level each decode the 1024 frames heard last.
void BM_TickQueries(benchmark::State& state)
{
    std::chrono::nanoseconds now{0};
    std::unique_ptr<AudioLib> audio = createSilentAudioLib([&] { return now; });
    audio->init(-1, kAudioFrequency);
    const AudioHandle stream = audio->streamCreateFile(kTone);
    if (stream == kNoStream) {
        state.SkipWithError("tone.mp3 does not open");
        return;
    }
    const uint64_t end = audio->length(stream) - kAudioBytesPerSecond / 10;
    audio->play(stream, true);
    audio->seek(stream, kAudioBytesPerSecond / 2); // into the tone
    SpectrumBuffer fft{};
    for (auto _ : state) {
        now += kTick;
        if (audio->position(stream) >= end)
            audio->seek(stream, kAudioBytesPerSecond / 2);
        benchmark::DoNotOptimize(audio->state(stream));
        audio->spectrum(stream, fft);
        benchmark::DoNotOptimize(fft.data());
        benchmark::DoNotOptimize(audio->level(stream));
    }
    state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_TickQueries)->Unit(benchmark::kMicrosecond);

// What the output thread decodes for every tick: 100 ms of the file.
void BM_DecodeOneTick(benchmark::State& state)
{
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (!decoder) {
        state.SkipWithError("no decoder");
        return;
    }
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET, 0);
    mpg123_format_none(decoder);
    mpg123_format(decoder, kAudioFrequency, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(decoder, kTone.c_str()) != MPG123_OK) {
        mpg123_delete(decoder);
        state.SkipWithError("tone.mp3 does not open");
        return;
    }
    std::vector<unsigned char> pcm(kAudioBytesPerSecond / 10);
    for (auto _ : state) {
        size_t got = 0;
        for (int empty = 0; got < pcm.size() && empty < 2;) {
            size_t done = 0;
            mpg123_read(decoder, pcm.data() + got, pcm.size() - got, &done);
            got += done;
            if (done == 0) { // the end: on from the start
                ++empty;
                mpg123_seek(decoder, 0, SEEK_SET);
            }
        }
        benchmark::DoNotOptimize(pcm.data());
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_DecodeOneTick)->Unit(benchmark::kMicrosecond);

// The silent device's play position against the wall clock over a real 1.5 s run, scaled to a minute.
// Each position is read between two clock readings and set against their middle.
void BM_SilentDeviceDrift(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<AudioLib> audio = createSilentAudioLib();
    audio->init(-1, kAudioFrequency);
    const AudioHandle stream = audio->streamCreateFile(kTone);
    if (stream == kNoStream) {
        state.SkipWithError("tone.mp3 does not open");
        return;
    }
    auto sample = [&](double& seconds) {
        const Clock::time_point before = Clock::now();
        seconds = audio->bytesToSeconds(stream, audio->position(stream));
        const Clock::time_point after = Clock::now();
        return before + (after - before) / 2;
    };
    double driftPerMinuteMs = 0;
    for (auto _ : state) {
        audio->play(stream, true);
        std::this_thread::sleep_for(10ms);
        double start = 0, end = 0;
        const Clock::time_point t0 = sample(start);
        std::this_thread::sleep_for(1500ms);
        const Clock::time_point t1 = sample(end);
        audio->stop(stream);
        const double wall = std::chrono::duration<double>(t1 - t0).count();
        driftPerMinuteMs = ((end - start) - wall) * 1000.0 * 60.0 / wall;
    }
    state.counters["drift_ms_per_min"] = driftPerMinuteMs;
    state.counters["budget_ms_per_min"] = 20.0;
}
BENCHMARK(BM_SilentDeviceDrift)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
