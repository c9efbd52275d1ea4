// The connect toggle and the monitor lines of the link controller, against a simulated card on loopback and
// a fake of the main window.

#include "link/LinkRig.h"
#include "link/ui/LinkController.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QString>
#include <QToolButton>

#include <string>
#include <vector>

using namespace linktest;

namespace {

struct FakeLinkHost : LinkHost {
    TLedThread::LinkSettings settings;
    bool offlineRunning = false;
    std::string caption = "第一句";
    QPlainTextEdit* monitor = nullptr;
    std::vector<std::string> calls; // in order, with the status texts

    bool offlineBlocksConnect() override
    {
        calls.push_back("offline?");
        return offlineRunning;
    }
    void stopPlayback() override { calls.push_back("stop"); }
    std::string showSelectedCaption() override
    {
        calls.push_back("show");
        return caption;
    }
    void setLinkStatus(const QString& text) override { calls.push_back("status " + text.toStdString()); }
    void refreshControls() override { calls.push_back("refresh"); }
    TLedThread::LinkSettings linkSettings() const override { return settings; }
    bool advertPlayChecked() override { return true; }
    QPlainTextEdit* shownMonitor() override { return monitor; }
};

// The controller over the rig's link, its settings those of the rig.
struct ControllerRig {
    LinkRig rig;
    FakeLinkHost host;
    LinkController link{rig.led, rig.prompts, host};
    bool started = false;

    ControllerRig()
    {
        host.settings = rig.settings;
        rig.addCard(ScreenId::Horizontal, 0x01);
        link.attachCards(*rig.net, [](std::function<void()> step) { step(); });
        started = rig.sim->start().ok();
    }
};

} // namespace

TEST(LinkController, ToggleOpensShowingTheCaptionThenClosesStoppingPlayback)
{
    ControllerRig r;
    ASSERT_TRUE(r.started);

    r.link.toggle();
    EXPECT_EQ(r.link.Connected, 1);
    EXPECT_TRUE(r.rig.sim->card(0).connected);
    EXPECT_EQ(r.host.calls, (std::vector<std::string>{"offline?", "show", "status 【字幕】 第一句", "refresh"}));

    r.host.calls.clear();
    r.link.toggle();
    EXPECT_EQ(r.link.Connected, 0);
    EXPECT_FALSE(r.rig.net->EndpointActive(ScreenId::Horizontal));
    EXPECT_EQ(r.host.calls, (std::vector<std::string>{"stop", "status 未连接屏幕，请先点连接按钮。", "refresh"}));
    EXPECT_TRUE(r.rig.prompts.messageTexts().empty());
}

TEST(LinkController, RunningOfflineSendersKeepTheLinkClosedAndTheControlsAsTheyAre)
{
    ControllerRig r;
    ASSERT_TRUE(r.started);
    r.host.offlineRunning = true;

    r.link.toggle();

    EXPECT_EQ(r.link.Connected, 0);
    EXPECT_FALSE(r.rig.sim->card(0).connected);
    EXPECT_FALSE(r.rig.net->EndpointActive(ScreenId::Horizontal));
    EXPECT_EQ(r.host.calls, std::vector<std::string>{"offline?"});
}

TEST(LinkController, MonitorLinesAreKeptOnlyWhileTheMonitorIsShown)
{
    ControllerRig r;
    ASSERT_TRUE(r.started);
    QPlainTextEdit memo;

    r.link.appendMonitorLine("hidden");
    r.host.monitor = &memo;
    r.link.appendMonitorLine("shown");

    EXPECT_EQ(memo.toPlainText().toStdString(), "shown");
}

TEST(LinkController, BrightnessStepsUpToTheBrightestThenStartsAgainOnlyWhileTheLinkIsOpen)
{
    ControllerRig r;
    QToolButton button;

    r.link.raiseBrightness(button);
    EXPECT_EQ(r.rig.prompts.messageTexts(), std::vector<std::string>{"请先连接字幕机再发送亮度命令。"});
    EXPECT_EQ(r.link.LightLevel, 0);
    EXPECT_TRUE(r.host.calls.empty());

    struct Case {
        int from, to;
    };
    r.link.Connected = 1;
    for (const Case c : {Case{0, 1}, Case{15, 16}, Case{16, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.from);
        r.host.calls.clear();
        r.link.LightLevel = c.from;
        r.link.raiseBrightness(button);
        EXPECT_EQ(r.link.LightLevel, c.to);
        EXPECT_EQ(button.text(), QString("调亮(%1)").arg(c.to));
        EXPECT_EQ(r.host.calls, std::vector<std::string>{"status 发送亮度命令完毕"});
        EXPECT_TRUE(r.rig.led->BrightnessPending) << "the worker is told to send it";
        r.rig.led->BrightnessPending = false;
    }
}

TEST(LinkController, SizesBeyondTheCardsAreSaidOnceForTheUsedScreensOnly)
{
    ControllerRig r;
    ScreenSettings working;
    working.ScreenKind = {1, 0, 1};
    for (ScreenGeometry& g : working.Screen)
        g.ScreenWidth = 100000, g.ScreenHeight = 32;
    working.Screen[2].ScreenWidth = 64;
    const std::string beyond = r.rig.led->SizeBeyondCards(ScreenId::Horizontal, 100000, 32);
    ASSERT_FALSE(beyond.empty());
    ASSERT_TRUE(r.rig.led->SizeBeyondCards(ScreenId::Small, 64, 32).empty());

    r.link.tellSizesBeyondCards(working);
    EXPECT_EQ(r.rig.prompts.messageTexts(), std::vector<std::string>{beyond});

    r.rig.prompts.records.clear();
    working.Screen[0].ScreenWidth = 64;
    r.link.tellSizesBeyondCards(working);
    EXPECT_TRUE(r.rig.prompts.messageTexts().empty());
}
