#pragma once
// Recognising the cards' replies: the status texts that acknowledge a command, and the 520-byte search reply
// that becomes a card record and a line of the screen's card list.

#include "cards/CardPacket.h"
#include "cards/CardRecord.h"

#include <array>
#include <optional>
#include <span>
#include <string>


// Status texts the cards answer with (UTF-8 here; the datagrams carry them in GBK).
namespace ReplyText {
inline constexpr const char* Connected = "连接成功";
inline constexpr const char* Disconnected = "已经断开";
inline constexpr const char* FlashWritten = "写入flash成功";
inline constexpr const char* SramWritten = "写入sram成功";
inline constexpr const char* Switched = "交换成功";
inline constexpr const char* ParamsLoaded = "写flash成功";
inline constexpr const char* SyncMode = "控制卡同步模式";
inline constexpr const char* OfflineMode = "控制卡脱机模式";
inline constexpr const char* RoleSet = "设置成功";
} // namespace ReplyText

enum class ReplyVerdict { Ignored, Acknowledges, SearchReply };

// What one datagram means while expectedReply is awaited. ownSeq is ExpectedSeq of the receiving endpoint's
// link, flashSeq that of the horizontal screen's link (which holds every flash write's sequence). Reads no
// byte outside data; a datagram too short for its text and sequence byte does not acknowledge.
ReplyVerdict judgeReply(int expectedReply, int ownSeq, int flashSeq, std::span<const uint8_t> data);

// The record of a search reply: its first 520 bytes; shorter replies are not taken.
std::optional<CardRecord> cardRecordFromReply(std::span<const uint8_t> data);

// "mac:00-1A-2B-3C-4D-5E 舞台屏->2A卡" (UTF-8). The name is at most 21 bytes and ends at a zero byte;
// control bytes in it become '?' so that no line break can reach the settings file.
std::string cardListLine(const CardRecord& record);

// Text of a card type byte: 1 "A" ... 13 "H", anything else "U".
std::string cardTypeText(uint8_t type);
