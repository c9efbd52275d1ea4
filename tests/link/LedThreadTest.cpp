#include "link/LedThread.h"

#include <gtest/gtest.h>

TEST(LedThread, StartsSuspendedWithTheDefaultGeometry)
{
    TLedThread thread(true, {"192.168.1.5", "10.0.0.2"});
    EXPECT_TRUE(thread.Suspended());
    for (ScreenId id : kAllScreens) {
        const auto& s = thread.screen(id);
        EXPECT_EQ(s.RowsPerLine, 16);
        EXPECT_EQ(s.FrameWidth, 512);
        EXPECT_EQ(s.FrameHeight, 32);
        EXPECT_EQ(std::string(colourModeText(s.ColourMode)), "同步+双色(桌面)");
        EXPECT_EQ(std::string(scanRow(s.Scan).scanText), "4扫");
        EXPECT_EQ(std::string(scanRow(s.Scan).foldText), "8列下折3次");
        EXPECT_FALSE(s.FramePending);
        EXPECT_TRUE(s.LedBitmap.empty());
    }
    EXPECT_FALSE(thread.BrightnessPending);
    EXPECT_EQ(thread.CardFixedSettings[0], 5);
    EXPECT_EQ(thread.CardFixedSettings[1], 2);
    EXPECT_EQ(thread.CardFixedSettings[30], 0);
}

TEST(LedThread, CopyLocalAddressesReplacesTheList)
{
    TLedThread thread(true, {"192.168.1.5", "10.0.0.2"});
    std::vector<std::string> list{"stale", "entries", "here"};
    EXPECT_EQ(thread.CopyLocalAddresses(list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"192.168.1.5", "10.0.0.2"}));
}

TEST(LedThread, ResumedWorkerStopsAndJoinsAtDestruction)
{
    auto thread = std::make_unique<TLedThread>(true, std::vector<std::string>{});
    thread->Resume();
    thread->Suspend();
    thread->Resume();
    thread.reset(); // must not hang or abort
    SUCCEED();
}
