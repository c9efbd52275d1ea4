#pragma once
// A link thread with a card network on loopback and simulated cards behind it.

#include "cardsim/CardSim.h"
#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "platform/Prompts.h"

#include <functional>
#include <memory>
#include <string>

struct CardRig {
    CardTables tables;
    CardNetConfig config;
    std::array<uint16_t, 3> cardPorts{cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
    std::unique_ptr<cardsim::CardSim> sim;
    std::unique_ptr<CardNet> net;
    TLedThread thread{true, {}};
    FakePrompts prompts;
    bool play = false; // the advert dialog's "play after the link is broken"

    // The cards live on simAddress; pause replaces the wait between two looks when given.
    explicit CardRig(const std::string& simAddress, std::function<void(ScreenLink&, int)> pause = {})
    {
        config.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
        config.destination = simAddress;
        config.hostPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
        config.cardPorts = cardPorts;
        config.pause = std::move(pause);
        cardsim::Options o;
        o.address = simAddress;
        o.cardPorts = cardPorts;
        sim = std::make_unique<cardsim::CardSim>(o);
        net = std::make_unique<CardNet>(tables, config);
        thread.setCardServices(net.get(), &prompts, [this] { return play; });
    }
};
