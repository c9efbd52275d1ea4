#pragma once
// The benches' clock for a live frame: from the hand-over to the moment the link's worker sees the last
// card's buffer switch answered. The link's pause reports each wait (noteWait); time() sends the frame and
// waits for the last answer. An answer seen at a look without a pause before it leaves no mark: then the
// moment the last card showed the frame counts, found by looking at the cards.

#include "cardsim/CardSim.h"
#include "cards/CardNet.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class LastSwitchWatch {
public:
    using Clock = std::chrono::steady_clock;

    // The cards whose switches end a frame; switches seen before this is set end nothing.
    void setCards(int cards)
    {
        std::lock_guard lock(mutex_);
        cards_ = cards;
    }

    // From the link's pause, after its wait: the timing thread is woken only at the frame's last switch.
    void noteWait(const ScreenLink& link)
    {
        if (link.ExpectedReply != ReplyCode::Switched || !link.Acknowledged)
            return;
        std::lock_guard lock(mutex_);
        if (++seen_ == cards_) {
            last_ = Clock::now();
            signal_.notify_all();
        }
    }

    // Runs send, then waits in steps of look (running between, when given, outside the lock each step);
    // nothing when the last card showed no frame within a minute.
    std::optional<Clock::duration> time(cardsim::CardSim& sim, const std::function<void()>& send,
                                        std::chrono::milliseconds look, const std::function<void()>& between = {})
    {
        using namespace std::chrono_literals;
        std::unique_lock lock(mutex_);
        const size_t shown = sim.frameCount(cards_ - 1);
        seen_ = 0;
        const auto start = Clock::now();
        send();
        std::optional<Clock::time_point> atCard;
        for (;;) {
            if (between) {
                lock.unlock();
                between();
                lock.lock();
            }
            if (signal_.wait_for(lock, look, [&] { return seen_ >= cards_; }))
                return last_ - start;
            const auto now = Clock::now();
            if (!atCard && sim.frameCount(cards_ - 1) > shown)
                atCard = now;
            if (atCard && now - *atCard > 5ms)
                return *atCard - start;
            if (now - start > 60s)
                return std::nullopt;
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    int cards_ = 0;
    int seen_ = 0;
    Clock::time_point last_;
};
