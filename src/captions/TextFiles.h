#pragma once
// Line files of the caption subsystem (captions, lyrics, playlists): read with byte-order-mark detection,
// written as GBK with CR LF after every line through a temporary file and a rename.

#include "platform/AtomicFile.h"
#include "platform/Ansi.h"
#include "platform/Result.h"

#include <string>
#include <string_view>
#include <vector>

// The whole file as GBK text: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that encoding
// (characters GBK lacks become '?'), otherwise the bytes are GBK already.
Result<AnsiString> readAnsiText(const std::string& path);

// Splits at CR LF, CR or LF; a final line break makes no extra empty line.
std::vector<AnsiString> splitLines(std::string_view text);

// readAnsiText, then splitLines.
Result<std::vector<AnsiString>> readAnsiLines(const std::string& path);

// Every line followed by CR LF, no byte-order mark.
AnsiString joinLines(const std::vector<AnsiString>& lines);

// Creates or replaces path with bytes; the previous file stays intact unless the whole write succeeded.


// Removes every byte of value 32 or less at both ends.
std::string_view trimControl(std::string_view text);

// ASCII letters folded; other bytes compared exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

bool fileExists(const std::string& path);
// The caption file's kind as the settings applies compare it: ".lpf", ".lrc", ".txt" ... in lower case;
// empty when the file name has no dot.
std::string lowerExtension(const std::string& path);
