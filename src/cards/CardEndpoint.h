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

private:
    struct Binding {
        int fd = -1;
        std::string address; // empty for the wildcard socket
    };
    void listen();
    // Hands on every datagram waiting at binding i; the caller holds readerMutex_.
    void receiveAll(size_t i);

    // Held by whoever reads the sockets (the listener, or a waiting sender), so every datagram is handed on
    // once and in order; the bindings change only under both locks.
    std::mutex readerMutex_;
    // Larger than any reply that is interpreted (520 bytes); longer datagrams are cut to it.
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(2048);
    std::vector<pollfd> readFds_; // the waiting sender's, one per binding
    mutable std::mutex mutex_;
    std::vector<Binding> bindings_;
    int wakeFd_ = -1;
    int watchFd_ = -1; // the listener's epoll set
    std::thread listener_;
    Handler handler_;
    std::atomic<bool> active_{false};
};
