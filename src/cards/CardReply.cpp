/*
 * Judges a received datagram against the reply code being awaited, and turns a search reply into a
 * fixed-size record and a display line. Status texts are converted to GBK once and compared from
 * byte 2 of the datagram. Nothing else is remembered between calls, so the caller passes in the
 * awaited code and both sequence numbers each time.
 */
#include "cards/CardReply.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether data holds text's GBK bytes from byte 2 on.
bool hasText(std::span<const uint8_t> data, const AnsiString& text, size_t extra)
{
    // extra reserves room for bytes the caller reads after the text. With an 8-byte text and extra
    // 1 the datagram needs at least 11 bytes.
    if (data.size() < 2 + text.size() + extra)
        return false;
    return std::memcmp(data.data() + 2, text.data(), text.size()) == 0;
}

struct GbkTexts {
    AnsiString connected = utf8ToAnsiLossy(ReplyText::Connected);
    AnsiString disconnected = utf8ToAnsiLossy(ReplyText::Disconnected);
    AnsiString flash = utf8ToAnsiLossy(ReplyText::FlashWritten);
    AnsiString sram = utf8ToAnsiLossy(ReplyText::SramWritten);
    AnsiString switched = utf8ToAnsiLossy(ReplyText::Switched);
    AnsiString params = utf8ToAnsiLossy(ReplyText::ParamsLoaded);
    AnsiString sync = utf8ToAnsiLossy(ReplyText::SyncMode);
    AnsiString offline = utf8ToAnsiLossy(ReplyText::OfflineMode);
    AnsiString role = utf8ToAnsiLossy(ReplyText::RoleSet);
};

const GbkTexts& gbk()
{
    // Converted on the first call and reused; C++ initialises a local static once even if several
    // threads arrive together.
    static const GbkTexts texts;
    return texts;
}

bool sequencedText(std::span<const uint8_t> data, const AnsiString& text, int seq)
{
    // hasText must come first, as its length check guards the index. seq is cut to a byte, so 256
    // matches a 0 in the datagram.
    return hasText(data, text, 1) && data[2 + text.size()] == static_cast<uint8_t>(seq);
}

} // namespace

ReplyVerdict judgeReply(int expectedReply, int ownSeq, int flashSeq, std::span<const uint8_t> data)
{
    const GbkTexts& t = gbk();
    bool match = false;
    switch (expectedReply) {
    case ReplyCode::Search:
        return ReplyVerdict::SearchReply;
    case ReplyCode::Connect:
        match = hasText(data, t.connected, 0);
        break;
    case ReplyCode::Disconnect:
        match = hasText(data, t.disconnected, 0);
        break;
    case ReplyCode::DataWritten:
        // Both texts answer the same code, but each is tied to its own counter.
        match = sequencedText(data, t.flash, flashSeq) || sequencedText(data, t.sram, ownSeq);
        break;
    case ReplyCode::Switched:
        match = sequencedText(data, t.switched, ownSeq);
        break;
    case ReplyCode::ParamsLoaded:
        match = hasText(data, t.params, 0);
        break;
    case ReplyCode::SyncMode:
        match = hasText(data, t.sync, 0);
        break;
    case ReplyCode::OfflineMode:
        match = hasText(data, t.offline, 0);
        break;
    case ReplyCode::RoleSet:
        match = hasText(data, t.role, 0);
        break;
    default:
        break;
    }
    return match ? ReplyVerdict::Acknowledges : ReplyVerdict::Ignored;
}

std::optional<CardRecord> cardRecordFromReply(std::span<const uint8_t> data)
{
    if (data.size() < kCardRecordBytes)
        return std::nullopt;
    CardRecord record;
    std::copy_n(data.begin(), kCardRecordBytes, record.begin());
    return record;
}

std::string cardTypeText(uint8_t type)
{
    static const char* const names[] = {"A", "B", "C", "D", "E", "F", "U", "2A", "2C", "2A-7150", "UM", "E-4C71", "H"};
    // Type 1 is at index 0, so type 8 gives names[7], "2A".
    if (type >= 1 && type <= 13)
        return names[type - 1];
    return "U";
}

std::string cardListLine(const CardRecord& record)
{
    constexpr size_t kNameLength = 124, kNameStart = 125, kMaxName = 21, kTypeByte = 17;
    Mac mac;
    std::copy_n(record.begin() + 2, mac.size(), mac.begin());

    // Caps the length byte: a stored 200 still reads no further than byte 145.
    size_t length = std::min<size_t>(record[kNameLength], kMaxName);
    AnsiString name;
    for (size_t i = 0; i < length && record[kNameStart + i] != 0; ++i) {
        uint8_t byte = record[kNameStart + i];
        // Bytes from 0x80 up are kept for the GBK conversion. GBK trail bytes start at 0x40 and
        // leave out 0x7F, so no valid character is broken.
        name += (byte < 0x20 || byte == 0x7F) ? '?' : static_cast<char>(byte);
    }
    return "mac:" + macText(mac) + " " + ansiToUtf8Lossy(name) + "->" + cardTypeText(record[kTypeByte]) + "卡";
}
