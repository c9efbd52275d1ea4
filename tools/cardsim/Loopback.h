#pragma once
// A card network and simulated cards that meet on one loopback address, on ports free a moment ago: the
// network sends from 127.0.0.1 to the cards' address, and the cards' broadcast replies go where no
// endpoint listens.

#include "cardsim/CardSim.h"
#include "cards/CardNet.h"

#include <string>
#include <vector>

namespace cardsim {

struct LoopbackPair {
    CardNetConfig net;
    Options sim;
};

inline LoopbackPair loopbackPair(const std::string& cardAddress)
{
    LoopbackPair p;
    const std::array<uint16_t, 3> cardPorts{freeUdpPort(), freeUdpPort(), freeUdpPort()};
    p.net.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
    p.net.destination = cardAddress;
    p.net.hostPorts = {freeUdpPort(), freeUdpPort(), freeUdpPort()};
    p.net.cardPorts = cardPorts;
    p.sim.address = cardAddress;
    p.sim.cardPorts = cardPorts;
    p.sim.broadcastAddress = "127.0.0.250";
    return p;
}

} // namespace cardsim
