#pragma once
// A card's status reply as it arrives: two header bytes, the text in GBK, then an optional sequence byte.

#include "platform/Ansi.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

inline std::vector<uint8_t> replyOf(const char* text, std::optional<uint8_t> seq = std::nullopt)
{
    AnsiString gbk = utf8ToAnsiLossy(text);
    std::vector<uint8_t> bytes(2 + gbk.size(), 0xA1);
    std::copy(gbk.begin(), gbk.end(), bytes.begin() + 2);
    if (seq)
        bytes.push_back(*seq);
    return bytes;
}
