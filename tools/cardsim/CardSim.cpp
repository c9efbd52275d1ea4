/*
 * Simulates control cards behind three UDP sockets served by one background thread. run() waits in
 * poll, passes each datagram to handle(), which updates the addressed card and queues a reply, and
 * sends queued replies through sendNow() once they are due. Card state, the datagram log and the
 * queue are guarded by mutex_, while eventMutex_ serves only the waiters in waitUntil(). Where
 * both are needed eventMutex_ is taken first, so notify() must be called without mutex_ held.
 * Cards are addressed by the index addCard() returned; none is ever removed, so an index stays
 * valid.
 */
#include "cardsim/CardSim.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cardsim {

namespace {

constexpr size_t kFrameMemoryBytes = 65536;
constexpr size_t kFlashBytes = 0x800000;
// Distance between the two planes: the red byte at offset 100 has its green partner at 12900.
constexpr size_t kGreenStart = 12800;

sockaddr_in socketAddress(const std::string& address, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}

uint16_t u16le(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }

// Width is stored in units of 8 pixels, low byte first: 256 becomes 32, 0. The buffer switch in
// handle() reads size, scan code and mode back from bytes 0-4 and 6, so the positions must match
// there.
std::array<uint8_t, 512> initialParams(const CardConfig& c)
{
    std::array<uint8_t, 512> p{};
    p[0] = static_cast<uint8_t>((c.width / 8) & 0xFF);
    p[1] = static_cast<uint8_t>((c.width / 8) >> 8);
    p[2] = static_cast<uint8_t>(c.height & 0xFF);
    p[3] = static_cast<uint8_t>(c.height >> 8);
    p[4] = c.scanCode;
    p[5] = 0x01;
    p[6] = c.modeCode;
    p[8] = 1;
    p[9] = c.type;
    p[11] = 2;
    p[12] = 1;
    p[24] = 5;
    p[82] = 2;
    std::string name = utf8ToAnsiLossy(c.name);
    // With at most 255 bytes the name ends by byte 371, clear of the four closing bytes at 508.
    size_t n = std::min<size_t>(name.size(), 255);
    p[116] = static_cast<uint8_t>(n);
    std::copy_n(name.begin(), std::min<size_t>(n, 512 - 117), p.begin() + 117);
    p[508] = 0x55, p[509] = 0xAA, p[510] = 0x55, p[511] = 0xAA;
    return p;
}

} // namespace

uint16_t freeUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose one, and getsockname then tells which it was.
    sockaddr_in a = socketAddress("0.0.0.0", 0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

int rowsPerLineOfScanCode(uint8_t code)
{
    // The formula below would give 0 here, because the low four bits are 0.
    if (code == 0x10)
        return 16;
    // Example: 0x34 has 4 scan lines and variant 3 with 3 folds, so 4 * (3 + 1) = 16 rows. A low
    // half of 0 gives 0, for which decodePlanes returns before drawing.
    int lines = code & 0x0F;
    static const int folds[] = {0, 1, 1, 3, 3, 1, 1};
    int variant = code >> 4;
    return lines * ((variant < 7 ? folds[variant] : 0) + 1);
}

bool sizeWordsAgree(const std::vector<uint8_t>& memory, int width, int height, int rowsPerLine, uint8_t modeCode,
                    bool upright)
{
    if (memory.size() < 4)
        return false;
    const bool full = modeCode == 8;
    // Row groups that put pixels into these bytes, rounded up and capped at what eight bits hold:
    // one bit per group, or two in mode 8. A 32-row frame with 16 rows per line has 2 groups, so
    // pictureBits is 3 and only the upper six bits are compared. When the groups take all eight
    // bits nothing is left to compare and the check passes.
    const int groups = rowsPerLine > 0 ? std::min((height + rowsPerLine - 1) / rowsPerLine, full ? 4 : 8) : 0;
    const unsigned pictureBits = (1u << (groups * (full ? 2 : 1))) - 1;
    // For 256 x 32 the four bytes are 32, 0, 32, 0; upright they are 4, 0, 0, 1.
    const int widthWord = (upright ? height : width) / 8;
    const int heightWord = (upright ? width : height) & 0xFFFF;
    const int words[4] = {widthWord & 0xFF, widthWord >> 8 & 0xFF, heightWord & 0xFF, heightWord >> 8};
    for (int i = 0; i < 4; ++i)
        if ((memory[i] & ~pictureBits) != (words[i] & ~pictureBits & 0xFF))
            return false;
    return true;
}

DecodedFrame decodePlanes(const std::vector<uint8_t>& memory, int width, int height, int rowsPerLine,
                          uint8_t modeCode)
{
    DecodedFrame f;
    f.rowsPerLine = rowsPerLine;
    f.modeCode = modeCode;
    f.image.resize(width, height);
    if (rowsPerLine <= 0)
        return f;
    bool single = modeCode == 1 || modeCode == 3 || modeCode == 5;
    bool full = modeCode == 8;
    // A wide extent can lead past the end of the memory; such bytes read as dark.
    auto byteAt = [&](size_t i) -> uint8_t { return i < memory.size() ? memory[i] : 0; };
    for (int r = 0; r < height; ++r) {
        int k = r / rowsPerLine;
        if (k >= (full ? 4 : 8))
            continue;
        for (int c = 0; c < width; ++c) {
            size_t at = static_cast<size_t>(r % rowsPerLine) * width + c;
            uint8_t red = byteAt(at), green = byteAt(kGreenStart + at);
            Rgb px;
            // Two bits per group: group 1 has red in bit 2 and blue in bit 3 of the red plane, and
            // green in bit 2 of the green plane.
            if (full) {
                px.r = (red >> (2 * k)) & 1 ? 255 : 0;
                px.b = (red >> (2 * k + 1)) & 1 ? 255 : 0;
                px.g = (green >> (2 * k)) & 1 ? 255 : 0;
            } else {
                px.r = (red >> k) & 1 ? 255 : 0;
                if (!single)
                    px.g = (green >> k) & 1 ? 255 : 0;
            }
            f.image.setPixel(c, r, px);
        }
    }
    return f;
}

CardSim::CardSim(Options options) : options_(std::move(options)) {}

CardSim::~CardSim() { stop(); }

int CardSim::addCard(const CardConfig& config)
{
    std::lock_guard lock(mutex_);
    CardState s;
    s.config = config;
    s.params = initialParams(config);
    s.frameMemory.assign(kFrameMemoryBytes, 0);
    cards_.push_back(std::move(s));
    return static_cast<int>(cards_.size()) - 1;
}

// Replies already queued keep the delay and destination they were given. An unknown index makes
// at() throw.
void CardSim::setBehaviour(int card, const Behaviour& behaviour)
{
    std::lock_guard lock(mutex_);
    cards_.at(card).config.behaviour = behaviour;
}

Status CardSim::start()
{
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because run() reads each socket until recvfrom fails; a blocking one would
        // hold the thread there.
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Without this option the system refuses sends to the broadcast address.
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in a = socketAddress(options_.address, options_.cardPorts[i]);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            // Taken before close(), which may change errno.
            std::string error = std::strerror(errno);
            ::close(fd);
            // Closes the sockets bound in earlier rounds, so a failed start keeps no port
            // occupied.
            stop();
            return Status::failure("cardsim: cannot bind " + options_.address + ":" +
                                   std::to_string(options_.cardPorts[i]) + ": " + error);
        }
        fds_[i] = fd;
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { run(); });
    return success();
}

void CardSim::stop()
{
    // Also reached from the destructor and from a failed start, so each step first checks that
    // there is something to undo. The eight-byte write makes wakeFd_ readable and ends a poll that
    // may have no timeout; the descriptors are closed only after the join, when the thread can no
    // longer use them.
    if (thread_.joinable()) {
        uint64_t one = 1;
        if (::write(wakeFd_, &one, sizeof one) < 0) {
        }
        thread_.join();
    }
    for (int& fd : fds_)
        if (fd >= 0)
            ::close(fd), fd = -1;
    if (wakeFd_ >= 0)
        ::close(wakeFd_), wakeFd_ = -1;
}

CardState CardSim::card(int index) const
{
    std::lock_guard lock(mutex_);
    return cards_.at(index);
}

size_t CardSim::frameCount(int index) const
{
    std::lock_guard lock(mutex_);
    return cards_.at(index).frames.size();
}

std::vector<Datagram> CardSim::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void CardSim::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

// The condition runs with eventMutex_ held and may call card() or received(), which lock mutex_.
// It is looked at again only after a notify() or at the timeout, so a change made elsewhere can go
// unseen until then.
bool CardSim::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(eventMutex_);
    return event_.wait_for(lock, timeout, condition);
}

// Passing through eventMutex_ closes a gap: a waiter that has just found its condition false is
// truly waiting by the time the lock is free, so the wake-up cannot fall between its check and its
// sleep.
void CardSim::notify()
{
    { std::lock_guard lock(eventMutex_); }
    event_.notify_all();
}

void CardSim::run()
{
    std::vector<uint8_t> buffer(2048);
    for (;;) {
        int timeout = -1;
        std::vector<Pending> due;
        {
            std::lock_guard lock(mutex_);
            auto now = std::chrono::steady_clock::now();
            // Moves the due replies to the end and keeps the order within both parts, so replies
            // due together leave in the order they were queued.
            auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                               [&](const Pending& p) { return p.due > now; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
            pending_.erase(split, pending_.end());
            for (const auto& p : pending_) {
                // The cast rounds down, so 0.4 ms left would become 0 and the loop would spin; the
                // added 1 makes poll sleep past the due time.
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(p.due - now).count() + 1;
                timeout = timeout < 0 ? static_cast<int>(ms) : std::min(timeout, static_cast<int>(ms));
            }
        }
        // Must stay outside the block above, because sendNow() locks mutex_ itself.
        for (const auto& p : due)
            sendNow(p);
        if (!due.empty())
            notify();

        pollfd fds[4] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}, {fds_[2], POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 4, timeout) < 0 && errno != EINTR)
            return;
        if (fds[3].revents)
            return;
        for (int i = 0; i < 3; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            for (;;) {
                sockaddr_in peer{};
                socklen_t len = sizeof peer;
                // Bytes beyond the 2048 of the buffer are cut off; the longest command handled
                // needs 1039.
                ssize_t n = ::recvfrom(fds_[i], buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer), &len);
                if (n < 0)
                    break;
                char from[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &peer.sin_addr, from, sizeof from);
                handle(i, std::vector<uint8_t>(buffer.begin(), buffer.begin() + n), from, ntohs(peer.sin_port));
                notify();
            }
        }
    }
}

void CardSim::sendNow(const Pending& p)
{
    sockaddr_in to = socketAddress(p.to, p.toPort);
    if (::sendto(p.fd, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0) {
        std::lock_guard lock(mutex_);
        if (p.card >= 0 && p.card < static_cast<int>(cards_.size()))
            ++cards_[p.card].repliesSent;
    }
}

// Called with mutex_ held.
void CardSim::replyBytes(int card, int portIndex, std::vector<uint8_t> bytes, const std::string& to, uint16_t toPort)
{
    // Behaviour is read when the reply is queued, not when it is sent.
    const Behaviour& b = cards_[card].config.behaviour;
    if (b.silent)
        return;
    // Sent by the loop once due, after the lock is released.
    pending_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(b.delayMs), fds_[portIndex],
                        b.replyByBroadcast ? options_.broadcastAddress : to, toPort, std::move(bytes), card});
}

void CardSim::reply(int card, int portIndex, const std::string& text, std::optional<uint8_t> seq,
                    const std::string& to, uint16_t toPort)
{
    // Layout: the role twice, the GBK text, then the sequence byte if there is one. Role 1 with
    // sequence 7 gives 01 01, text, 07.
    std::vector<uint8_t> bytes{0, 0};
    bytes[0] = bytes[1] = static_cast<uint8_t>(cards_[card].config.role);
    AnsiString gbk = utf8ToAnsiLossy(text);
    bytes.insert(bytes.end(), gbk.begin(), gbk.end());
    if (seq)
        bytes.push_back(*seq);
    replyBytes(card, portIndex, std::move(bytes), to, toPort);
}

void CardSim::handle(int portIndex, const std::vector<uint8_t>& d, const std::string& from, uint16_t fromPort)
{
    std::unique_lock lock(mutex_);
    received_.push_back({options_.cardPorts[portIndex], from, fromPort, d, false});
    if (d.size() < 2 || d[0] != d[1])
        return;
    const uint8_t command = d[0];
    // A bare 07 07 carries no MAC and reaches each card on this port; other commands need the
    // card's MAC in bytes 2-7.
    const bool search = command == 0x07 && d.size() == 2;

    for (int i = 0; i < static_cast<int>(cards_.size()); ++i) {
        CardState& c = cards_[i];
        if (c.config.role != portIndex)
            continue;
        if (!search && (d.size() < 8 || !std::equal(c.config.mac.begin(), c.config.mac.end(), d.begin() + 2)))
            continue;
        Behaviour& b = c.config.behaviour;
        const bool pageDropped = command == 0x03 && b.dropPagesFrom >= 0 && d.size() >= 10 &&
                                 (d[8] | d[9] << 8) >= b.dropPagesFrom;
        // dropNext is used up by any datagram for this card, searches included, even one that
        // another rule would drop as well.
        if (b.dropNext > 0 || b.dropCommands.count(command) || pageDropped) {
            if (b.dropNext > 0)
                --b.dropNext;
            // Still the entry pushed above, since mutex_ has been held throughout.
            received_.back().dropped = true;
            continue;
        }
        if (search) {
            // Two command bytes, six of MAC and the 512 parameters make 520.
            std::vector<uint8_t> record(520, 0);
            record[0] = record[1] = 0x07;
            std::copy(c.config.mac.begin(), c.config.mac.end(), record.begin() + 2);
            std::copy(c.params.begin(), c.params.end(), record.begin() + 8);
            replyBytes(i, portIndex, std::move(record), from, fromPort);
            continue;
        }
        switch (command) {
        case 0xA1:
            c.connected = true;
            reply(i, portIndex, "连接成功", std::nullopt, from, fromPort);
            break;
        case 0xA2:
            c.connected = false;
            c.playAfterDisconnect = d.size() >= 11 && std::memcmp(d.data() + 8, "yes", 3) == 0;
            reply(i, portIndex, "已经断开", std::nullopt, from, fromPort);
            break;
        case 0x08:
            if (d.size() >= 520) {
                // The card type survives a parameter load; the other 511 bytes are replaced, and
                // later buffer switches decode by them.
                uint8_t type = c.params[9];
                std::copy(d.begin() + 8, d.begin() + 520, c.params.begin());
                c.params[9] = type;
                reply(i, portIndex, "写flash成功", std::nullopt, from, fromPort);
            }
            break;
        case 0x19:
            if (d.size() >= 9) {
                // Queued before the role changes, so the answer still carries the old role and
                // leaves from the old port. Roles above 2 become 0.
                reply(i, portIndex, "设置成功", std::nullopt, from, fromPort);
                c.config.role = d[8] <= 2 ? d[8] : 0;
            }
            break;
        case 0x09:
            c.syncMode = true, c.offlineMode = false;
            reply(i, portIndex, "控制卡同步模式", std::nullopt, from, fromPort);
            break;
        case 0x0A:
            c.offlineMode = true, c.syncMode = false;
            reply(i, portIndex, "控制卡脱机模式", std::nullopt, from, fromPort);
            break;
        case 0x18:
            if (d.size() >= 9)
                c.brightness = d[8];
            break;
        case 0x03:
            if (d.size() >= 1039) {
                // The page is sent low byte first, the length high byte first: page 2 with bytes
                // 04 00 writes 1024 bytes from offset 512. Data past the end of frame memory is
                // ignored, yet the reply is still sent. The sequence byte follows the fixed
                // 1024-byte data area, at 14 + 1024 = 1038.
                size_t at = static_cast<size_t>(u16le(d, 8)) * 256;
                size_t length = std::min<size_t>(static_cast<size_t>(d[12] << 8 | d[13]), 1024);
                for (size_t k = 0; k < length && at + k < c.frameMemory.size(); ++k)
                    c.frameMemory[at + k] = d[14 + k];
                reply(i, portIndex, "写入sram成功", d[1038], from, fromPort);
            }
            break;
        case 0x04:
            if (d.size() >= 14) {
                uint16_t extent = u16le(d, 11);
                // An extent of 0 means the panel width from the parameters, 32 * 8 = 256 for the
                // default card.
                int width = extent ? extent : (c.params[0] | c.params[1] << 8) * 8;
                int height = c.params[2] | c.params[3] << 8;
                const int rowsPerLine = rowsPerLineOfScanCode(c.params[4]);
                if (!sizeWordsAgree(c.frameMemory, width, height, rowsPerLine, c.params[6], c.config.role == 1)) {
                    ++c.refusedFrames;
                    break;
                }
                DecodedFrame f = decodePlanes(c.frameMemory, width, height, rowsPerLine, c.params[6]);
                f.effect = d[8], f.speed = d[9], f.pause = d[10], f.extent = extent;
                c.frames.push_back(std::move(f));
                reply(i, portIndex, "交换成功", d[13], from, fromPort);
            }
            break;
        case 0xA3:
            if (d.size() >= 1039) {
                size_t address = d[8] | d[9] << 8 | d[10] << 16 | static_cast<size_t>(d[11]) << 24;
                size_t length = std::min<size_t>(u16le(d, 12), 1024);
                // A write that would pass 8 MiB is skipped whole rather than shortened, but it is
                // answered all the same.
                if (address + length <= kFlashBytes) {
                    if (c.flash.size() < address + length)
                        c.flash.resize(address + length, 0);
                    std::copy_n(d.begin() + 14, length, c.flash.begin() + address);
                }
                reply(i, portIndex, "写入flash成功", d[1038], from, fromPort);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace cardsim
