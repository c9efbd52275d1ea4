// The live link against simulated cards on loopback: what an idle open link costs, how long a frame takes
// from the hand-over to the acknowledged buffer switch (with acknowledgement looks woken by the answer, and
// with blind 1 ms sleeps between looks for comparison), and the plane encoding on its own. A plain
// one-thread send-and-wait loop sends the same datagrams to simulated cards of its own in the same run;
// the frame's median is printed beside the loop's as a ratio.

#include "LastSwitchWatch.h"
#include "PlainSendAndWait.h"
#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "link/PlaneEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint8_t kBrightnessCommand = 0x18;

Mac cardMac(int k) { return {0x00, 0x1A, 0x2B, static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)}; }

Bitmap picture(int seed)
{
    Bitmap b(256, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x) {
            const int v = (x * 7 + y * 3 + seed) % 4;
            b.setPixel(x, y, {static_cast<uint8_t>(v & 1 ? 255 : 0), static_cast<uint8_t>(v & 2 ? 255 : 0), 0});
        }
    return b;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One open link to `cards` simulated cards of the horizontal screen, 256 x 32 dual colour, 16 rows per bit.
class OpenLink {
public:
    OpenLink(int cards, bool blindSleeps)
    {
        cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.5");
        CardNetConfig& config = loopback.net;
        // The moment the worker sees the frame's last switch answered; the timing thread is woken only then.
        config.pause = [this, blindSleeps](ScreenLink& link, int ms) {
            if (workerTid_ == 0 && link.ExpectedReply == ReplyCode::Switched) // only the worker switches
                workerTid_ = static_cast<long>(::gettid());
            if (blindSleeps)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            else
                net_->PauseForReply(link, ms);
            watch_.noteWait(link);
        };
        net_ = std::make_unique<CardNet>(tables_, config);
        sim_ = std::make_unique<cardsim::CardSim>(loopback.sim);
        for (int k = 0; k < cards; ++k) {
            cardsim::CardConfig c;
            c.mac = cardMac(k);
            sim_->addCard(c);
            tables_.append(ScreenId::Horizontal, "mac:" + macText(c.mac) + " 舞台屏->2A卡", CardRecord{});
        }
        ok_ = static_cast<bool>(sim_->start());

        settings_.used = {true, false, false};
        settings_.colourKind = {1, 1, 1};
        settings_.extent = {256, 256, 256};
        led_ = std::make_unique<TLedThread>(true, std::vector<std::string>{});
        led_->setCardServices(net_.get(), nullptr, [] { return true; });
        led_->setLinkSettingsSource([this] { return settings_; });
        auto& s = led_->screen(ScreenId::Horizontal);
        s.Scan = ScanMode::Lines16, s.RowsPerLine = 16, s.FrameWidth = 256, s.FrameHeight = 32;
        led_->ConnectCards();
        // The opening's brightness pass (two datagrams per card, 10 ms apart) is over before anything is timed.
        ok_ = ok_ && sim_->waitUntil(
                         [&] {
                             for (int k = 0; k < cards; ++k)
                                 if (sim_->card(k).brightness < 0)
                                     return false;
                             return true;
                         },
                         60s);
        std::this_thread::sleep_for(50ms);
        watch_.setCards(cards);
    }
    ~OpenLink()
    {
        if (led_)
            led_->DisconnectCards();
        led_.reset();
    }

    bool ok() const { return ok_; }

    // Hands one frame over and returns the time until the worker saw the last card's switch answered.
    std::chrono::nanoseconds sendFrame(int seed)
    {
        sim_->clearReceived();
        led_->screen(ScreenId::Horizontal).LedBitmap = picture(seed);
        const auto took = watch_.time(*sim_, [&] { led_->HandOverFrame_h(); }, 2ms);
        ok_ = ok_ && took;
        return took.value_or(Clock::duration{});
    }

    TLedThread& led() { return *led_; }
    // The thread that waits for the acknowledgements: the worker's, once a frame went out.
    long workerTid() const { return workerTid_; }

private:
    std::atomic<long> workerTid_{0};
    CardTables tables_;
    std::unique_ptr<CardNet> net_;
    std::unique_ptr<cardsim::CardSim> sim_;
    TLedThread::LinkSettings settings_;
    std::unique_ptr<TLedThread> led_;
    LastSwitchWatch watch_;
    bool ok_ = false;
};

double reportMedian(benchmark::State& state, std::vector<double>& samplesMs)
{
    if (samplesMs.empty())
        return 0;
    std::sort(samplesMs.begin(), samplesMs.end());
    state.counters["median_ms"] = samplesMs[samplesMs.size() / 2];
    state.counters["max_ms"] = samplesMs.back();
    return samplesMs[samplesMs.size() / 2];
}

// Hand-over to the acknowledged switch; args: cards, blind sleeps (0 or 1). Without blind sleeps every frame
// follows one frame of the plain loop to as many cards of their own, so that both see the same load.
void BM_FrameToSwitch(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    const bool blind = state.range(1) != 0;
    OpenLink link(cards, blind);
    std::unique_ptr<PlainSendAndWait> plain = blind ? nullptr : std::make_unique<PlainSendAndWait>(cards, cardMac);
    if (!link.ok() || (plain && !plain->ok())) {
        state.SkipWithError("simulated cards did not answer");
        return;
    }
    std::vector<double> samples, baseline;
    int seed = 0;
    for (auto _ : state) {
        if (plain) {
            baseline.push_back(std::chrono::duration<double, std::milli>(plain->sendFrame(picture(seed))).count());
            if (!plain->ok()) {
                state.SkipWithError("the plain loop's datagram was not answered");
                return;
            }
        }
        const auto took = link.sendFrame(seed++);
        if (!link.ok()) {
            state.SkipWithError("a frame did not reach the last card");
            return;
        }
        const double seconds = std::chrono::duration<double>(took).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    const double median = reportMedian(state, samples);
    if (!baseline.empty()) {
        std::sort(baseline.begin(), baseline.end());
        const double plainMedian = baseline[baseline.size() / 2];
        state.counters["plain_median_ms"] = plainMedian;
        state.counters["ratio_to_plain"] = median / plainMedian;
    }
}

// For bench/link-syscalls, which runs it under strace and counts each thread's system calls: frames to
// the link's cards, then the same frames through the plain loop, on threads it names in its counters.
void BM_SyscallsPerDatagram(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    constexpr int kFrames = 20;
    constexpr int kDatagramsPerCard = 9; // four full packets per plane, then the switch
    OpenLink link(cards, false);
    PlainSendAndWait plain(cards, cardMac);
    if (!link.ok() || !plain.ok()) {
        state.SkipWithError("simulated cards did not answer");
        return;
    }
    long plainTid = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFrames && link.ok(); ++f)
            link.sendFrame(f);
        // A thread of its own, so that its count holds nothing of the set-up.
        std::thread([&] {
            plainTid = static_cast<long>(::gettid());
            for (int f = 0; f < kFrames && plain.ok(); ++f)
                plain.sendFrame(picture(f));
        }).join();
    }
    if (!link.ok() || !plain.ok()) {
        state.SkipWithError("a datagram was not answered");
        return;
    }
    state.counters["worker_tid"] = static_cast<double>(link.workerTid());
    state.counters["plain_tid"] = static_cast<double>(plainTid);
    state.counters["datagrams"] = static_cast<double>(state.iterations()) * kFrames * cards * kDatagramsPerCard;
}

// CPU time of the whole process (worker, listener, simulated cards) while the link is open and idle.
void BM_IdleOpenLinkCpu(benchmark::State& state)
{
    OpenLink link(1, false);
    if (!link.ok()) {
        state.SkipWithError("simulated cards did not answer");
        return;
    }
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(10s);
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        const double cpu = processCpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
    }
}

void BM_EncodeDualColour256x32(benchmark::State& state)
{
    const Bitmap frame = picture(1);
    auto area = std::make_unique<PlaneArea>();
    for (auto _ : state) {
        encodeSyncPlanes(frame, 16, ColourKind::Dual, *area);
        benchmark::DoNotOptimize(area->bytes.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_EncodeDualColour256x32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyscallsPerDatagram)->ArgName("cards")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleOpenLinkCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameToSwitch)
    ->ArgNames({"cards", "blind"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameToSwitch)
    ->ArgNames({"cards", "blind"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
