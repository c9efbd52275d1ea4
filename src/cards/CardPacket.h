#pragma once
// Command datagrams to the LED control cards: the command byte twice, the card's six-byte MAC, then the
// command's data. Every byte a command does not define is zero.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

using Mac = std::array<uint8_t, 6>;

inline constexpr size_t kPacketBufferBytes = 1039; // the longest datagram (frame data, flash write)
inline constexpr size_t kCardDataBytes = 1024;

enum class CardCommand : uint8_t {
    Search = 0x07,
    Connect = 0xA1,
    Disconnect = 0xA2,
    LoadParams = 0x08,
    SetRole = 0x19,
    SyncMode = 0x09,
    OfflineMode = 0x0A,
    FrameData = 0x03,
    SwitchBuffer = 0x04,
    Brightness = 0x18,
    WriteFlash = 0xA3,
};

// Reply codes a sender awaits (the dispatcher's ExpectedReply).
namespace ReplyCode {
inline constexpr int Search = 0;
inline constexpr int Connect = 1;
inline constexpr int Disconnect = 2;
inline constexpr int DataWritten = 3; // frame data and flash writes
inline constexpr int Switched = 4;
inline constexpr int ParamsLoaded = 8;
inline constexpr int SyncMode = 9;
inline constexpr int OfflineMode = 10;
inline constexpr int RoleSet = 25;
inline constexpr int None = 254; // brightness: nothing is awaited
} // namespace ReplyCode

// Datagram lengths.
inline constexpr size_t kSearchBytes = 2;
inline constexpr size_t kShortCommandBytes = 20; // connect, disconnect, role, sync, offline, brightness
inline constexpr size_t kLoadParamsBytes = 520;
inline constexpr size_t kFrameDataBytes = 1039;
inline constexpr size_t kSwitchBufferBytes = 14;
inline constexpr size_t kWriteFlashBytes = 1039;
inline constexpr size_t kCardParamsBytes = 512;

using CardParamsBlock = std::array<uint8_t, kCardParamsBytes>;

// The one buffer every command is assembled in; the builders clear what they do not write and return the
// datagram's length.
class PacketBuffer {
public:
    std::array<uint8_t, kPacketBufferBytes> bytes{};

    size_t connect(const Mac& mac);
    // "yes" when the card should play on by itself once the link is broken, else "no" and a zero byte.
    size_t disconnect(const Mac& mac, bool playAfterDisconnect);
    size_t loadParams(const Mac& mac, const CardParamsBlock& params);
    // Roles other than 1 and 2 are sent as 0.
    size_t setRole(const Mac& mac, int role);
    size_t syncMode(const Mac& mac);
    size_t offlineMode(const Mac& mac);
    size_t brightness(const Mac& mac, int level);
    // length: valid bytes of data (at most 1024); the rest of the data field is zero.
    size_t frameData(const Mac& mac, uint16_t page, uint16_t length, std::span<const uint8_t> data, uint8_t seq);
    size_t switchBuffer(const Mac& mac, int effect, int speed, int pause, uint16_t extent, uint8_t seq);
    size_t writeFlash(const Mac& mac, uint32_t address, uint16_t length, std::span<const uint8_t> data,
                      uint8_t seq);

    std::span<const uint8_t> first(size_t n) const { return {bytes.data(), n}; }

private:
    void start(CardCommand command, const Mac& mac);
};

inline constexpr std::array<uint8_t, kSearchBytes> kSearchDatagram{0x07, 0x07};

// "00-1A-2B-3C-4D-5E": how messages name a card.
std::string macText(const Mac& mac);
// The six two-digit groups at characters 5, 8, 11, 14, 17 and 20 (counted from 1) of a card list line;
// a group that is not two hexadecimal digits gives 0.
Mac macFromListLine(std::string_view line);
// Characters 5 to 21 of a card list line (the address as messages show it); shorter lines give what is there.
std::string addressTextOfLine(std::string_view line);
