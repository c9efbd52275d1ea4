#include "cards/CardPacket.h"
#include "platform/Hex.h"

#include <algorithm>
#include <cstring>

void PacketBuffer::start(CardCommand command, const Mac& mac)
{
    bytes.fill(0);
    bytes[0] = bytes[1] = static_cast<uint8_t>(command);
    std::copy(mac.begin(), mac.end(), bytes.begin() + 2);
}

size_t PacketBuffer::connect(const Mac& mac)
{
    start(CardCommand::Connect, mac);
    return kShortCommandBytes;
}

size_t PacketBuffer::disconnect(const Mac& mac, bool playAfterDisconnect)
{
    start(CardCommand::Disconnect, mac);
    std::memcpy(bytes.data() + 8, playAfterDisconnect ? "yes" : "no", playAfterDisconnect ? 3 : 2);
    return kShortCommandBytes;
}

size_t PacketBuffer::loadParams(const Mac& mac, const CardParamsBlock& params)
{
    start(CardCommand::LoadParams, mac);
    std::copy(params.begin(), params.end(), bytes.begin() + 8);
    return kLoadParamsBytes;
}

size_t PacketBuffer::setRole(const Mac& mac, int role)
{
    start(CardCommand::SetRole, mac);
    uint8_t value = (role == 1 || role == 2) ? static_cast<uint8_t>(role) : 0;
    bytes[8] = bytes[9] = value;
    return kShortCommandBytes;
}

size_t PacketBuffer::syncMode(const Mac& mac)
{
    start(CardCommand::SyncMode, mac);
    return kShortCommandBytes;
}

size_t PacketBuffer::offlineMode(const Mac& mac)
{
    start(CardCommand::OfflineMode, mac);
    return kShortCommandBytes;
}

size_t PacketBuffer::brightness(const Mac& mac, int level)
{
    start(CardCommand::Brightness, mac);
    bytes[8] = static_cast<uint8_t>(level);
    return kShortCommandBytes;
}

size_t PacketBuffer::frameData(const Mac& mac, uint16_t page, uint16_t length, std::span<const uint8_t> data,
                               uint8_t seq)
{
    start(CardCommand::FrameData, mac);
    bytes[8] = bytes[10] = static_cast<uint8_t>(page & 0xFF);
    bytes[9] = bytes[11] = static_cast<uint8_t>(page >> 8);
    // The cards read the frame-data length big-endian, unlike every other number they take.
    bytes[12] = static_cast<uint8_t>(length >> 8);
    bytes[13] = static_cast<uint8_t>(length & 0xFF);
    std::copy_n(data.begin(), std::min(data.size(), kCardDataBytes), bytes.begin() + 14);
    bytes[1038] = seq;
    return kFrameDataBytes;
}

size_t PacketBuffer::switchBuffer(const Mac& mac, int effect, int speed, int pause, uint16_t extent, uint8_t seq)
{
    start(CardCommand::SwitchBuffer, mac);
    bytes[8] = static_cast<uint8_t>(effect);
    bytes[9] = static_cast<uint8_t>(speed);
    bytes[10] = static_cast<uint8_t>(pause);
    bytes[11] = static_cast<uint8_t>(extent & 0xFF);
    bytes[12] = static_cast<uint8_t>(extent >> 8);
    bytes[13] = seq;
    return kSwitchBufferBytes;
}

size_t PacketBuffer::writeFlash(const Mac& mac, uint32_t address, uint16_t length, std::span<const uint8_t> data,
                                uint8_t seq)
{
    start(CardCommand::WriteFlash, mac);
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<uint8_t>(address >> (8 * i));
    bytes[12] = static_cast<uint8_t>(length & 0xFF);
    bytes[13] = static_cast<uint8_t>(length >> 8);
    std::copy_n(data.begin(), std::min({data.size(), kCardDataBytes, size_t{length}}), bytes.begin() + 14);
    bytes[1038] = seq;
    return kWriteFlashBytes;
}

std::string macText(const Mac& mac)
{
    std::string text;
    for (size_t i = 0; i < mac.size(); ++i) {
        if (i)
            text += '-';
        text += kHexDigits[mac[i] >> 4];
        text += kHexDigits[mac[i] & 0xF];
    }
    return text;
}

Mac macFromListLine(std::string_view line)
{
    Mac mac{};
    for (size_t k = 0; k < mac.size(); ++k) {
        size_t at = 4 + 3 * k;
        if (at + 1 >= line.size())
            break;
        int hi = hexDigitValue(line[at]), lo = hexDigitValue(line[at + 1]);
        if (hi >= 0 && lo >= 0)
            mac[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return mac;
}

std::string addressTextOfLine(std::string_view line)
{
    if (line.size() <= 4)
        return {};
    return std::string(line.substr(4, 17));
}
