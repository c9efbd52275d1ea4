// The live link against simulated cards on loopback: what an idle open link costs, how long a frame takes
// from the hand-over to the acknowledged buffer switch (with acknowledgement looks woken by the answer, and
// with blind 1 ms sleeps between looks for comparison), and the plane encoding on its own.

#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "link/PlaneEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint8_t kSwitchCommand = 0x04, kBrightnessCommand = 0x18;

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
        // The moment the worker sees a switch answered, by the switch's sequence byte.
        config.pause = [this, blindSleeps](ScreenLink& link, int ms) {
            if (blindSleeps)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            else
                link.waitAcknowledged(ms);
            if (link.ExpectedReply == ReplyCode::Switched && link.Acknowledged)
                switchSeen_[link.ExpectedSeq & 0xFF] = Clock::now().time_since_epoch().count();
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
        s.ScanText = "16扫", s.FoldText = "直行", s.RowsPerLine = 16, s.FrameWidth = 256, s.FrameHeight = 32;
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
        cards_ = cards;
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
        for (auto& t : switchSeen_)
            t = 0;
        sim_->clearReceived();
        const size_t shown = sim_->frameCount(cards_ - 1);
        led_->screen(ScreenId::Horizontal).LedBitmap = picture(seed);
        const auto start = Clock::now();
        led_->HandOverFrame_h();
        if (!sim_->waitUntil([&] { return sim_->frameCount(cards_ - 1) > shown; }, 60s)) {
            ok_ = false;
            return {};
        }
        const auto atCard = Clock::now();
        const int seq = lastSwitchSeq();
        // Seen on the first look after the send, the answer leaves no pause behind: the card's moment counts.
        auto end = atCard;
        while (Clock::now() - atCard < 5ms) {
            if (const auto seen = switchSeen_[seq].load()) {
                end = Clock::time_point(Clock::duration(seen));
                break;
            }
            std::this_thread::yield();
        }
        return end - start;
    }

    TLedThread& led() { return *led_; }

private:
    int lastSwitchSeq()
    {
        const Mac mac = cardMac(cards_ - 1);
        const auto all = sim_->received();
        for (auto d = all.rbegin(); d != all.rend(); ++d)
            if (d->bytes.size() >= 14 && d->bytes[0] == kSwitchCommand && std::equal(mac.begin(), mac.end(), d->bytes.begin() + 2))
                return d->bytes[13];
        return 0;
    }

    CardTables tables_;
    std::unique_ptr<CardNet> net_;
    std::unique_ptr<cardsim::CardSim> sim_;
    TLedThread::LinkSettings settings_;
    std::unique_ptr<TLedThread> led_;
    std::array<std::atomic<int64_t>, 256> switchSeen_{};
    int cards_ = 0;
    bool ok_ = false;
};

void reportMedian(benchmark::State& state, std::vector<double>& samplesMs)
{
    if (samplesMs.empty())
        return;
    std::sort(samplesMs.begin(), samplesMs.end());
    state.counters["median_ms"] = samplesMs[samplesMs.size() / 2];
    state.counters["max_ms"] = samplesMs.back();
}

// Hand-over to the acknowledged switch; args: cards, blind sleeps (0 or 1).
void BM_FrameToSwitch(benchmark::State& state)
{
    OpenLink link(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!link.ok()) {
        state.SkipWithError("simulated cards did not answer");
        return;
    }
    std::vector<double> samples;
    int seed = 0;
    for (auto _ : state) {
        const auto took = link.sendFrame(seed++);
        if (!link.ok()) {
            state.SkipWithError("a frame did not reach the last card");
            return;
        }
        const double seconds = std::chrono::duration<double>(took).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    reportMedian(state, samples);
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
        encodeSyncPlanes(frame, 16, ColourMode::Dual, *area);
        benchmark::DoNotOptimize(area->bytes.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_EncodeDualColour256x32)->Unit(benchmark::kMicrosecond);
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
