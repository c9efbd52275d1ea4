/*
 * Checks the waiting for replies, the sorting of incoming ones and the opening of endpoints, all
 * without a simulated card. Most waits run on a replaced pause that counts its calls and can
 * acknowledge at a chosen one, so budgets are compared as exact numbers and not as elapsed time.
 * Replies are handed to Dispatch directly: an expected one sets its link's flag at once, while a
 * search reply waits as a step in the TaskQueue until runPending puts it into the tables. Real
 * sockets appear in the last test, which needs a port that is really taken.
 */
#include "cards/CardNet.h"
#include "cards/TaskQueue.h"
#include "platform/Ansi.h"

#include "cards/ReplyBytes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A network whose pauses are counted and whose reply "arrives" at a chosen pause; no socket is opened.
struct CountedPauses {
    int pauses = 0;
    int replyAtPause = -1; // 0: already there before the first look
    CardTables tables;
    // Declared after the tables it works on, so it is destroyed before them.
    std::unique_ptr<CardNet> net;

    CountedPauses()
    {
        CardNetConfig config;
        config.localAddresses = [] { return std::vector<std::string>{}; };
        // The callback keeps this, so the object must stay where it was built.
        config.pause = [this](ScreenLink& link, int) {
            // The count goes up before the comparison: 1 means the first pause, and -1 matches
            // none.
            if (++pauses == replyAtPause)
                link.acknowledge();
        };
        net = std::make_unique<CardNet>(tables, config);
    }
};

} // namespace

TEST(AwaitReply, CountsTriesLooksAndPauses)
{
    struct Row {
        const char* name;
        int tries, polls, replyAtPause;
        bool acknowledged;
        int pauses;
    };
    // A try pauses between its looks and not after the last, so 100 looks make 99 pauses and a
    // single look makes none. With 25 looks a try has 24 pauses; pause 30 is therefore the sixth
    // of the second try.
    const Row rows[] = {
        {"answer at the last pause of the only try", 1, 100, 99, true, 99},
        {"no answer: one pause fewer than looks", 1, 100, -1, false, 99},
        {"answer in the second try", 3, 25, 30, true, 30},
        {"no answer in any try", 20, 25, -1, false, 20 * 24},
        {"one look, no pause", 5, 1, -1, false, 0},
    };
    for (const auto& row : rows) {
        // A fresh object for each row, so that its pauses count from zero.
        CountedPauses c;
        c.replyAtPause = row.replyAtPause;
        EXPECT_EQ(c.net->AwaitReply(ScreenId::Small, ReplyCode::Connect, 20, row.tries, row.polls, 1), row.acknowledged)
            << row.name;
        EXPECT_EQ(c.pauses, row.pauses) << row.name;
        // The expected reply stays set after the wait, whether or not it came.
        EXPECT_EQ(c.net->ScreenLink_x().ExpectedReply, ReplyCode::Connect) << row.name;
    }
}

// Two waits share one budget: the second is given the first one's count and goes on from there, so
// together they make the 99 pauses of one full wait.
TEST(AwaitReply, LaterLooksGoOnWithAnEarlierBudget)
{
    CountedPauses c;
    c.replyAtPause = 60;
    auto first = c.net->LookForReply(ScreenId::Horizontal, 100, 5);
    ASSERT_TRUE(first.acknowledged);
    EXPECT_EQ(first.count, 60);
    // Arming clears the first acknowledgement; left standing, it would end the second wait at its
    // first look.
    c.net->ScreenLink_h().arm(ReplyCode::ParamsLoaded);
    c.replyAtPause = 60 + 50; // the load's answer needs 50 more pauses; 39 are left
    EXPECT_FALSE(c.net->LookForReply(ScreenId::Horizontal, 100, 5, first.count).acknowledged);
    EXPECT_EQ(c.pauses, 99);
}

TEST(AwaitReply, PauseEndsAsSoonAsTheReplyArrives)
{
    ScreenLink link;
    // The thread may acknowledge before the wait has begun or during it. Both must succeed, so the
    // flag has to be remembered and not just signalled.
    std::thread listener([&] { link.acknowledge(); });
    // A full minute if the wake-up were lost; the answer ends it at once.
    EXPECT_TRUE(link.waitAcknowledged(60000));
    listener.join();
}

TEST(Dispatch, SetsOnlyTheOwnAcknowledgement)
{
    CountedPauses c;
    CardNet& net = *c.net;
    // Different numbers on the two links show which of them a reply is compared with.
    net.ScreenLink_s().arm(ReplyCode::DataWritten);
    net.ScreenLink_s().ExpectedSeq = 5;
    net.ScreenLink_h().ExpectedSeq = 77;

    net.Dispatch(ScreenId::Vertical, replyOf("写入flash成功", 5), "1.1.1.1", "2.2.2.2");
    EXPECT_FALSE(net.ScreenLink_s().Acknowledged) << "flash replies carry the horizontal screen's sequence";
    net.Dispatch(ScreenId::Vertical, replyOf("写入flash成功", 77), "1.1.1.1", "2.2.2.2");
    EXPECT_TRUE(net.ScreenLink_s().Acknowledged);
    // The horizontal link lends its number only; the acknowledgement goes to the screen whose
    // endpoint got the reply.
    EXPECT_FALSE(net.ScreenLink_h().Acknowledged);
    EXPECT_FALSE(net.ScreenLink_x().Acknowledged);
}

TEST(Dispatch, SearchRepliesAreQueuedInArrivalOrder)
{
    CardTables tables;
    TaskQueue ui;
    std::vector<ScreenId> changed;
    CardNetConfig config;
    config.localAddresses = [] { return std::vector<std::string>{}; };
    config.post = ui.poster();
    config.listChanged = [&](ScreenId id) { changed.push_back(id); };
    CardNet net(tables, config);

    std::vector<uint8_t> first(520, 0), second(520, 0);
    // Byte 2 is the first one of the MAC in the listed line, so 1 and 2 make two different cards.
    first[2] = 1;
    second[2] = 2;
    net.Dispatch(ScreenId::Small, first, "10.0.0.7", "10.0.0.1");
    // One byte short of the 520 that a search reply needs.
    net.Dispatch(ScreenId::Small, std::vector<uint8_t>(519, 3), "10.0.0.8", "10.0.0.1");
    net.Dispatch(ScreenId::Small, second, "10.0.0.9", "10.0.0.1");
    // The first card again, arriving at another local address: it is queued like the others but
    // adds no line.
    net.Dispatch(ScreenId::Small, first, "10.0.0.7", "10.0.0.2");
    EXPECT_TRUE(tables.lines(ScreenId::Small).empty()) << "nothing is listed before the UI thread runs the steps";

    EXPECT_EQ(ui.runPending(), 3) << "the short reply is never queued";
    ASSERT_EQ(tables.lines(ScreenId::Small).size(), 2u);
    EXPECT_EQ(tables.lines(ScreenId::Small)[0].substr(0, 6), "mac:01");
    EXPECT_EQ(tables.lines(ScreenId::Small)[1].substr(0, 6), "mac:02");
    // Three steps ran but only two changed the list, so the repeated card gives no notice.
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_FALSE(net.ScreenLink_x().Acknowledged);
}

TEST(Endpoint, CannotOpenWithoutAnAddressOrOnAPortInUse)
{
    CardTables tables;
    CardNetConfig config;
    config.localAddresses = [] { return std::vector<std::string>{}; };
    CardNet none(tables, config);
    Status opened = none.OpenEndpoint(ScreenId::Horizontal);
    EXPECT_FALSE(opened);
    // No host ports are configured here, so the message shows the default one.
    EXPECT_NE(opened.error().find("50001"), std::string::npos) << opened.error();
    EXPECT_FALSE(none.EndpointActive(ScreenId::Horizontal));
    EXPECT_EQ(none.BroadcastPacket(ScreenId::Horizontal, 20), 0);

    // Someone holds 127.0.0.1:port without sharing it.
    int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&a), &len);
    uint16_t port = ntohs(a.sin_port);

    // The free address comes first and the held one second, so that an open that fails halfway has
    // something to undo.
    config.localAddresses = [] { return std::vector<std::string>{"127.0.0.5", "127.0.0.1"}; };
    config.hostPorts = {port, port, port};
    CardNet busy(tables, config);
    opened = busy.OpenEndpoint(ScreenId::Vertical);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error(), "纵屏：网络端口" + std::to_string(port) + "正被另一个程序或另一个用户使用");
    EXPECT_FALSE(busy.EndpointActive(ScreenId::Vertical));
    // No address may stay bound after a refusal, not even the free 127.0.0.5.
    EXPECT_TRUE(busy.EndpointBindings(ScreenId::Vertical).empty());
    ::close(holder);

    // The same object opens once the port is free, so an earlier failure does not stick.
    opened = busy.OpenEndpoint(ScreenId::Vertical);
    EXPECT_TRUE(opened) << opened.error();
    EXPECT_EQ(busy.EndpointBindings(ScreenId::Vertical), (std::vector<std::string>{"127.0.0.5", "127.0.0.1"}));
    busy.CloseEndpoint(ScreenId::Vertical);
    EXPECT_FALSE(busy.EndpointActive(ScreenId::Vertical));
}
