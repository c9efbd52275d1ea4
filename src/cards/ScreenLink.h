#pragma once
// What a waiting sender and the endpoint's listener share about the command now awaited. The sender writes
// the code and the sequence byte and clears the flag before it sends; the listener sets the flag and wakes
// the waiter, so a look that is pausing sees an early answer at once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct ScreenLink {
    std::atomic<int> ExpectedReply{0};
    std::atomic<bool> Acknowledged{false};
    std::atomic<int> ExpectedSeq{0};

    // ExpectedReply := code, Acknowledged cleared; both visible to the listener before the next send.
    void arm(int code)
    {
        ExpectedReply.store(code);
        Acknowledged.store(false);
    }

    void acknowledge()
    {
        {
            std::lock_guard lock(mutex_);
            Acknowledged.store(true);
        }
        signal_.notify_all();
    }

    // Waits up to ms milliseconds, returning early once the flag is set; returns the flag.
    bool waitAcknowledged(int ms)
    {
        std::unique_lock lock(mutex_);
        return signal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Acknowledged.load(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
};

// The one sequence byte of frame-data, switch and flash-write datagrams, shared by every sender.
class PacketSequence {
public:
    // The value for the next datagram; the counter moves on by one (255 is followed by 0).
    uint8_t take() { return value_.fetch_add(1); }
    uint8_t peek() const { return value_.load(); }
    void set(uint8_t value) { value_.store(value); }

private:
    std::atomic<uint8_t> value_{0};
};
