#pragma once
// The live link against simulated cards on loopback: one card network, one link object, and simulated
// cards on 127.0.0.2 answering on ports of the test's own.

#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace linktest {

using namespace std::chrono_literals;

inline Mac cardMac(uint8_t last) { return {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last}; }
inline std::string cardLine(uint8_t last) { return "mac:" + macText(cardMac(last)) + " 舞台屏->2A卡"; }

// Waits for a state the simulated cards do not announce (the worker standing still, a flag).
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct LinkRig {
    CardTables tables;
    CardNetConfig config;
    std::unique_ptr<CardNet> net;
    std::unique_ptr<cardsim::CardSim> sim;
    FakePrompts prompts;
    std::atomic<bool> play{true};
    std::mutex lock;
    TLedThread::LinkSettings settings;
    std::vector<std::string> monitor;
    std::atomic<int> connectPauses{0}; // pauses between looks for a connect's answer
    std::unique_ptr<TLedThread> led;

    // programWaits: the pauses read the sockets as the program's own do; otherwise the listener serves
    // every reply and a pause only waits for the flag.
    explicit LinkRig(bool programWaits = false)
    {
        cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.2");
        config = loopback.net;
        config.pause = [this, programWaits](ScreenLink& link, int ms) {
            if (link.ExpectedReply == ReplyCode::Connect)
                ++connectPauses;
            if (programWaits)
                net->PauseForReply(link, ms);
            else
                link.waitAcknowledged(ms);
        };
        net = std::make_unique<CardNet>(tables, config);
        sim = std::make_unique<cardsim::CardSim>(loopback.sim);

        settings.used = {true, false, false};
        settings.colourKind = {1, 1, 1};
        settings.extent = {256, 256, 256};
        settings.speed = {8, 8, 8};
        led = std::make_unique<TLedThread>(true, std::vector<std::string>{});
        led->setCardServices(net.get(), &prompts, [this] { return play.load(); });
        led->setLinkSettingsSource([this] {
            std::lock_guard l(lock);
            return settings;
        });
        led->setMonitor([this](std::string line) {
            std::lock_guard l(lock);
            monitor.push_back(std::move(line));
        });
        for (ScreenId id : kAllScreens) {
            auto& s = led->screen(id);
            s.Scan = ScanMode::Lines16;
            s.RowsPerLine = 16;
        }
    }

    ~LinkRig()
    {
        led.reset(); // stops and joins the worker before the network goes
    }

    // A card of the screen, listed and simulated; returns its simulator index.
    int addCard(ScreenId id, uint8_t last, cardsim::Behaviour behaviour = {})
    {
        cardsim::CardConfig c;
        c.mac = cardMac(last);
        c.role = screenIndex(id);
        c.behaviour = behaviour;
        tables.append(id, cardLine(last), CardRecord{});
        return sim->addCard(c);
    }

    std::vector<std::string> monitorLines()
    {
        std::lock_guard l(lock);
        return monitor;
    }

    void handOver(ScreenId id, const Bitmap& frame)
    {
        led->screen(id).LedBitmap = frame;
        led->HandOverFrame(id);
    }

    // Datagrams a card got with this command byte, in order of arrival.
    std::vector<std::vector<uint8_t>> datagramsTo(uint8_t last, uint8_t command)
    {
        std::vector<std::vector<uint8_t>> out;
        const Mac mac = cardMac(last);
        for (const auto& d : sim->received())
            if (d.bytes.size() >= 8 && d.bytes[0] == command && std::equal(mac.begin(), mac.end(), d.bytes.begin() + 2))
                out.push_back(d.bytes);
        return out;
    }

    // Opens the link, hands frame over to the horizontal screen and stops the worker once the card listed
    // by last has a data packet of it; true when the worker stands mid-frame.
    bool stopMidFrame(uint8_t last, const Bitmap& frame)
    {
        led->ConnectCards();
        handOver(ScreenId::Horizontal, frame);
        const auto data = static_cast<uint8_t>(CardCommand::FrameData);
        if (!sim->waitUntil([&] { return !datagramsTo(last, data).empty(); }, 10s))
            return false;
        led->LinkPaused = true;
        return eventually([&] { return led->WorkerAtStop(); });
    }

    bool framesReached(int card, size_t count)
    {
        return sim->waitUntil([&] { return sim->card(card).frames.size() >= count; }, 20s);
    }
};

// A picture 32 high with red, green, yellow and dark areas, as the cards show it (lit channels 255).
inline Bitmap testPicture(int seed, int width = 256)
{
    Bitmap b(width, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < width; ++x) {
            int v = (x * 7 + y * 3 + seed) % 4;
            b.setPixel(x, y, {static_cast<uint8_t>(v & 1 ? 255 : 0), static_cast<uint8_t>(v & 2 ? 255 : 0), 0});
        }
    return b;
}

} // namespace linktest
