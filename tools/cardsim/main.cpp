// cardsim: simulated LED control cards for trying the program without hardware.
//   cardsim [--address A] [--ports P1,P2,P3] [--broadcast B] --card ROLE:MAC[:NAME[:TYPE]] ...
//           [--silent] [--delay MS] [--reply-broadcast]   (apply to the cards given after them)
// Prints every datagram it receives; stops on Ctrl+C.

#include "cardsim/CardSim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Written by the signal handler, hence this type: a handler may set it without a lock.
volatile std::sig_atomic_t stopRequested = 0;

// Expects dashes, as in 02-00-00-00-00-01, because the --card argument is itself split at colons.
// Each pair is at most two hex digits and so fits a byte; mac is left alone on failure.
bool parseMac(const std::string& text, Mac& mac)
{
    unsigned b[6];
    if (std::sscanf(text.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        mac[i] = static_cast<uint8_t>(b[i]);
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: cardsim [--address 127.0.0.2] [--ports 60001,60002,60003] [--broadcast ADDR]\n"
                         "               [--silent] [--delay MS] [--reply-broadcast] --card ROLE:MAC[:NAME[:TYPE]] ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    cardsim::Options options;
    cardsim::Behaviour behaviour;
    std::vector<cardsim::CardConfig> cards;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the following argument and moves i past it; at the end of the line it yields an
        // empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--address")
            options.address = next();
        else if (arg == "--broadcast")
            options.broadcastAddress = next();
        else if (arg == "--ports") {
            std::istringstream in(next());
            std::string part;
            // Ports not given keep their defaults: 7001,7002 leaves the third at 60003.
            for (int k = 0; k < 3 && std::getline(in, part, ','); ++k)
                options.cardPorts[k] = static_cast<uint16_t>(std::atoi(part.c_str()));
        } else if (arg == "--silent")
            behaviour.silent = true;
        else if (arg == "--delay")
            behaviour.delayMs = std::atoi(next().c_str());
        else if (arg == "--reply-broadcast")
            behaviour.replyByBroadcast = true;
        else if (arg == "--card") {
            std::istringstream in(next());
            std::string role, mac, name, type;
            // Fields that are missing stay empty, so name and type fall back to the defaults of
            // CardConfig.
            std::getline(in, role, ':');
            std::getline(in, mac, ':');
            std::getline(in, name, ':');
            std::getline(in, type, ':');
            cardsim::CardConfig c;
            c.role = std::atoi(role.c_str());
            if (c.role < 0 || c.role > 2 || !parseMac(mac, c.mac))
                return usage();
            if (!name.empty())
                c.name = name;
            if (!type.empty())
                c.type = static_cast<uint8_t>(std::atoi(type.c_str()));
            // A copy of the options read so far: in "--card A --silent --card B" only B is silent.
            c.behaviour = behaviour;
            cards.push_back(c);
        } else
            return usage();
    }
    if (cards.empty())
        return usage();

    cardsim::CardSim sim(options);
    // Added in the order of cards, so a position in that vector is also the card's index in the
    // simulator, which the refusal check below relies on.
    for (const auto& c : cards)
        sim.addCard(c);
    if (Status started = sim.start(); !started) {
        std::fprintf(stderr, "%s\n", started.error().c_str());
        return 1;
    }
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::printf("cardsim: %zu card(s) on %s\n", cards.size(), options.address.c_str());
    std::fflush(stdout);

    size_t shown = 0;
    std::vector<int> refused(cards.size(), 0);
    while (!stopRequested) {
        // The handler cannot signal the condition variable, so the 200 ms limit is what bounds the
        // delay after Ctrl+C. Datagrams do not end the wait, because the condition looks only at
        // the flag; they are printed in batches.
        sim.waitUntil([] { return stopRequested != 0; }, std::chrono::milliseconds(200));
        auto all = sim.received();
        // shown counts the entries already printed; it stays a valid position because the log is
        // never cleared here.
        for (; shown < all.size(); ++shown) {
            const auto& d = all[shown];
            std::printf("%s:%u -> :%u %zu bytes cmd %02X%s\n", d.from.c_str(), d.fromPort, d.port, d.bytes.size(),
                        d.bytes.empty() ? 0 : d.bytes[0], d.dropped ? " (dropped)" : "");
        }
        // Compares counters, so several refusals by one card within a round give a single line.
        for (size_t i = 0; i < cards.size(); ++i)
            if (const int now = sim.card(static_cast<int>(i)).refusedFrames; now != refused[i]) {
                std::printf("card %zu refused a buffer switch: the size words do not describe the frame\n", i);
                refused[i] = now;
            }
        // Keeps the output timely when it goes to a pipe or file, where it would otherwise be held
        // back in a buffer.
        std::fflush(stdout);
    }
    sim.stop();
    return 0;
}
