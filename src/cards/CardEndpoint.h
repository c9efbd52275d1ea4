#pragma once
// The UDP side of one screen: per local IPv4 address a socket bound to address:port that sends and receives
// the cards' unicast replies, plus one socket on 0.0.0.0:port that receives broadcast replies (Linux gives
// those only to a wildcard socket). One listener thread polls them all and reports each datagram with the
// sender's address and the local address that received it; while a sender waits for an answer it reads the
// sockets itself and the listener stands aside, so that the answer wakes the waiting thread directly.

#include "platform/Result.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <poll.h>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CardEndpoint {
public:
    // Runs on the listener thread, or on a waiting sender's (readUntil); never on two at once; must not
    // block on the UI thread.
    using Handler = std::function<void(std::span<const uint8_t> data, const std::string& peerIp,
                                       const std::string& localIp)>;

    CardEndpoint() = default;
    ~CardEndpoint();
    CardEndpoint(const CardEndpoint&) = delete;
    CardEndpoint& operator=(const CardEndpoint&) = delete;

    // Binds every address at port and starts the listener. Does nothing when already active. The port is
    // this endpoint's alone: it is not shared with a socket bound before, and no socket can bind it beside
    // the endpoint's own afterwards. On failure (no address, an address that cannot be bound, port in use)
    // everything opened is closed again and the endpoint stays inactive; the error names the port and the
    // reason.
    Status open(const std::vector<std::string>& addresses, uint16_t port, Handler handler);
    // Stops the listener and closes every socket; datagrams arriving later are lost.
    void close();
    bool active() const { return active_; }
    // The bound addresses, in binding order; empty while inactive.
    std::vector<std::string> bindings() const;

    // Sends data to destination:port once through every binding; returns how many copies went out.
    int send(std::span<const uint8_t> data, const std::string& destination, uint16_t port);

    // For a sender waiting for an answer: reads every datagram itself, handing each to the handler on the
    // calling thread, until done() holds or ms milliseconds have passed. The listener hands nothing on
    // meanwhile. False at once, having waited for nothing, when the endpoint is inactive.
    bool readUntil(int ms, const std::function<bool()>& done);

    // For a sender with a run of exchanges ahead (a frame, an offline transfer): once a wait has taken the
    // sockets from the listener they stay with the sender until the hold is released, instead of going
    // back after every wait.
    // Returns the hold's token, 0 when inactive; a token of an earlier opening releases nothing.
    uint64_t hold();
    void release(uint64_t token);
    // While a hold keeps the sockets, what arrived since the last wait is handed on now, as the listener
    // would have done at once; for a sender that did other work between two waits, before it arms again.
    void serveArrived();

private:
    struct Binding {
        int fd = -1;
        std::string address; // empty for the wildcard socket
    };
    void listen();
    // Hands on the next datagram waiting at binding i, false when none; the caller holds readerMutex_.
    bool receiveOne(size_t i);
    void receiveAll(size_t i) { while (receiveOne(i)) {} }
    // Gives the sockets to the listener's epoll set (EPOLLIN) or takes them out of it (0); readerMutex_ held.
    void watchSockets(uint32_t events);
    void giveSocketsBack();

    // Held by whoever reads the sockets (the listener, or a waiting sender), so every datagram is handed on
    // once and in order; the bindings change only under both locks.
    std::mutex readerMutex_;
    // Larger than any reply that is interpreted (520 bytes); longer datagrams are cut to it.
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(2048);
    std::vector<pollfd> readFds_; // the waiting sender's, one per binding
    int holds_ = 0;               // under readerMutex_, as socketsOut_
    bool socketsOut_ = false;     // out of the listener's set, read by the senders
    uint64_t opening_ = 0;        // counts the openings; the token of their holds
    mutable std::mutex mutex_;
    std::vector<Binding> bindings_;
    int wakeFd_ = -1;
    int watchFd_ = -1; // the listener's epoll set
    std::thread listener_;
    Handler handler_;
    std::atomic<bool> active_{false};
};
