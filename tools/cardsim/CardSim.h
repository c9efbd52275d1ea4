#pragma once
// Simulated LED control cards on one local address: they listen on the three card ports, answer the search
// with their 520-byte record and every command with the cards' reply texts and sequence bytes, keep a frame
// memory and a flash memory, decode the colour planes at each buffer switch (refusing one whose size words
// do not describe the frame), and record every datagram.
// Each card can be told to drop datagrams, delay its replies, reply by broadcast or stay silent.

#include "cards/CardPacket.h"
#include "platform/Bitmap.h"
#include "platform/Result.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace cardsim {

// A UDP port that was free a moment ago on every address (for tests that run side by side).
uint16_t freeUdpPort();

struct Behaviour {
    bool silent = false;           // commands take effect, nothing is answered
    int dropNext = 0;              // the next n datagrams for this card are lost before it sees them
    std::set<uint8_t> dropCommands{}; // datagrams with these command bytes are always lost
    int dropPagesFrom = -1;        // frame data to this page or a later one is always lost (-1: none)
    int delayMs = 0;               // every reply goes out this much later
    bool replyByBroadcast = false; // replies go to the broadcast address instead of the sender
};

struct CardConfig {
    Mac mac{};
    int role = 0;             // 0 horizontal, 1 vertical, 2 small: which card port it listens on
    std::string name = "舞台屏"; // UTF-8; reported in GBK
    uint8_t type = 8;
    // The panel the card believes it drives until a parameter load says otherwise.
    int width = 256;
    int height = 32;
    uint8_t scanCode = 0x10;
    uint8_t modeCode = 2;
    Behaviour behaviour;
};

// One picture as the card would show it after a buffer switch: lit channels are 255, dark ones 0.
struct DecodedFrame {
    Bitmap image;
    int rowsPerLine = 16;
    uint8_t modeCode = 2;
    uint8_t effect = 0, speed = 0, pause = 0;
    uint16_t extent = 0;
};

struct CardState {
    CardConfig config;
    std::array<uint8_t, 512> params{};
    bool connected = false;
    bool syncMode = false;
    bool offlineMode = false;
    std::optional<bool> playAfterDisconnect; // from the last disconnect: "yes" or "no"
    int brightness = -1;
    std::vector<uint8_t> frameMemory; // 64 KiB, page = 256 bytes
    std::vector<uint8_t> flash;       // grows to the highest byte written, at most 8 MiB
    std::vector<DecodedFrame> frames;
    // Buffer switches refused, unanswered, because the size words at the head of the red data did not
    // describe the frame the card was told to show.
    int refusedFrames = 0;
    int repliesSent = 0;
};

struct Datagram {
    uint16_t port = 0;    // the card port it arrived on
    std::string from;     // sender address
    uint16_t fromPort = 0;
    std::vector<uint8_t> bytes;
    bool dropped = false; // lost before any card saw it (for at least one addressed card)
};

struct Options {
    std::string address = "127.0.0.2";
    std::array<uint16_t, 3> cardPorts{60001, 60002, 60003};
    // Where replies by broadcast go; tests use a loopback address no endpoint is bound to.
    std::string broadcastAddress = "255.255.255.255";
};

// The planes of frame memory (red from byte 0, green from byte 12800) decoded for a frame of width x height.
DecodedFrame decodePlanes(const std::vector<uint8_t>& memory, int width, int height, int rowsPerLine,
                          uint8_t modeCode);
// Rows per bit position of a scan code: 16 for 0x10, else scan lines times (folds + 1).
int rowsPerLineOfScanCode(uint8_t code);
// Whether bytes 0-3 of frame memory hold the size words of a frame of width x height (a vertical
// screen's card is told its upright size: height / 8, then width). The bits that carry the frame's own
// row groups in those bytes are not part of the words.
bool sizeWordsAgree(const std::vector<uint8_t>& memory, int width, int height, int rowsPerLine, uint8_t modeCode,
                    bool upright);

class CardSim {
public:
    explicit CardSim(Options options = {});
    ~CardSim();
    CardSim(const CardSim&) = delete;
    CardSim& operator=(const CardSim&) = delete;

    // Returns the card's index. Cards may be added before or after start.
    int addCard(const CardConfig& config);
    void setBehaviour(int card, const Behaviour& behaviour);

    Status start();
    void stop();

    CardState card(int index) const;
    // The card's buffer switches so far, without copying its state (for waits inside timed loops).
    size_t frameCount(int index) const;
    std::vector<Datagram> received() const;
    void clearReceived();
    // Waits until condition holds (checked after every datagram and reply), at most timeout; returns it.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        int fd;
        std::string to;
        uint16_t toPort;
        std::vector<uint8_t> bytes;
        int card;
    };
    void run();
    void handle(int portIndex, const std::vector<uint8_t>& data, const std::string& from, uint16_t fromPort);
    void reply(int card, int portIndex, const std::string& text, std::optional<uint8_t> seq, const std::string& to,
               uint16_t toPort);
    void replyBytes(int card, int portIndex, std::vector<uint8_t> bytes, const std::string& to, uint16_t toPort);
    void sendNow(const Pending& p);
    void notify();

    Options options_;
    mutable std::mutex mutex_;
    std::vector<CardState> cards_;
    std::vector<Datagram> received_;
    std::vector<Pending> pending_;
    std::array<int, 3> fds_{-1, -1, -1};
    int wakeFd_ = -1;
    std::thread thread_;
    std::mutex eventMutex_;
    std::condition_variable event_;
};

} // namespace cardsim
