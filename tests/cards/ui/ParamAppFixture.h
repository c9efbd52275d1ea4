/*
 * Gives each dialog test a running application and simulated cards for it to talk to. SetUp starts
 * the windows and points their card link at ports picked for that test; startSim then puts cards
 * behind the same card ports. Answers are handled in Qt's event loop, so a test has to keep it
 * turning with settle or pump, and closeWindowWith ends a search as soon as the expected cards are
 * listed.
 */
#pragma once
// The program started in-process and shown, its card network on loopback with simulated cards.

#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "cardsim/CardSim.h"
#include "cards/ui/FormParam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <chrono>
#include <thread>

class ParamApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows = app.start();
        ASSERT_NE(windows, nullptr);
        main = windows->MainForm.get();
        param = windows->ParamForm.get();
        main->show();
        CardNetConfig net;
        net.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
        net.destination = "127.0.0.8";
        net.hostPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
        net.cardPorts = cardPorts;
        main->wireCardLink(net);
        // Drops whatever the start has reported, so a test's message checks begin empty.
        app.prompts.records.clear();
    }

    // Nothing answers on the network until this is called. A second call replaces the simulator,
    // and a reference from the first is then dead.
    cardsim::CardSim& startSim(const std::vector<cardsim::CardConfig>& cards)
    {
        cardsim::Options o;
        o.address = "127.0.0.8";
        o.cardPorts = cardPorts;
        o.broadcastAddress = "127.0.0.250";
        sim = std::make_unique<cardsim::CardSim>(o);
        for (const auto& c : cards)
            sim->addCard(c);
        EXPECT_TRUE(sim->start());
        return *sim;
    }

    static cardsim::CardConfig card(uint8_t last, int role = 0)
    {
        cardsim::CardConfig c;
        c.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
        c.role = role;
        return c;
    }

    // Runs the event loop until the condition holds, at most five seconds.
    static bool settle(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 5000 && !condition(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the last round of events still counts.
        return condition();
    }

    // Runs the event loop for a while.
    static void pump(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Closes the screen's search window once the expected number of cards is listed.
    void closeWindowWith(ScreenId id, size_t cards)
    {
        EXPECT_TRUE(settle([&] { return param->Cards.lines(id).size() == cards; }));
        // The window may have closed by itself during the wait; a second close would decode the
        // card and write its file again.
        if (main->SearchTimer[screenIndex(id)].isActive())
            main->SearchTimerTimer(id);
    }

    std::string home() const { return app.home().string() + "/"; }

    // Declared first and so destroyed last: the simulator goes before the application, and the
    // plain pointers below own nothing.
    AppFixture app;
    std::array<uint16_t, 3> cardPorts{cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
    std::unique_ptr<cardsim::CardSim> sim;
    AppWindows* windows = nullptr;
    TMainForm* main = nullptr;
    TParamForm* param = nullptr;
};
