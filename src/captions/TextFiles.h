#pragma once
// Line files of the caption subsystem (captions, lyrics, playlists): their encoding detected when read,
// written back in it with CR LF after every line through a temporary file and a rename.

#include "platform/AtomicFile.h"
#include "platform/Ansi.h"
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
    // Characters of a UTF file that GBK cannot hold, by the code of GBK's user-defined area that stands
    // for each in the caption lines (UTF-8): every line, edited or not, is written back as it was read.
    std::map<AnsiString, std::string> unheld;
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
std::vector<AnsiString> splitLines(std::string_view text);

// The file's lines as GBK; encoding, when given, learns how the file is stored.
Result<std::vector<AnsiString>> readAnsiLines(const std::string& path, TextEncoding* encoding = nullptr);
// The file's lines as UTF-8 (paths), lossless for every form.
Result<std::vector<std::string>> readUtf8Lines(const std::string& path, TextEncoding* encoding = nullptr);

// Every line followed by CR LF, no byte-order mark.
AnsiString joinLines(const std::vector<AnsiString>& lines);
// GBK lines as the file's bytes in the given encoding, CR LF after every line.
std::string encodeAnsiLines(const std::vector<AnsiString>& lines, const TextEncoding& encoding);
// UTF-8 lines likewise; fails naming the first line that GBK cannot hold when the form is GBK.
Result<std::string> encodeUtf8Lines(const std::vector<std::string>& lines, const TextEncoding& encoding);

// The characters of a UTF-8 text that GBK cannot hold, each once, in order of appearance.
std::string charactersGbkLacks(std::string_view utf8);
// A typed UTF-8 line as a GBK caption line of a file stored in this encoding. In a UTF file characters
// GBK cannot hold take codes of the user-defined area; a GBK file cannot hold them: nothing.
std::optional<AnsiString> captionLineOf(TextEncoding& encoding, const std::string& utf8);

// A caption line of a file stored in this encoding as the operator reads it (UTF-8).
std::string captionLineText(const TextEncoding& encoding, std::string_view gbk);

// Removes every byte of value 32 or less at both ends.
std::string_view trimControl(std::string_view text);

// ASCII letters folded; other bytes compared exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

bool fileExists(const std::string& path);
// The caption file's kind as the settings applies compare it: ".lpf", ".lrc", ".txt" ... in lower case;
// empty when the file name has no dot.
std::string lowerExtension(const std::string& path);
