// Replies that reach a waiting sender on loopback but are not its answer: they are read while it waits and
// leave its acknowledgement clear, so it goes on looking until its own answer arrives; and replies that come
// between two waits of a sender holding the sockets, which count for no later exchange.

#include "cardsim/CardSim.h"
#include "cards/CardNet.h"
#include "cards/LoopbackCard.h"
#include "cards/ReplyBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

TEST(StrayReply, ArrivingDuringTheWaitDoesNotAcknowledgeIt)
{
    // The vertical screen awaits the frame data with sequence 7; flash replies carry the horizontal
    // screen's sequence, 9.
    struct Row {
        const char* name;
        std::vector<uint8_t> stray;
    };
    const Row rows[] = {
        {"the sequence before", replyOf("写入sram成功", 6)},
        {"the horizontal screen's sequence in an sram reply", replyOf("写入sram成功", 9)},
        {"a flash reply with the screen's own sequence", replyOf("写入flash成功", 7)},
        {"another command's answer", replyOf("交换成功", 7)},
        {"the text without its sequence byte", replyOf("写入sram成功")},
        {"the text cut short", replyOf("写入sram成")},
    };
    const LoopbackCard other("127.0.0.3"), own("127.0.0.2");
    ASSERT_TRUE(other.bound() && own.bound());

    // Held: the sockets stay with the sender between its waits, as during a frame or an offline transfer.
    for (bool held : {false, true})
    for (const Row& row : rows) {
        CardTables tables;
        CardNetConfig config;
        config.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
        config.destination = "127.0.0.250"; // nobody listens there: every reply comes from the fake cards
        config.hostPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
        const uint16_t port = config.hostPorts[1];
        std::unique_ptr<CardNet> net;
        // Another card's stray reply is already waiting at the socket when the first pause begins; the
        // screen's own answer comes at the third.
        int pauses = 0;
        config.pause = [&](ScreenLink& link, int ms) {
            ++pauses;
            if (pauses == 1)
                other.send(row.stray, port);
            if (pauses == 3)
                own.send(replyOf("写入sram成功", 7), port);
            net->PauseForReply(link, ms);
        };
        net = std::make_unique<CardNet>(tables, config);
        ASSERT_TRUE(net->OpenEndpoint(ScreenId::Vertical));
        net->ScreenLink_h().ExpectedSeq = 9;
        net->ScreenLink_s().ExpectedSeq = 7;
        net->ScreenLink_s().arm(ReplyCode::DataWritten);
        std::optional<CardNet::HeldSockets> hold;
        if (held)
            hold.emplace(*net, ScreenId::Vertical);

        const CardNet::Looks looks = net->LookForReply(ScreenId::Vertical, 25, 1);
        EXPECT_TRUE(looks.acknowledged) << row.name << (held ? ", held" : "");
        EXPECT_EQ(looks.count, 3) << row.name << ": only the answer at the third pause acknowledges";
        EXPECT_FALSE(net->ScreenLink_h().Acknowledged) << row.name;
    }
}

TEST(StrayReply, BetweenTwoHeldWaitsIsServedBeforeTheNextExchangeAndTheListenerTakesOverAfterTheHold)
{
    const LoopbackCard late("127.0.0.3");
    ASSERT_TRUE(late.bound());
    CardTables tables;
    CardNetConfig config;
    config.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
    config.destination = "127.0.0.250";
    config.hostPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
    const uint16_t port = config.hostPorts[0];
    CardNet net(tables, config);
    ASSERT_TRUE(net.OpenEndpoint(ScreenId::Horizontal));
    ScreenLink& link = net.ScreenLink_h();

    std::optional<CardNet::HeldSockets> hold(std::in_place, net, ScreenId::Horizontal);
    // A card's connect goes unanswered; its answer comes late, after the wait, while the sender does
    // something else (window messages between two offline steps).
    link.arm(ReplyCode::Connect);
    ASSERT_FALSE(net.LookForReply(ScreenId::Horizontal, 3, 1).acknowledged);
    late.send(replyOf("连接成功"), port);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(link.Acknowledged) << "held: nobody reads the sockets between the waits";
    net.ServeArrived(ScreenId::Horizontal);
    EXPECT_TRUE(link.Acknowledged) << "served with the expectations it arrived under";
    // The next card's connect is not answered by it.
    link.arm(ReplyCode::Connect);
    EXPECT_FALSE(net.LookForReply(ScreenId::Horizontal, 3, 1).acknowledged);

    // Once the hold ends, the listener serves what comes while nobody waits.
    hold.reset();
    late.send(replyOf("连接成功"), port);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!link.Acknowledged && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(link.Acknowledged);
}
