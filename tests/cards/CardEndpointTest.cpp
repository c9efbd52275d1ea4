// One endpoint over real sockets: on loopback addresses, and in network namespaces of the test's own where
// two adapters each lead to a card. Every test binds ports of its own.

#include "cardsim/CardSim.h"
#include "cards/CardEndpoint.h"
#include "cards/LoopbackCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Arrival {
    std::string peer, local;
    std::thread::id reader;
};

// What the handler was given, in order.
struct Arrivals {
    std::mutex lock;
    std::vector<Arrival> list;

    CardEndpoint::Handler handler()
    {
        return [this](std::span<const uint8_t>, const std::string& peer, const std::string& local) {
            std::lock_guard l(lock);
            list.push_back({peer, local, std::this_thread::get_id()});
        };
    }
    size_t size()
    {
        std::lock_guard l(lock);
        return list.size();
    }
    std::vector<Arrival> take()
    {
        std::lock_guard l(lock);
        return std::exchange(list, {});
    }
    bool waitFor(size_t n)
    {
        for (auto end = std::chrono::steady_clock::now() + 5s; size() < n;) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

// Opens at a port free a moment ago; when another socket took it meanwhile, the failure names the port.
testing::AssertionResult openAt(CardEndpoint& endpoint, const std::vector<std::string>& addresses, uint16_t& port,
                                CardEndpoint::Handler handler)
{
    port = cardsim::freeUdpPort();
    Status opened = endpoint.open(addresses, port, std::move(handler));
    if (opened)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cannot bind port " << port << ": " << opened.error();
}

std::string dump(const std::vector<Arrival>& list)
{
    std::string text;
    for (const auto& a : list)
        text += a.peer + "->" + a.local + " ";
    return text;
}

} // namespace

TEST(CardEndpoint, EveryAdapterIsReadAndNamesTheAddressItWasSentTo)
{
    // Two addresses bound each at its own socket; an address bound by none reaches the wildcard socket.
    struct Row {
        const char* name;
        const char* to;
    };
    const Row rows[] = {
        {"the first binding", "127.0.0.1"},
        {"the last binding", "127.0.0.4"},
        {"the wildcard socket", "127.0.0.9"},
    };
    const LoopbackCard card("127.0.0.2");
    ASSERT_TRUE(card.bound());
    Arrivals arrivals;
    CardEndpoint endpoint;
    uint16_t port = 0;
    ASSERT_TRUE(openAt(endpoint, {"127.0.0.1", "127.0.0.4"}, port, arrivals.handler()));
    auto sendAll = [&] {
        for (const Row& row : rows)
            card.send({0x5A}, port, row.to);
    };
    auto expectAll = [&](const std::vector<Arrival>& got, const char* when, std::thread::id reader) {
        ASSERT_EQ(got.size(), std::size(rows)) << when << ": " << dump(got);
        for (const Row& row : rows) {
            auto at = std::find_if(got.begin(), got.end(), [&](const Arrival& a) { return a.local == row.to; });
            ASSERT_NE(at, got.end()) << when << ", " << row.name << ": " << dump(got);
            EXPECT_EQ(at->peer, "127.0.0.2") << when << ", " << row.name;
            if (reader != std::thread::id())
                EXPECT_EQ(at->reader, reader) << when << ", " << row.name << ": not read by the waiting sender";
            else
                EXPECT_NE(at->reader, std::this_thread::get_id()) << when << ", " << row.name;
        }
    };

    sendAll();
    ASSERT_TRUE(arrivals.waitFor(std::size(rows))) << dump(arrivals.take());
    expectAll(arrivals.take(), "the listener", {});

    // Two waits, each getting its datagrams once the sockets are out of the listener's hands; after each
    // the listener serves every socket again.
    for (int wait = 0; wait < 2; ++wait) {
        int looks = 0;
        endpoint.readUntil(5000, [&] {
            if (++looks == 2)
                sendAll();
            return arrivals.size() == std::size(rows);
        });
        expectAll(arrivals.take(), "a wait", std::this_thread::get_id());
        sendAll();
        ASSERT_TRUE(arrivals.waitFor(std::size(rows))) << "after wait " << wait << ": " << dump(arrivals.take());
        expectAll(arrivals.take(), "the listener after a wait", {});
    }
}

namespace {

void ignoreSignal(int) {}

// Interrupts every other thread of the process, again and again, until stopped or for at most limit.
class Interrupter {
public:
    explicit Interrupter(std::chrono::milliseconds limit)
    {
        struct sigaction action {};
        action.sa_handler = ignoreSignal; // no SA_RESTART: every blocking call gives EINTR
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previous_);
        thread_ = std::thread([this, limit] {
            const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
            for (auto end = std::chrono::steady_clock::now() + limit;
                 !stop_ && std::chrono::steady_clock::now() < end;) {
                if (DIR* tasks = ::opendir("/proc/self/task")) {
                    while (dirent* e = ::readdir(tasks)) {
                        const pid_t tid = std::atoi(e->d_name);
                        if (tid > 0 && tid != self)
                            ::syscall(SYS_tgkill, ::getpid(), tid, SIGUSR1);
                    }
                    ::closedir(tasks);
                }
                ++rounds_;
                std::this_thread::sleep_for(3ms);
            }
        });
    }
    ~Interrupter()
    {
        stop_ = true;
        thread_.join();
        // Ignoring first discards a signal still pending at some thread, which the default would end on.
        std::signal(SIGUSR1, SIG_IGN);
        sigaction(SIGUSR1, &previous_, nullptr);
    }
    int rounds() const { return rounds_; }

private:
    struct sigaction previous_ {};
    std::atomic<bool> stop_{false};
    std::atomic<int> rounds_{0};
    std::thread thread_;
};

} // namespace

TEST(CardEndpoint, AWaitLastsToItsDeadlineThroughSignalsAndTheListenerOutlivesThem)
{
    const LoopbackCard card("127.0.0.2");
    ASSERT_TRUE(card.bound());
    Arrivals arrivals;
    CardEndpoint endpoint;
    uint16_t port = 0;
    ASSERT_TRUE(openAt(endpoint, {"127.0.0.1"}, port, arrivals.handler()));
    constexpr auto kWait = 300ms;
    // A signal that restarted the wait's whole time would keep it going as long as the signals come.
    constexpr auto kSignals = 4s;
    const Interrupter interrupter(kSignals);
    while (interrupter.rounds() < 2)
        std::this_thread::sleep_for(1ms);

    // The answer comes while the signals do, in the middle of the wait; done() never holds: a timeout.
    std::thread late([&] {
        std::this_thread::sleep_for(kWait / 3);
        card.send({0x5A}, port);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(endpoint.readUntil(static_cast<int>(kWait.count()), [] { return false; }));
    const auto waited = std::chrono::steady_clock::now() - start;
    late.join();
    EXPECT_GE(waited, kWait) << "the wait ended before its deadline";
    // A sanity bound far above the deadline, well below the signals' time.
    EXPECT_LT(waited, kWait + 2s) << "the wait overstayed its deadline";
    ASSERT_EQ(arrivals.size(), 1u) << "the answer in the middle of the wait was read by it";
    EXPECT_EQ(arrivals.take()[0].reader, std::this_thread::get_id());

    // Interrupted many times meanwhile, the listener still serves what comes.
    std::this_thread::sleep_for(50ms);
    card.send({0x5A}, port);
    EXPECT_TRUE(arrivals.waitFor(1)) << "the listener stopped at a signal";
}

TEST(CardEndpoint, EveryBindingSendsToTheBroadcastAddress)
{
    // A receiver on the wildcard address takes loopback broadcasts, as a card takes the adapter's.
    const int card = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ASSERT_EQ(::bind(card, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t length = sizeof a;
    ::getsockname(card, reinterpret_cast<sockaddr*>(&a), &length);
    const uint16_t cardPort = ntohs(a.sin_port);

    Arrivals arrivals;
    CardEndpoint endpoint;
    uint16_t port = 0;
    ASSERT_TRUE(openAt(endpoint, {"127.0.0.1", "127.0.0.4"}, port, arrivals.handler()));
    const uint8_t search[] = {0x07, 0x07};
    EXPECT_EQ(endpoint.send(search, "127.255.255.255", cardPort), 2);

    std::vector<std::string> from;
    for (auto end = std::chrono::steady_clock::now() + 5s; from.size() < 2 && std::chrono::steady_clock::now() < end;) {
        uint8_t buffer[16];
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        if (::recvfrom(card, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 2) {
            char text[INET_ADDRSTRLEN] = {};
            from.push_back(inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text));
        } else {
            std::this_thread::sleep_for(1ms);
        }
    }
    ::close(card);
    std::sort(from.begin(), from.end());
    EXPECT_EQ(from, (std::vector<std::string>{"127.0.0.1", "127.0.0.4"}));
}

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

pid_t threadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The calling thread in a network namespace of its own until the end of the scope.
class OwnNetwork {
public:
    OwnNetwork()
    {
        previous_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        entered_ = previous_ >= 0 && ::unshare(CLONE_NEWNET) == 0 && run("ip link set lo up");
    }
    ~OwnNetwork()
    {
        if (previous_ >= 0) {
            if (entered_ && ::setns(previous_, CLONE_NEWNET) != 0)
                std::abort(); // the other tests of the binary must not run in this namespace
            ::close(previous_);
        }
    }
    bool entered() const { return entered_; }

private:
    int previous_ = -1;
    bool entered_ = false;
};

constexpr const char* kNoVeth = "no veth pairs here";

// A card behind an adapter of the host: the card's thread lives in a namespace of its own, joined to the
// host's namespace by a veth pair, subnet 10.77.n.0/24, the host at .1 and the card at .2; the card listens
// on the wildcard address, as a card takes broadcasts.
class CardBehindAdapter {
public:
    CardBehindAdapter(int n, pid_t host, cardsim::Options options, cardsim::CardConfig card)
    {
        const std::string subnet = "10.77." + std::to_string(n) + ".";
        const std::string own = "tc" + std::to_string(n), peer = "th" + std::to_string(n);
        std::promise<std::string> ready;
        readyResult_ = ready.get_future();
        thread_ = std::thread([=, this, ready = std::move(ready)]() mutable {
            OwnNetwork network;
            std::string failure;
            if (!network.entered())
                failure = "no namespace for the card";
            else if (!run("ip link add " + own + " type veth peer name " + peer + " netns " + std::to_string(host)))
                failure = kNoVeth;
            else if (!run("ip addr add " + subnet + "2/24 brd + dev " + own) || !run("ip link set " + own + " up") ||
                     !run("ip route add default dev " + own)) // the card's broadcasts need a way out
                failure = "cannot make the card's adapter";
            std::unique_ptr<cardsim::CardSim> sim;
            if (failure.empty()) {
                sim = std::make_unique<cardsim::CardSim>(options);
                sim->addCard(card);
                if (Status started = sim->start(); !started)
                    failure = started.error();
            }
            sim_ = sim.get();
            ready.set_value(failure);
            done_.get_future().wait();
            sim.reset();
        });
        const std::string made = readyResult_.get();
        failure_ = made;
        if (made.empty() &&
            (!run("ip addr add " + subnet + "1/24 brd + dev " + peer) || !run("ip link set " + peer + " up")))
            failure_ = "cannot make the host's adapter";
    }
    ~CardBehindAdapter()
    {
        done_.set_value();
        thread_.join();
    }
    const std::string& failure() const { return failure_; }
    cardsim::CardSim& sim() { return *sim_; }

private:
    std::future<std::string> readyResult_;
    std::promise<void> done_;
    std::thread thread_;
    cardsim::CardSim* sim_ = nullptr;
    std::string failure_;
};

} // namespace

TEST(CardEndpoint, TwoAdaptersBroadcastToTheirCardsAndTellTheirRepliesApart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make network namespaces and veth pairs";
    if (!run("command -v ip"))
        GTEST_SKIP() << "needs the ip tool to make veth pairs";
    std::optional<OwnNetwork> host(std::in_place);
    if (!host->entered()) {
        host.reset();
        GTEST_SKIP() << "cannot make a network namespace here (unshare refused)";
    }

    // One card answers to the sender, the other by broadcast on its adapter.
    cardsim::Options options;
    options.address = "0.0.0.0";
    options.cardPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
    cardsim::CardConfig unicast, broadcast;
    unicast.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
    broadcast.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x02};
    broadcast.behaviour.replyByBroadcast = true;
    {
        CardBehindAdapter first(1, threadId(), options, unicast), second(2, threadId(), options, broadcast);
        if (first.failure() == kNoVeth)
            GTEST_SKIP() << "the system makes no veth pairs (ip link add ... type veth refused)";
        ASSERT_EQ(first.failure(), "");
        ASSERT_EQ(second.failure(), "");

        Arrivals arrivals;
        CardEndpoint endpoint;
        uint16_t port = 0;
        ASSERT_TRUE(openAt(endpoint, {"10.77.1.1", "10.77.2.1"}, port, arrivals.handler()));
        // The search goes out as a broadcast through each adapter, and reaches each card once.
        const uint8_t search[] = {0x07, 0x07};
        EXPECT_EQ(endpoint.send(search, "255.255.255.255", options.cardPorts[0]), 2);
        ASSERT_TRUE(first.sim().waitUntil([&] { return first.sim().card(0).repliesSent == 1; }, 5s));
        ASSERT_TRUE(second.sim().waitUntil([&] { return second.sim().card(0).repliesSent == 1; }, 5s));
        ASSERT_TRUE(arrivals.waitFor(2)) << dump(arrivals.take());
        std::this_thread::sleep_for(50ms); // nothing more comes
        std::map<std::string, std::string> adapterOf;
        for (const auto& a : arrivals.take())
            adapterOf[a.peer] = a.local;
        const std::map<std::string, std::string> expected{{"10.77.1.2", "10.77.1.1"}, {"10.77.2.2", "10.77.2.1"}};
        EXPECT_EQ(adapterOf, expected) << "each card's reply names the host's address on its adapter";
        EXPECT_EQ(first.sim().received().size(), 1u);
        EXPECT_EQ(second.sim().received().size(), 1u);
        endpoint.close();
    }
    host.reset();
}
