#include "captions/TextFiles.h"

#include "platform/Ansi.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// UTF-16 to UTF-8 through iconv; invalid units become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](size_t i) -> uint32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    auto put = [&](uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    size_t i = 0;
    while (i + 1 < bytes.size()) {
        uint32_t u = unitAt(i);
        i += 2;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < bytes.size()) {
            uint32_t low = unitAt(i);
            if (low >= 0xDC00 && low < 0xE000) {
                i += 2;
                put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        put(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}

// The code point at bytes[i] of strictly valid UTF-8 and its length; length 0 when invalid there.
std::pair<uint32_t, size_t> utf8At(std::string_view bytes, size_t i)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return {lead, 1};
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > bytes.size())
        return {0, 0};
    uint32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return {0, 0};
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return {0, 0};
    return {cp, length};
}

// The script of a letter that UTF-8 stores in two bytes (U+0080..U+07FF); 0 for symbols and punctuation.
int twoByteScript(uint32_t cp)
{
    if (cp >= 0xC0 && cp <= 0x2AF)
        return cp == 0xD7 || cp == 0xF7 ? 0 : 1; // Latin, but not x and the division sign
    if (cp >= 0x370 && cp <= 0x3FF)
        return cp == 0x37E || cp == 0x387 ? 0 : 2; // Greek
    if (cp >= 0x400 && cp <= 0x52F)
        return 3; // Cyrillic
    if (cp >= 0x531 && cp <= 0x58F)
        return 4; // Armenian
    if (cp >= 0x591 && cp <= 0x5FF)
        return 5; // Hebrew
    if (cp >= 0x600 && cp <= 0x6FF)
        return cp == 0x60C || cp == 0x61B || cp == 0x61F ? 0 : 6; // Arabic
    if (cp >= 0x700 && cp <= 0x7FF)
        return 7 + static_cast<int>((cp - 0x700) >> 6); // Syriac, Arabic supplement, Thaana, N'Ko
    return 0;
}

// Read as GBK, a two-byte character outside the GB2312 area (lead and trail 0xA1..0xFE) that everyday
// Chinese text keeps to.
bool outsideGb2312(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80 || i + 1 == bytes.size()) {
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (lead < 0xA1 || trail < 0xA1)
            return true;
        i += 2;
    }
    return false;
}

bool isAsciiLetter(uint32_t cp) { return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); }

// Chinese in GBK that is valid UTF-8 throughout is short: five or more two-byte UTF-8 characters in one
// file are as good as proof (measured on the system's message catalogs, see the detection benchmark).
constexpr int kTwoByteCharacters = 5;

} // namespace

bool looksLikeUtf8(std::string_view bytes)
{
    // Short Chinese in GBK is often valid UTF-8 as well: 谢谢 (D0 BB D0 BB) reads as two Cyrillic letters.
    // So valid UTF-8 alone proves nothing. What GBK text almost never forms is a sequence of three or
    // four bytes (CJK, kana, Hangul, curly quotes, emoji), a two-byte letter next to an ASCII letter (an
    // accented word), three two-byte letters of one script in a row (a Cyrillic or Greek word), many
    // two-byte characters, or, read as GBK, a character outside GB2312 or bytes GBK cannot read at all.
    bool evidence = false;
    uint32_t previous = 0;
    int previousScript = 0, run = 0, twoByte = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto [cp, length] = utf8At(bytes, i);
        if (length == 0)
            return false;
        i += length;
        if (evidence)
            continue;
        const int script = length == 2 ? twoByteScript(cp) : 0;
        twoByte += length == 2 ? 1 : 0;
        if (length >= 3 || twoByte >= kTwoByteCharacters)
            evidence = true;
        if (script != 0 && isAsciiLetter(previous))
            evidence = true;
        if (previousScript != 0 && isAsciiLetter(cp))
            evidence = true;
        run = script == 0 ? 0 : script == previousScript ? run + 1 : 1;
        if (run >= 3)
            evidence = true;
        previous = cp;
        previousScript = script;
    }
    return evidence || !ansiToUtf8(bytes) || outsideGb2312(bytes);
}

namespace {

std::string utf8ToUtf16(std::string_view utf8, bool bigEndian)
{
    std::string out;
    out.reserve(utf8.size() * 2);
    auto unit = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < utf8.size();) {
        auto [cp, length] = utf8At(utf8, i);
        if (length == 0) {
            cp = 0xFFFD;
            length = 1;
        }
        i += length;
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

std::string mark(TextEncoding::Form form)
{
    switch (form) {
    case TextEncoding::Utf8Bom: return std::string(kUtf8Mark);
    case TextEncoding::Utf16Le: return std::string(kUtf16LeMark);
    case TextEncoding::Utf16Be: return std::string(kUtf16BeMark);
    case TextEncoding::Utf8:
    case TextEncoding::Gbk: break;
    }
    return {};
}

// A stored line as UTF-8: GBK and UTF-16 decoded, bytes that do not decode as U+FFFD.
std::string decodeLine(std::string_view stored, TextEncoding::Form form)
{
    switch (form) {
    case TextEncoding::Gbk: return ansiToUtf8Lossy(stored);
    case TextEncoding::Utf16Le: return utf16ToUtf8(stored, false);
    case TextEncoding::Utf16Be: return utf16ToUtf8(stored, true);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: break;
    }
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size();) {
        const size_t length = utf8At(stored, i).second;
        out += length ? stored.substr(i, length) : std::string_view("\xEF\xBF\xBD");
        i += std::max<size_t>(length, 1);
    }
    return out;
}

// A UTF-8 line as the bytes of the form; nothing when GBK lacks one of its characters.
std::optional<std::string> encodeLine(std::string_view utf8, TextEncoding::Form form)
{
    if (form == TextEncoding::Gbk) {
        Result<AnsiString> gbk = utf8ToAnsi(utf8);
        return gbk ? std::optional<std::string>(std::move(*gbk)) : std::nullopt;
    }
    if (form == TextEncoding::Utf16Le || form == TextEncoding::Utf16Be)
        return utf8ToUtf16(utf8, form == TextEncoding::Utf16Be);
    return std::string(utf8);
}

// The lines of a file's text without its mark, each as stored: UTF-16 is split at its own line-break units.
std::vector<std::string> storedLines(std::string_view text, TextEncoding::Form form)
{
    if (form != TextEncoding::Utf16Le && form != TextEncoding::Utf16Be)
        return splitLines(text);
    const bool bigEndian = form == TextEncoding::Utf16Be;
    auto unitAt = [&](size_t i) -> unsigned {
        const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    const size_t end = text.size() & ~size_t{1};
    while (i < end) {
        const unsigned u = unitAt(i);
        if (u != '\r' && u != '\n') {
            i += 2;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        i += u == '\r' && i + 2 < end && unitAt(i + 2) == '\n' ? 4 : 2;
        start = i;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace

TextEncoding::Form detectTextForm(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Mark))
        return TextEncoding::Utf8Bom;
    if (bytes.starts_with(kUtf16LeMark))
        return TextEncoding::Utf16Le;
    if (bytes.starts_with(kUtf16BeMark))
        return TextEncoding::Utf16Be;
    return looksLikeUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

Result<std::vector<std::string>> readUtf8Lines(const std::string& path, TextEncoding* encoding)
{
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes)
        return Result<std::vector<std::string>>::failure(bytes.error());
    TextEncoding found;
    found.form = detectTextForm(*bytes);
    const std::string_view text = std::string_view(*bytes).substr(mark(found.form).size());
    std::vector<std::string> lines;
    // Nearly every file decodes and encodes back whole; only one that does not is taken line by line.
    const std::string decoded = decodeLine(text, found.form);
    if (encodeLine(decoded, found.form) == text) {
        lines = splitLines(decoded);
    } else {
        for (const std::string& stored : storedLines(text, found.form)) {
            std::string line = decodeLine(stored, found.form);
            if (encodeLine(line, found.form) != stored)
                found.verbatim.emplace(line, stored);
            lines.push_back(std::move(line));
        }
    }
    if (encoding)
        *encoding = std::move(found);
    return lines;
}

Result<std::string> encodeUtf8Lines(const std::vector<std::string>& lines, const TextEncoding& encoding)
{
    std::string out = mark(encoding.form);
    const std::string lineBreak = *encodeLine("\r\n", encoding.form);
    for (const std::string& line : lines) {
        if (const auto kept = encoding.verbatim.find(line); kept != encoding.verbatim.end()) {
            out += kept->second;
        } else if (std::optional<std::string> stored = encodeLine(line, encoding.form)) {
            out += *stored;
        } else {
            return Result<std::string>::failure(line);
        }
        out += lineBreak;
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string charactersGbkLacks(std::string_view utf8)
{
    std::string lacking;
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = std::max<size_t>(utf8At(utf8, i).second, 1);
        const std::string_view character = utf8.substr(i, length);
        if (!utf8ToAnsi(character) && lacking.find(character) == std::string::npos)
            lacking += character;
        i += length;
    }
    return lacking;
}

std::string charactersNotHeld(const TextEncoding& encoding, std::string_view utf8)
{
    if (encoding.form != TextEncoding::Gbk || encoding.verbatim.contains(std::string(utf8)))
        return {};
    return charactersGbkLacks(utf8);
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string_view trimControl(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

static char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = foldAscii(c);
    return ext;
}
