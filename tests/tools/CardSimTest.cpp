/*
 * Tests the simulated control card over real UDP sockets on the loopback network. Rig starts one
 * card with a port for each role, and Peer plays the program: it sends a datagram built by
 * command() and waits for the answer. The replies are compared first, then the card's state, such
 * as its flash, frames and list of received datagrams. That state is read after a reply, waitUntil
 * or a timeout has given the card time to handle what was sent.
 */
#include "cardsim/CardSim.h"
#include "platform/Ansi.h"

#include "cards/ReplyBytes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const Mac kMac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

// A plain UDP peer on a loopback address standing in for the program.
class Peer {
public:
    // The port stays 0, so the system picks a free one, and the card's answers come back to it.
    explicit Peer(const std::string& address)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~Peer() { ::close(fd_); }

    void send(const std::vector<uint8_t>& bytes, const std::string& to, uint16_t port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, to.c_str(), &a.sin_addr);
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }

    // The next datagram within a generous bound, or nothing.
    std::optional<std::vector<uint8_t>> receive(int ms = 5000)
    {
        pollfd p{fd_, POLLIN, 0};
        // A timeout and a poll error both count as "no datagram". Once poll reports data, an empty
        // or failed read gives an empty vector instead.
        if (::poll(&p, 1, ms) <= 0)
            return std::nullopt;
        std::vector<uint8_t> buffer(2048);
        ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
        buffer.resize(n > 0 ? n : 0);
        return buffer;
    }

private:
    int fd_ = -1;
};

// Builds a datagram with the command byte twice, the card's MAC in bytes 2 to 7 and zeros after
// that. The length must be at least 8, or the copy would run past the end.
std::vector<uint8_t> command(uint8_t cmd, size_t length)
{
    std::vector<uint8_t> d(length, 0);
    d[0] = d[1] = cmd;
    std::copy(kMac.begin(), kMac.end(), d.begin() + 2);
    return d;
}

// Text and sequence part of a reply (bytes 0-1 are not examined).
std::vector<uint8_t> body(std::optional<std::vector<uint8_t>> d)
{
    // A missing or too short reply becomes an empty body, so it cannot match an expected text.
    if (!d || d->size() < 2)
        return {};
    return {d->begin() + 2, d->end()};
}

struct Rig {
    cardsim::Options options;
    std::unique_ptr<cardsim::CardSim> sim;
    Peer host{"127.0.0.1"};

    explicit Rig(cardsim::Behaviour behaviour = {}, int role = 0)
    {
        options.address = "127.0.0.7";
        // Ports are asked for at run time, one per role, instead of being fixed numbers that may
        // be taken.
        options.cardPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
        sim = std::make_unique<cardsim::CardSim>(options);
        cardsim::CardConfig c;
        c.mac = kMac;
        c.role = role;
        c.name = "舞台屏";
        c.type = 11;
        c.behaviour = behaviour;
        sim->addCard(c);
        // EXPECT is used because gtest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(sim->start());
    }
    // The role picks the port the datagram goes to, not the role the card has.
    void send(const std::vector<uint8_t>& d, int role = 0) { host.send(d, options.address, options.cardPorts[role]); }
};

} // namespace

TEST(CardSim, AnswersEveryCommandWithItsText)
{
    Rig rig;
    struct Row {
        std::vector<uint8_t> datagram;
        std::vector<uint8_t> reply;
    };
    auto frame = command(0x03, 1039);
    // The last byte is the sequence number, which the reply must repeat after its text; in the
    // 14-byte switch command it is byte 13.
    frame[1038] = 0x33;
    auto flash = command(0xA3, 1039);
    flash[1038] = 0x44;
    auto swap = command(0x04, 14);
    swap[13] = 0x55;
    const Row rows[] = {
        {command(0xA1, 20), replyOf("连接成功")},
        {command(0x09, 20), replyOf("控制卡同步模式")},
        {command(0x0A, 20), replyOf("控制卡脱机模式")},
        {command(0x08, 520), replyOf("写flash成功")},
        {frame, replyOf("写入sram成功", 0x33)},
        {swap, replyOf("交换成功", 0x55)},
        {flash, replyOf("写入flash成功", 0x44)},
        {command(0xA2, 20), replyOf("已经断开")},
    };
    for (const auto& row : rows) {
        rig.send(row.datagram);
        // Each answer is awaited before the next command goes out, so replies cannot be mixed up.
        EXPECT_EQ(body(rig.host.receive()), body(row.reply)) << std::hex << int(row.datagram[0]);
    }

    // Brightness and datagrams for another MAC get no answer; the role command answers on the old port.
    rig.send(command(0x18, 20));
    auto other = command(0xA1, 20);
    // Byte 7 is the last byte of the MAC, so this datagram is meant for a card that does not
    // exist.
    other[7] = 0;
    rig.send(other);
    auto role = command(0x19, 20);
    role[8] = role[9] = 2;
    rig.send(role);
    // The next reply has to be the one to the role command, which also shows that the two
    // datagrams before it were not answered.
    EXPECT_EQ(body(rig.host.receive()), body(replyOf("设置成功")));
    EXPECT_EQ(rig.sim->card(0).config.role, 2);
    // Eight rows and the three datagrams after them: unanswered ones are recorded too.
    EXPECT_EQ(rig.sim->received().size(), 11u);
}

TEST(CardSim, SearchReplyIsTheWholeRecord)
{
    // The card has role 1, so the search sent to port 0 must stay without an answer and the one to
    // port 1 gets it.
    Rig rig({}, 1);
    rig.send({0x07, 0x07}, 0);
    rig.send({0x07, 0x07}, 1);
    auto reply = rig.host.receive();
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 520u);
    EXPECT_TRUE(std::equal(kMac.begin(), kMac.end(), reply->begin() + 2));
    EXPECT_EQ((*reply)[17], 11);
    // The name has three characters of two bytes each in the card's encoding, 6 bytes in all, and
    // 0xCE is the first of them. In UTF-8 it would take 9.
    EXPECT_EQ((*reply)[124], 6);
    EXPECT_EQ((*reply)[125], 0xCE);
    EXPECT_EQ((*reply)[8 + 508], 0x55);
    EXPECT_FALSE(rig.host.receive(50)) << "only cards of the port's role answer";
}

TEST(CardSim, DropsDelaysAndStaysSilentWhenTold)
{
    cardsim::Behaviour drop;
    // The first datagram is lost and the second answered, yet both appear in the received list.
    drop.dropNext = 1;
    Rig dropping(drop);
    dropping.send(command(0xA1, 20));
    dropping.send(command(0xA1, 20));
    EXPECT_TRUE(dropping.host.receive());
    EXPECT_TRUE(dropping.sim->received()[0].dropped);
    EXPECT_FALSE(dropping.sim->received()[1].dropped);

    cardsim::Behaviour quiet;
    quiet.silent = true;
    Rig silent(quiet);
    silent.send(command(0xA1, 20));
    // With no reply to wait for, the test waits for the card's own record. Silence suppresses the
    // answer, not the effect: the card still counts as connected.
    ASSERT_TRUE(silent.sim->waitUntil([&] { return silent.sim->received().size() == 1; }, 5s));
    EXPECT_TRUE(silent.sim->card(0).connected);
    EXPECT_EQ(silent.sim->card(0).repliesSent, 0);

    cardsim::Behaviour slow;
    slow.delayMs = 30;
    Rig delayed(slow);
    delayed.send(command(0xA1, 20));
    ASSERT_TRUE(delayed.sim->waitUntil([&] { return delayed.sim->received().size() == 1; }, 5s));
    EXPECT_EQ(delayed.sim->card(0).repliesSent, 0) << "the reply waits its delay";
    EXPECT_EQ(body(delayed.host.receive()), body(replyOf("连接成功")));
}

TEST(CardSim, FlashWritesLandInMemory)
{
    Rig rig;
    auto d = command(0xA3, 1039);
    // The address is little-endian, so 0x00, 0xB0 means 0xB000. Byte 12 gives a length of 3, so
    // the z after abc must not be written and the flash ends at 0xB003.
    d[8] = 0x00, d[9] = 0xB0; // 0xB000
    d[12] = 3;
    d[14] = 'a', d[15] = 'b', d[16] = 'c', d[17] = 'z';
    rig.send(d);
    ASSERT_TRUE(rig.host.receive());
    auto flash = rig.sim->card(0).flash;
    ASSERT_EQ(flash.size(), 0xB003u);
    EXPECT_EQ(std::string(flash.begin() + 0xB000, flash.end()), "abc");
}

TEST(CardSim, DecodesPlanesAtTheSwitch)
{
    // Dual colour, 256 x 32, 16 rows per line: row 17 column 5 is bit 1 of byte 261 in both planes.
    std::vector<uint8_t> memory(65536, 0);
    // A byte holds one column, and its bits stand for rows 16 apart. Row 17 is row 1 of the second
    // group, so it is bit 1 at 1 * 256 + 5 = 261; the green plane starts at 12800.
    memory[261] = 0x02;
    memory[12800 + 261] = 0x02;
    memory[5] = 0x01; // row 0 column 5, red only
    auto f = cardsim::decodePlanes(memory, 256, 32, 16, 2);
    EXPECT_EQ(f.image.pixel(5, 17), (Rgb{255, 255, 0}));
    // Row 1 shares byte 261 with row 17 but has bit 0, which is clear, so it must stay dark.
    EXPECT_EQ(f.image.pixel(5, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(f.image.pixel(5, 0), (Rgb{255, 0, 0}));

    // Full colour: red bit 2k, blue bit 2k+1, green bit 2k of the green plane.
    std::vector<uint8_t> full(65536, 0);
    full[0] = 0x02;
    EXPECT_EQ(cardsim::decodePlanes(full, 8, 16, 16, 8).image.pixel(0, 0), (Rgb{0, 0, 255}));

    EXPECT_EQ(cardsim::rowsPerLineOfScanCode(0x10), 16);
    EXPECT_EQ(cardsim::rowsPerLineOfScanCode(0x08), 8);
    EXPECT_EQ(cardsim::rowsPerLineOfScanCode(0x44), 16);
    EXPECT_EQ(cardsim::rowsPerLineOfScanCode(0x54), 8);

    // Over the wire: a red tail packet to page 0, a green one to page 50, then the switch.
    Rig rig;
    auto red = command(0x03, 1039);
    red[12] = 0x00, red[13] = 0x10; // 16 bytes, big-endian
    // The width is given in units of 8 columns, the height in rows: 2 and 32 describe 16 x 32.
    // They share the start of the data with the pixels, so the test draws in columns 3 and 4.
    red[14 + 0] = 16 / 8, red[14 + 2] = 32; // the size words
    red[14 + 3] = 0x01;
    auto green = red;
    // Page 50 is 50 * 256 = 12800, the start of the green plane.
    green[8] = green[10] = 50;
    green[14 + 3] = 0x00;
    green[14 + 4] = 0x02;
    auto swap = command(0x04, 14);
    // Bytes 8 and 9 carry the effect and speed that the recorded frame must show.
    swap[8] = 1, swap[9] = 4, swap[11] = 16;
    for (const auto& d : {red, green, swap}) {
        rig.send(d);
        ASSERT_TRUE(rig.host.receive());
    }
    auto frames = rig.sim->card(0).frames;
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].image.width(), 16);
    EXPECT_EQ(frames[0].image.height(), 32);
    EXPECT_EQ(frames[0].image.pixel(3, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(frames[0].image.pixel(4, 16), (Rgb{0, 255, 0}));
    EXPECT_EQ(frames[0].effect, 1);
    EXPECT_EQ(frames[0].speed, 4);

    // Size words that do not describe the frame: the switch is refused and not confirmed.
    red[14 + 0] = 64 / 8;
    rig.send(red);
    ASSERT_TRUE(rig.host.receive());
    rig.send(swap);
    EXPECT_FALSE(rig.host.receive(200));
    EXPECT_EQ(rig.sim->card(0).frames.size(), 1u);
    EXPECT_EQ(rig.sim->card(0).refusedFrames, 1);
}
