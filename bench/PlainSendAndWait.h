#pragma once
// The benches' minimal program for a live frame: one thread, one plain socket, the frame encoded as the
// worker encodes it (256 x 32, dual colour, 16 rows per bit: four full packets per plane), then the switch,
// sent to simulated cards of its own, each answer awaited before the next datagram goes out.

#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/CardPacket.h"
#include "link/PlaneEncoder.h"
#include "platform/Bitmap.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// A plain program's one socket: bound to the host port of the loopback pair's horizontal screen, with
// card set to where that screen's cards listen at cardAddress. -1 when it cannot be had.
inline int plainSocket(const cardsim::LoopbackPair& loopback, const char* cardAddress, sockaddr_in& card)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(loopback.net.hostPorts[0]);
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        return -1;
    }
    card.sin_family = AF_INET;
    card.sin_port = htons(loopback.sim.cardPorts[0]);
    inet_pton(AF_INET, cardAddress, &card.sin_addr);
    return fd;
}

class PlainSendAndWait {
public:
    PlainSendAndWait(int cards, const std::function<Mac(int)>& macOf) : cards_(cards)
    {
        cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.5");
        sim_ = std::make_unique<cardsim::CardSim>(loopback.sim);
        for (int k = 0; k < cards; ++k) {
            cardsim::CardConfig c;
            c.mac = macOf(k);
            macs_.push_back(c.mac);
            sim_->addCard(c);
        }
        ok_ = static_cast<bool>(sim_->start());
        fd_ = plainSocket(loopback, "127.0.0.5", card_);
        ok_ = ok_ && fd_ >= 0;
    }
    ~PlainSendAndWait()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool ok() const { return ok_; }

    std::chrono::steady_clock::duration sendFrame(const Bitmap& frame)
    {
        sim_->clearReceived();
        const auto start = std::chrono::steady_clock::now();
        encodeSyncPlanes(frame, 16, ColourKind::Dual, *area_);
        // The size words over the first red bytes, as the worker places them: width div 8, then height.
        const uint8_t sizeWords[4] = {static_cast<uint8_t>(frame.width() / 8), 0, static_cast<uint8_t>(frame.height()), 0};
        std::copy(std::begin(sizeWords), std::end(sizeWords), area_->red());
        for (int k = 0; k < cards_ && ok_; ++k) {
            const Mac& mac = macs_[static_cast<size_t>(k)];
            for (uint16_t plane = 0; plane < 2; ++plane)
                for (uint16_t p = 0; p < 4; ++p) {
                    const uint8_t seq = seq_++;
                    const size_t n = packet_.frameData(
                        mac, static_cast<uint16_t>(plane * 50 + p * 4), 1024,
                        std::span<const uint8_t>(area_->bytes.data() + plane * kPlaneBytes + p * 1024u, 1024), seq);
                    ok_ = ok_ && sendAndWait(n, 14, seq);
                }
            const uint8_t seq = seq_++;
            ok_ = ok_ && sendAndWait(packet_.switchBuffer(mac, 0, 1, 0, 256, seq), 10, seq);
        }
        return std::chrono::steady_clock::now() - start;
    }

private:
    // Sends the packet and reads replies until one carries seq at seqAt; false after a second of silence.
    bool sendAndWait(size_t length, size_t seqAt, uint8_t seq)
    {
        if (::sendto(fd_, packet_.bytes.data(), length, 0, reinterpret_cast<const sockaddr*>(&card_), sizeof card_) < 0)
            return false;
        uint8_t reply[2048];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return false;
            const ssize_t n = ::recv(fd_, reply, sizeof reply, 0);
            if (n > static_cast<ssize_t>(seqAt) && reply[seqAt] == seq)
                return true;
        }
    }

    int cards_;
    std::vector<Mac> macs_;
    std::unique_ptr<cardsim::CardSim> sim_;
    int fd_ = -1;
    sockaddr_in card_{};
    PacketBuffer packet_;
    std::unique_ptr<PlaneArea> area_ = std::make_unique<PlaneArea>();
    uint8_t seq_ = 0;
    bool ok_ = false;
};

