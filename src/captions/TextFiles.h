#pragma once
// Line files of the caption subsystem (captions, lyrics, playlists): their encoding detected when read,
// written back in it with CR LF after every line through a temporary file and a rename.

#include "platform/AtomicFile.h"
#include "platform/Result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a line file is stored. A save writes a file back the way it was read, so other programs see no
// change; new files are GBK.
struct TextEncoding {
    enum Form { Gbk, Utf8, Utf8Bom, Utf16Le, Utf16Be } form = Gbk;
    // The stored bytes of lines that do not come back from their text (bytes that decode to nothing), by
    // that text: a line the operator leaves alone is written back as it was read.
    std::map<std::string, std::string> verbatim;
    bool operator==(const TextEncoding&) const = default;
};

// The form of a file's bytes: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that encoding;
// bytes without a mark are GBK unless the whole of them is UTF-8 beyond reasonable doubt (looksLikeUtf8).
TextEncoding::Form detectTextForm(std::string_view bytes);
// Valid UTF-8 that holds what GBK text almost never forms: a sequence of three or four bytes, a two-byte
// letter beside an ASCII letter, three two-byte letters of one script in a row, five or more two-byte
// characters, or (read as GBK) a character outside GB2312 or bytes GBK cannot read. Pure ASCII is not.
bool looksLikeUtf8(std::string_view bytes);

// Splits at CR LF, CR or LF; a final line break makes no extra empty line.
std::vector<std::string> splitLines(std::string_view text);

// The file's lines as UTF-8, every character as itself whatever the form; bytes that decode to nothing
// show as U+FFFD. encoding, when given, learns how the file is stored.
Result<std::vector<std::string>> readUtf8Lines(const std::string& path, TextEncoding* encoding = nullptr);

// Every line followed by CR LF, no byte-order mark.
std::string joinLines(const std::vector<std::string>& lines);
// UTF-8 lines as the file's bytes in the given encoding: its mark, CR LF after every line, unedited lines
// as they were read. Fails naming the first line that the encoding cannot hold (GBK lacks a character).
Result<std::string> encodeUtf8Lines(const std::vector<std::string>& lines, const TextEncoding& encoding);

// The characters of a UTF-8 text that GBK cannot hold, each once, in order of appearance.
std::string charactersGbkLacks(std::string_view utf8);
// The characters of a line that a file stored in this encoding cannot hold: in a GBK file those GBK
// lacks (none in a line kept as read), in a UTF file none.
std::string charactersNotHeld(const TextEncoding& encoding, std::string_view utf8);

// Removes every byte of value 32 or less at both ends.
std::string_view trimControl(std::string_view text);

// ASCII letters folded; other bytes compared exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

bool fileExists(const std::string& path);
// The caption file's kind as the settings applies compare it: ".lpf", ".lrc", ".txt" ... in lower case;
// empty when the file name has no dot.
std::string lowerExtension(const std::string& path);
