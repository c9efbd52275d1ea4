#pragma once
// The system's ANSI code page is GBK (CP936): caption files, Config.ini, card names and card replies are
// GBK bytes; window texts and paths are UTF-8.

#include "platform/Result.h"

#include <string>
#include <string_view>

// GBK bytes, as stored in files and sent to cards.
using AnsiString = std::string;

Result<std::string> ansiToUtf8(std::string_view gbk);
Result<AnsiString> utf8ToAnsi(std::string_view utf8);

// For display and logging: bytes that do not convert become U+FFFD / '?'.
std::string ansiToUtf8Lossy(std::string_view gbk);
AnsiString utf8ToAnsiLossy(std::string_view utf8);

// Length in bytes of the GBK character starting at text[pos] (1 for ASCII, 2 for a lead byte with a trail).
int ansiCharLength(std::string_view gbk, size_t pos);

// Length in bytes of the UTF-8 character starting at text[pos]: 1 for ASCII and for a byte that starts no
// complete sequence, 0 at the end.
size_t utf8CharLength(std::string_view utf8, size_t pos);
// What the layout rules made for GBK bytes call a double-byte character: one that GBK stores in two bytes,
// or one GBK lacks. ASCII (and the euro sign, a single byte in this code page) is single-byte.
bool isDoubleByteCharacter(std::string_view character);
