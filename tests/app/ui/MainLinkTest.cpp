// The connect toggle of the main window against a simulated card on loopback.

#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "app/ui/jiance.h"
#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/ui/FormParam.h"
#include "platform/Ansi.h"
#include "render/ui/FormTemp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace std::chrono_literals;

namespace {

// The main window shown with the stored settings, its link on net, and one card listed on the horizontal screen.
AppWindows* showWithOneCard(AppFixture& app, const ConfigState& c, const CardNetConfig& net)
{
    AppWindows* w = app.startShown(c);
    if (!w)
        return nullptr;
    w->MainForm->wireCardLink(net);
    w->ParamForm->Cards.clearList(ScreenId::Horizontal);
    w->ParamForm->Cards.append(ScreenId::Horizontal, "mac:00-1A-2B-3C-4D-01 舞台屏->2A卡", CardRecord{});
    return w;
}

} // namespace

TEST(MainLink, ToggleOpensStreamsReportsOnlyWhileTheMonitorShowsAndCloses)
{
    AppFixture app;
    ConfigState c;
    c.screens.ScreenKind = {1, 0, 0};
    c.screens.Screen[0].ScreenWidth = 256;
    c.screens.Screen[0].ScreenHeight = 32;
    c.screens.Screen[0].ScreenStyle = 1;
    c.screens.Screen[0].ScanStyle = 0; // 16 rows per bit position
    const cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.3");
    AppWindows* w = showWithOneCard(app, c, loopback.net);
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    cardsim::CardSim sim(loopback.sim);
    cardsim::CardConfig card;
    card.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
    card.behaviour.dropCommands = {0x04}; // every switch is lost: the worker gives the card up
    sim.addCard(card);
    ASSERT_TRUE(sim.start());
    w->ParamForm->Cards.clearList(ScreenId::Horizontal);
    w->ParamForm->Cards.append(ScreenId::Horizontal, "mac:00-1A-2B-3C-4D-01 舞台屏->2A卡", CardRecord{});
    m.Caption = CaptionDocument(app.home().string() + "/show.txt", {"第一幕"});
    m.showCaptionRows();
    ASSERT_EQ(m.selectedCaptionIndex(), -1);
    w->jianceForm->hide();

    m.MenuSent->trigger();
    EXPECT_EQ(m.Connected, 1);
    EXPECT_EQ(m.selectedCaptionIndex(), 0);
    EXPECT_EQ(m.statusText(2), "【字幕】 第一幕");
    EXPECT_EQ(m.ButtonSent->text(), "断开");

    // The first frame's data arrive, its switch is lost: the line is dropped while the monitor is hidden.
    auto switches = [&] {
        int n = 0;
        for (const auto& d : sim.received())
            n += !d.bytes.empty() && d.bytes[0] == 0x04;
        return n;
    };
    ASSERT_TRUE(sim.waitUntil([&] { return switches() == 20; }, 20s));
    ASSERT_TRUE(sim.waitUntil([&] { return m.LedThread->CardConnected_h()[0] == 0; }, 5s));
    QApplication::processEvents();
    EXPECT_TRUE(w->jianceForm->Memo1->toPlainText().isEmpty());

    // Shown, the next frame's failure is written; the card is connected again first.
    w->jianceForm->show();
    sim.clearReceived();
    m.LedThread->LedBitmap_h().fill({255, 0, 0});
    m.LedThread->HandOverFrame_h();
    ASSERT_TRUE(sim.waitUntil([&] { return switches() == 20; }, 20s));
    for (int i = 0; i < 2000 && w->jianceForm->Memo1->toPlainText().isEmpty(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(w->jianceForm->Memo1->toPlainText(), "横屏00-1A-2B-3C-4D-01发送切换缓冲超时");

    w->TempForm->CheckBoxPlay->setChecked(false);
    m.ButtonSent->click();
    EXPECT_EQ(m.Connected, 0);
    EXPECT_EQ(m.statusText(2), "未连接屏幕，请先点连接按钮。");
    EXPECT_EQ(m.ButtonSent->text(), "连接");
    EXPECT_EQ(sim.card(0).playAfterDisconnect, false);
    EXPECT_FALSE(w->CardNetwork->EndpointActive(ScreenId::Horizontal));
}

TEST(MainLink, PortsAnotherProgramHoldsLeaveTheWindowDisconnected)
{
    AppFixture app;
    ConfigState c;
    c.screens.ScreenKind = {1, 0, 0};
    const cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.3");
    AppWindows* w = showWithOneCard(app, c, loopback.net);
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    // The other program: another window's card network on the same ports.
    CardTables theirTables;
    CardNet theirs(theirTables, loopback.net);
    ASSERT_TRUE(theirs.OpenEndpoint(ScreenId::Horizontal));
    app.prompts.records.clear();

    m.MenuSent->trigger();
    EXPECT_EQ(m.Connected, 0);
    EXPECT_EQ(m.ButtonSent->text(), "连接");
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"横屏：网络端口" + std::to_string(loopback.net.hostPorts[0]) +
                                       "正被另一个程序或另一个用户使用，无法连接屏幕。"});
    EXPECT_TRUE(theirs.EndpointActive(ScreenId::Horizontal));
}
