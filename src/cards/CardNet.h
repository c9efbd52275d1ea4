#pragma once
// The program's card network: the three screens' endpoints, their acknowledgement state (ScreenLink_h/_s/_x),
// the shared sequence byte and packet buffer, the reply dispatch, and the send-and-await pattern that every
// card exchange uses. One instance lives for the whole run.

#include "cards/CardEndpoint.h"
#include "cards/CardPacket.h"
#include "cards/CardTables.h"
#include "cards/ScreenLink.h"
#include "platform/Result.h"
#include "screens/Screens.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct CardNetConfig {
    // The host's local IPv4 addresses, asked again at every opening. Default: the system's list.
    std::function<std::vector<std::string>()> localAddresses;
    // Where every command goes; tests inject a loopback address.
    std::string destination = "255.255.255.255";
    std::array<uint16_t, 3> hostPorts{kScreens[0].hostPort, kScreens[1].hostPort, kScreens[2].hostPort};
    std::array<uint16_t, 3> cardPorts{kScreens[0].cardPort, kScreens[1].cardPort, kScreens[2].cardPort};
    // One pause between two looks at the acknowledgement. Default: CardNet::PauseForReply.
    std::function<void(ScreenLink& link, int ms)> pause;
    // Queues a step on the UI thread and returns at once (the UI posts it to its event loop). Without one
    // the step runs on the listener thread, which only single-threaded tools may rely on.
    std::function<void(std::function<void()>)> post;
    // Called in the posted step after a search reply added a line to the screen's card list.
    std::function<void(ScreenId)> listChanged;
};

class CardNet {
public:
    // tables must outlive every step this object posts.
    explicit CardNet(CardTables& tables, CardNetConfig config = {});
    ~CardNet();
    CardNet(const CardNet&) = delete;
    CardNet& operator=(const CardNet&) = delete;

    ScreenLink& link(ScreenId id) { return links_[screenIndex(id)]; }
    ScreenLink& ScreenLink_h() { return links_[0]; }
    ScreenLink& ScreenLink_s() { return links_[1]; }
    ScreenLink& ScreenLink_x() { return links_[2]; }

    PacketSequence PacketSeq;
    PacketBuffer Packet;

    // Binds one socket per local address at the screen's port; nothing when already active. A failure
    // leaves the endpoint inactive and says why.
    Status OpenEndpoint(ScreenId id);
    void CloseEndpoint(ScreenId id);
    bool EndpointActive(ScreenId id) const { return endpoints_[screenIndex(id)].active(); }
    std::vector<std::string> EndpointBindings(ScreenId id) const { return endpoints_[screenIndex(id)].bindings(); }

    // The first length bytes of Packet, once through every binding; an inactive endpoint sends nothing.
    // Returns the copies sent.
    int BroadcastPacket(ScreenId id, size_t length);
    int BroadcastDatagram(ScreenId id, std::span<const uint8_t> datagram);
    // ExpectedReply := 0, the endpoint opened if needed, the two-byte search sent through every binding.
    Status SendSearch(ScreenId id);

    // For a sender holding the screen's sockets that did something else than build its next datagram since
    // its last wait (window messages): what came meanwhile is served now, before the next exchange is armed.
    void ServeArrived(ScreenId id) { endpoints_[screenIndex(id)].serveArrived(); }

    // While one lives, the screen's waits keep its sockets from the listener between exchanges as well, so
    // a run of exchanges hands them over once instead of around every wait. Taking it again after a
    // release, or after the endpoint was reopened, holds the open endpoint.
    class HeldSockets {
    public:
        HeldSockets(CardNet& net, ScreenId id) : net_(net), id_(id) { take(); }
        ~HeldSockets() { release(); }
        HeldSockets(const HeldSockets&) = delete;
        HeldSockets& operator=(const HeldSockets&) = delete;
        void take();
        void release();

    private:
        CardNet& net_;
        ScreenId id_;
        uint64_t token_ = 0;
    };

    // Up to tries times: arm the link with code, broadcast the first length bytes of Packet, and look at the
    // acknowledgement polls times with a pause between two looks. True once acknowledged.
    bool AwaitReply(ScreenId id, int code, size_t length, int tries, int polls, int pauseMs);

    struct Looks {
        bool acknowledged = false;
        int count = 0; // the look counter reached: pauses made so far
    };
    // The looks of one try, the counter starting at start (a later command may go on with an earlier
    // one's budget). Looks first, then counts; fails once the counter reaches polls.
    Looks LookForReply(ScreenId id, int polls, int pauseMs, int start = 0);

    // The pause between two looks unless the configuration gives another: up to ms milliseconds, ended early
    // by the acknowledgement. The waiting thread reads the screen's sockets itself meanwhile, so the answer
    // wakes it directly instead of through the listener.
    void PauseForReply(ScreenLink& link, int ms);

    // One received datagram, as the screen's listener hands it on (exposed for tests and fuzzing).
    void Dispatch(ScreenId id, std::span<const uint8_t> data, const std::string& peerIp, const std::string& localIp);

    CardTables& tables() { return tables_; }

private:
    CardTables& tables_;
    CardNetConfig config_;
    std::array<ScreenLink, 3> links_;
    std::array<CardEndpoint, 3> endpoints_;
};
