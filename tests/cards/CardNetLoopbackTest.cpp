// The endpoints against simulated cards on loopback addresses; every test takes free ports of its own so
// that tests running side by side never share a socket.

#include "cardsim/CardSim.h"
#include "cards/CardNet.h"
#include "cards/TaskQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// What the tests in this file share: the ports of both ends, the card tables and the queue that
// stands in for the UI thread. Each test declares it before its CardNet, which works on its
// tables, so that it is destroyed after it.
struct Loopback {
    CardTables tables;
    TaskQueue ui;
    CardNetConfig config;
    std::array<uint16_t, 3> cardPorts{cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};

    explicit Loopback(std::vector<std::string> hostAddresses, std::string destination = "127.0.0.2")
    {
        // The list is captured by value, because the constructor's parameter is gone by the time
        // the addresses are asked for.
        config.localAddresses = [hostAddresses] { return hostAddresses; };
        config.destination = destination;
        config.hostPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
        config.cardPorts = cardPorts;
        config.post = ui.poster();
    }

    // Takes the card ports from the same array as the config, so that the simulator listens where
    // the program sends.
    cardsim::Options simOptions(const std::string& address) const
    {
        cardsim::Options o;
        o.address = address;
        o.cardPorts = cardPorts;
        o.broadcastAddress = "127.0.0.250"; // no endpoint binds it: only the wildcard socket receives
        return o;
    }
};

// The cards of a test differ in the last MAC byte. The role decides whose search and packets a
// card takes: 0 is used with Horizontal, 1 with Vertical and 2 with Small.
cardsim::CardConfig card(uint8_t last, int role, const char* name = "舞台屏")
{
    cardsim::CardConfig c;
    c.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    c.role = role;
    c.name = name;
    return c;
}

// Binds a socket the way another program might, sharing options included; -1 with errno when refused.
int foreignSocket(const std::string& address, uint16_t port, bool reuseAddress, bool reusePort)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The sharing options must be set before bind, which is where the system decides whether two
    // sockets may have one port.
    int on = 1;
    if (reuseAddress)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (reusePort)
        setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    // close may change errno, and the callers judge the refusal by the value that bind left.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// What another process gets when it opens the screen's endpoint with the same configuration.
std::string openInAnotherProcess(const CardNetConfig& config, ScreenId id)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    // The child has copies of the parent's open sockets but none of its other threads, so it
    // builds a CardNet of its own. It leaves through _exit, which runs no destructors or exit
    // handlers on the state copied from the test.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        CardTables tables;
        CardNet other(tables, config);
        Status opened = other.OpenEndpoint(id);
        const std::string text = opened ? "opened" : opened.error();
        const bool written = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char chunk[256];
    // read gives 0 only when no write end is open any more. The parent has closed its own, so the
    // loop ends when the child exits.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(n));
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

} // namespace

// One program holds the Horizontal ports while a second process and then plain sockets try to get
// in. Afterwards the roles change: a foreign socket holds the port and the program has to be
// refused.
TEST(EndpointLoopback, TheScreensPortsBelongToOneProgram)
{
    Loopback net({"127.0.0.1", "127.0.0.4"});
    cardsim::CardSim sim(net.simOptions("127.0.0.2"));
    cardsim::CardConfig broadcast = card(0x02, 0);
    broadcast.behaviour.replyByBroadcast = true;
    sim.addCard(card(0x01, 0));
    sim.addCard(broadcast);
    ASSERT_TRUE(sim.start());
    CardNet holder(net.tables, net.config);
    ASSERT_TRUE(holder.OpenEndpoint(ScreenId::Horizontal));
    // Asks each card in turn to connect; one answers to the sender, the other by broadcast. Both
    // succeed only while the bound addresses and the wildcard socket all still receive, so it is
    // run before and after the intrusions.
    auto bothAnswer = [&] {
        for (uint8_t last : {0x01, 0x02}) {
            // Starts from a cleared flag, so that the first card's answer cannot count for the
            // second.
            holder.ScreenLink_h().Acknowledged = false;
            size_t n = holder.Packet.connect({0x00, 0x1A, 0x2B, 0x3C, 0x4D, last});
            if (!holder.AwaitReply(ScreenId::Horizontal, ReplyCode::Connect, n, 5, 100, 1))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(bothAnswer());
    const uint16_t port = net.config.hostPorts[0];

    // The message has to name the screen, the port and the cause, since that is all a user gets to
    // see.
    const std::string second = openInAnotherProcess(net.config, ScreenId::Horizontal);
    EXPECT_NE(second.find("横屏"), std::string::npos) << second;
    EXPECT_NE(second.find("网络端口" + std::to_string(port)), std::string::npos) << second;
    EXPECT_NE(second.find("另一个程序或另一个用户"), std::string::npos) << second;

    struct Intruder {
        const char* address;
        bool reuseAddress, reusePort;
    };
    for (const Intruder& x : {Intruder{"0.0.0.0", false, false}, Intruder{"0.0.0.0", true, true},
                              Intruder{"127.0.0.1", true, false}, Intruder{"127.0.0.1", false, true},
                              Intruder{"127.0.0.4", true, true}, Intruder{"127.0.0.9", true, true}}) {
        const int fd = foreignSocket(x.address, port, x.reuseAddress, x.reusePort);
        EXPECT_EQ(fd, -1) << x.address << " reuse " << x.reuseAddress << x.reusePort;
        EXPECT_EQ(errno, EADDRINUSE) << x.address;
        if (fd >= 0)
            ::close(fd);
    }
    EXPECT_TRUE(bothAnswer()) << "the holder still gets its cards' unicast and broadcast replies";

    // Nor does the program share a port some other socket holds, even one that offers to share it.
    holder.CloseEndpoint(ScreenId::Horizontal);
    const int squatter = foreignSocket("127.0.0.4", port, true, true);
    ASSERT_GE(squatter, 0);
    Status opened = holder.OpenEndpoint(ScreenId::Horizontal);
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error().find("另一个程序或另一个用户"), std::string::npos) << opened.error();
    EXPECT_FALSE(holder.EndpointActive(ScreenId::Horizontal));
    ::close(squatter);
    // Works only if the refused attempt left no socket behind, because the port is not shared with
    // a leftover one either.
    EXPECT_TRUE(holder.OpenEndpoint(ScreenId::Horizontal));
    EXPECT_TRUE(bothAnswer());
}

// Two cards and two bindings give four replies, which must come down to two lines in the list.
TEST(EndpointLoopback, SearchFindsTwoCardsOnceEach)
{
    Loopback net({"127.0.0.1", "127.0.0.4"});
    cardsim::CardSim sim(net.simOptions("127.0.0.2"));
    sim.addCard(card(0x01, 0, "舞台屏"));
    sim.addCard(card(0x02, 0, "左屏"));
    sim.addCard(card(0x03, 1)); // another role: not in this search
    ASSERT_TRUE(sim.start());
    CardNet cards(net.tables, net.config);

    ASSERT_TRUE(cards.SendSearch(ScreenId::Horizontal));
    // Two bindings: each card answers both copies.
    ASSERT_TRUE(sim.waitUntil([&] { return sim.card(0).repliesSent == 2 && sim.card(1).repliesSent == 2; }, 5s));
    // The answers reach the list only through the UI thread's queue.
    for (int i = 0; i < 5000 && net.tables.lines(ScreenId::Horizontal).size() < 2; ++i) {
        // The test's own thread plays the UI thread here: the tables change while it runs the
        // queue.
        net.ui.runPending();
        std::this_thread::sleep_for(1ms);
    }
    // The loop above stops at the second line, when repeated replies may still be queued. Running
    // the rest makes a card that is listed twice show up.
    cards.CloseEndpoint(ScreenId::Horizontal);
    net.ui.runPending();

    auto lines = net.tables.lines(ScreenId::Horizontal);
    ASSERT_EQ(lines.size(), 2u);
    // Which card's answer comes first is not fixed.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines[0], "mac:00-1A-2B-3C-4D-01 舞台屏->2A卡");
    EXPECT_EQ(lines[1], "mac:00-1A-2B-3C-4D-02 左屏->2A卡");
    // The simulator records datagrams, not cards: two copies arrived, one from each binding,
    // though they drew four replies.
    EXPECT_EQ(sim.received().size(), 2u);
    EXPECT_EQ(sim.received()[0].bytes, (std::vector<uint8_t>{0x07, 0x07}));
}

// Sends the same connect to a card that answers directly and to one that answers by broadcast,
// then goes on with the second for packets that carry a sequence number.
TEST(EndpointLoopback, RepliesByBroadcastAcknowledgeLikeUnicastOnes)
{
    Loopback net({"127.0.0.1"});
    cardsim::CardSim sim(net.simOptions("127.0.0.2"));
    cardsim::CardConfig unicast = card(0x01, 2), broadcast = card(0x02, 2);
    broadcast.behaviour.replyByBroadcast = true;
    sim.addCard(unicast);
    sim.addCard(broadcast);
    ASSERT_TRUE(sim.start());
    CardNet cards(net.tables, net.config);
    ASSERT_TRUE(cards.OpenEndpoint(ScreenId::Small));

    for (uint8_t last : {0x01, 0x02}) {
        size_t n = cards.Packet.connect({0x00, 0x1A, 0x2B, 0x3C, 0x4D, last});
        EXPECT_TRUE(cards.AwaitReply(ScreenId::Small, ReplyCode::Connect, n, 5, 100, 1)) << int(last);
    }
    EXPECT_TRUE(sim.card(0).connected && sim.card(1).connected);

    // Sequenced replies by broadcast, too: a frame's data, whose size words a card needs, and its switch.
    const Mac mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x02};
    // The long side goes in eighths: 256 / 8 = 32, which fits the first byte. The switch below
    // passes the same side undivided, as 256.
    const std::vector<uint8_t> sizeWords{256 / 8, 0, 32, 0};
    // The number is stored in the link before the packet goes out, so that a quick reply already
    // finds what it is compared with. The packet itself carries only the low byte.
    cards.ScreenLink_x().ExpectedSeq = cards.PacketSeq.take();
    size_t n = cards.Packet.frameData(mac, 0, 4, sizeWords,
                                      static_cast<uint8_t>(cards.ScreenLink_x().ExpectedSeq.load()));
    EXPECT_TRUE(cards.AwaitReply(ScreenId::Small, ReplyCode::DataWritten, n, 20, 25, 1));
    cards.ScreenLink_x().ExpectedSeq = cards.PacketSeq.take();
    n = cards.Packet.switchBuffer(mac, 0, 1, 0, 256, static_cast<uint8_t>(cards.ScreenLink_x().ExpectedSeq.load()));
    EXPECT_TRUE(cards.AwaitReply(ScreenId::Small, ReplyCode::Switched, n, 20, 25, 1));
    // The frame data and the switch took one number each; the two connects took none.
    EXPECT_EQ(cards.PacketSeq.peek(), 2);
}

// A lost request and a lost answer look the same to the sender: AwaitReply returns false after its
// tries.
TEST(EndpointLoopback, DroppedAndSilentCardsTimeOut)
{
    Loopback net({"127.0.0.1"});
    cardsim::CardSim sim(net.simOptions("127.0.0.3"));
    cardsim::CardConfig dropping = card(0x01, 1), silent = card(0x02, 1);
    // Two dropped copies use up both tries of the first wait, and the single try of the next wait
    // is the third copy.
    dropping.behaviour.dropNext = 2;
    silent.behaviour.silent = true;
    sim.addCard(dropping);
    sim.addCard(silent);
    net.config.destination = "127.0.0.3";
    ASSERT_TRUE(sim.start());
    CardNet cards(net.tables, net.config);
    ASSERT_TRUE(cards.OpenEndpoint(ScreenId::Vertical));

    size_t n = cards.Packet.syncMode(dropping.mac);
    EXPECT_FALSE(cards.AwaitReply(ScreenId::Vertical, ReplyCode::SyncMode, n, 2, 20, 1));
    // The packet is not built again: it stays in Packet, and the same n bytes are sent once more.
    EXPECT_TRUE(cards.AwaitReply(ScreenId::Vertical, ReplyCode::SyncMode, n, 1, 100, 1)) << "the third copy gets through";
    n = cards.Packet.syncMode(silent.mac);
    EXPECT_FALSE(cards.AwaitReply(ScreenId::Vertical, ReplyCode::SyncMode, n, 1, 20, 1));
    // So a timeout does not mean that the command had no effect.
    EXPECT_TRUE(sim.card(1).syncMode) << "a silent card still acts";
}
