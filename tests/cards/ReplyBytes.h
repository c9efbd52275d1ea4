#pragma once
// A card's status reply as it arrives: two header bytes, the text in GBK, then an optional sequence byte.

#include "platform/Ansi.h"

#include <cstdint>
#include <optional>
#include <vector>

inline std::vector<uint8_t> replyOf(const char* text, std::optional<uint8_t> seq = std::nullopt)
{
    AnsiString gbk = utf8ToAnsiLossy(text);
    std::vector<uint8_t> bytes{0xA1, 0xA1};
    bytes.insert(bytes.end(), gbk.begin(), gbk.end());
    if (seq)
        bytes.push_back(*seq);
    return bytes;
}
