// The whole road of a caption to a sign: a caption file reopened at start, F5 and Page Down typed into the
// main window, a simulated card on loopback showing what the renderer drew.

#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/ui/FormParam.h"
#include "platform/Ansi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace std::chrono_literals;

namespace {

// The frame as a dual-colour card shows it: red and green lit at 128 or more, blue never.
Bitmap asDualColourCardShowsIt(const Bitmap& drawn)
{
    Bitmap out(drawn.width(), drawn.height());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const Rgb p = drawn.pixel(x, y);
            out.setPixel(x, y, {static_cast<uint8_t>(p.r >= 128 ? 255 : 0), static_cast<uint8_t>(p.g >= 128 ? 255 : 0), 0});
        }
    return out;
}

int litPixels(const Bitmap& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += b.pixel(x, y) != Rgb{};
    return n;
}

} // namespace

TEST(LiveLinkEndToEnd, F5ThenPageDownShowsTheDrawnCaptionOnTheCard)
{
    AppFixture app;
    const auto show = app.home() / "show";
    std::filesystem::create_directories(show);
    std::ofstream(show / "act1.txt", std::ios::binary) << utf8ToAnsiLossy("第一幕\r\n春 Spring\r\n终\r\n");
    std::ofstream(show / "list.lft", std::ios::binary) << (show / "act1.txt").string() << "\r\n";
    ConfigState c;
    c.screens.ScreenKind = {1, 0, 0};
    c.screens.Screen[0].ScreenWidth = 256;
    c.screens.Screen[0].ScreenHeight = 32;
    c.screens.Screen[0].ScreenStyle = 1; // dual colour
    c.screens.Screen[0].ScanStyle = 0;   // 16 rows per bit position, as the simulated card scans
    c.effects.Jump = 1;
    c.options.lastPlaylist = (show / "list.lft").string();
    ASSERT_TRUE(writeConfig(app.home().string() + "/Config.ini", c));

    const cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.4");
    cardsim::CardSim sim(loopback.sim);
    cardsim::CardConfig card;
    card.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
    sim.addCard(card);
    ASSERT_TRUE(sim.start());

    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();
    m.wireCardLink(loopback.net);
    w->ParamForm->Cards.clearList(ScreenId::Horizontal);
    w->ParamForm->Cards.append(ScreenId::Horizontal, "mac:00-1A-2B-3C-4D-01 舞台屏->2A卡", CardRecord{});
    ASSERT_EQ(m.selectedCaptionIndex(), 0) << "the first show selects the first caption";

    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTest::keyClick(m.windowHandle(), Qt::Key_F5);
    ASSERT_EQ(m.Connected, 1) << "F5 is the connect command's shortcut";
    ASSERT_TRUE(sim.waitUntil([&] { return sim.card(0).frames.size() >= 1; }, 20s));
    const Bitmap first = sim.card(0).frames.back().image;

    m.ListView1->setFocus();
    QTest::keyClick(m.windowHandle(), Qt::Key_PageDown);
    ASSERT_EQ(m.selectedCaptionIndex(), 1);
    const Bitmap expected = asDualColourCardShowsIt(m.LedThread->LedBitmap_h());
    ASSERT_EQ(expected.width(), 256);
    ASSERT_EQ(expected.height(), 32);
    EXPECT_GT(litPixels(expected), 20) << "the caption is drawn";
    EXPECT_NE(expected, first) << "the second caption differs from the first";

    EXPECT_TRUE(sim.waitUntil([&] { return sim.card(0).frames.back().image == expected; }, 20s));
    EXPECT_EQ(sim.card(0).frames.back().image, expected);
    m.MenuSentClick();
}
