#include "platform/ui/OffThread.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

TEST(OffThread, TheUiThreadServesItsTimersWhileTheWorkRuns)
{
    std::atomic<bool> ticked{false};
    QTimer::singleShot(0, [&] { ticked = true; });
    const auto uiThread = std::this_thread::get_id();
    // The work ends only once the UI thread has run the timer, which a blocked UI thread never would.
    const bool elsewhere = withoutFreezing([&] {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!ticked && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return std::this_thread::get_id() != uiThread;
    });
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(elsewhere);

    EXPECT_THROW(withoutFreezing([]() -> int { throw std::runtime_error("derivation failed"); }), std::runtime_error);
    EXPECT_EQ(withoutFreezing([] { return 7; }), 7) << "work that ends at once still returns";
}
