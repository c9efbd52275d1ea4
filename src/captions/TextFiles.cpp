#include "captions/TextFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string readFailureText(const std::string& path)
{
    const int error = errno;
    const std::string reason = error == ENOENT ? "文件不存在" : error == EISDIR ? "这是一个文件夹" : fileErrorReason(error);
    return "无法读取 " + path + "：" + reason;
}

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

Result<std::string> readBytes(const std::string& path)
{
    if (path.empty())
        return Result<std::string>::failure("无法读取：没有文件名");
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) { // it opens, and reads as an empty file
        errno = EISDIR;
        return Result<std::string>::failure(readFailureText(path));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<std::string>::failure(readFailureText(path));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return Result<std::string>::failure(readFailureText(path));
    return std::move(buffer).str();
}

// The text of a file in a UTF form as UTF-8, without its mark.
std::string utfText(std::string_view bytes, TextEncoding::Form form)
{
    switch (form) {
    case TextEncoding::Utf8Bom: return std::string(bytes.substr(kUtf8Mark.size()));
    case TextEncoding::Utf16Le: return utf16ToUtf8(bytes.substr(kUtf16LeMark.size()), false);
    case TextEncoding::Utf16Be: return utf16ToUtf8(bytes.substr(kUtf16BeMark.size()), true);
    case TextEncoding::Utf8:
    case TextEncoding::Gbk: break;
    }
    return std::string(bytes);
}

// A UTF-8 line in the file's form, without its line break.
std::string encodeLine(std::string_view utf8, TextEncoding::Form form)
{
    if (form == TextEncoding::Utf16Le || form == TextEncoding::Utf16Be)
        return utf8ToUtf16(utf8, form == TextEncoding::Utf16Be);
    return std::string(utf8);
}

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

// UTF-8 lines as the bytes of a file in a UTF form: its mark, then CR LF after every line.
std::string utfBytes(const std::vector<std::string>& lines, TextEncoding::Form form)
{
    std::string out = mark(form);
    const std::string lineBreak = encodeLine("\r\n", form);
    for (const std::string& line : lines) {
        out += encodeLine(line, form);
        out += lineBreak;
    }
    return out;
}

// The user-defined areas of GBK, AAA1-AFFE and F8A1-FEFE: 94 codes for every lead byte.
constexpr int kUserLeads[] = {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE};

// The GBK form of a UTF-8 line; characters GBK lacks take user-defined codes, '?' once those run out.
AnsiString toCaptionGbk(TextEncoding& encoding, std::string_view utf8)
{
    if (Result<AnsiString> whole = utf8ToAnsi(utf8))
        return *whole;
    AnsiString out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = std::max<size_t>(utf8At(utf8, i).second, 1);
        const std::string character(utf8.substr(i, length));
        i += length;
        if (Result<AnsiString> held = utf8ToAnsi(character)) {
            out += *held;
            continue;
        }
        auto known = std::find_if(encoding.unheld.begin(), encoding.unheld.end(),
                                  [&](const auto& entry) { return entry.second == character; });
        if (known == encoding.unheld.end()) {
            const size_t n = encoding.unheld.size();
            if (n >= std::size(kUserLeads) * 94) {
                out += '?';
                continue;
            }
            const AnsiString code{static_cast<char>(kUserLeads[n / 94]), static_cast<char>(0xA1 + n % 94)};
            known = encoding.unheld.emplace(code, character).first;
        }
        out += known->first;
    }
    return out;
}

// The UTF-8 form of a caption line: the characters behind user-defined codes come back.
std::string fromCaptionGbk(const TextEncoding& encoding, std::string_view gbk)
{
    if (encoding.unheld.empty())
        return ansiToUtf8Lossy(gbk);
    std::string out;
    size_t run = 0;
    for (size_t i = 0; i < gbk.size();) {
        const size_t length = static_cast<size_t>(ansiCharLength(gbk, i));
        const auto known = encoding.unheld.find(AnsiString(gbk.substr(i, length)));
        if (known != encoding.unheld.end()) {
            out += ansiToUtf8Lossy(gbk.substr(run, i - run));
            out += known->second;
            run = i + length;
        }
        i += length;
    }
    out += ansiToUtf8Lossy(gbk.substr(run));
    return out;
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
    bool multiByte = false;
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = utf8At(bytes, i).second;
        if (length == 0)
            return TextEncoding::Gbk;
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

Result<std::vector<AnsiString>> readAnsiLines(const std::string& path, TextEncoding* encoding)
{
    Result<std::string> bytes = readBytes(path);
    if (!bytes)
        return Result<std::vector<AnsiString>>::failure(bytes.error());
    TextEncoding found;
    found.form = detectTextForm(*bytes);
    std::vector<AnsiString> lines;
    if (found.form == TextEncoding::Gbk) {
        lines = splitLines(*bytes);
    } else {
        for (const std::string& utf8 : splitLines(utfText(*bytes, found.form)))
            lines.push_back(toCaptionGbk(found, utf8));
    }
    if (encoding)
        *encoding = std::move(found);
    return lines;
}

Result<std::vector<std::string>> readUtf8Lines(const std::string& path, TextEncoding* encoding)
{
    Result<std::string> bytes = readBytes(path);
    if (!bytes)
        return Result<std::vector<std::string>>::failure(bytes.error());
    const TextEncoding::Form form = detectTextForm(*bytes);
    std::vector<std::string> lines = splitLines(utfText(*bytes, form));
    if (form == TextEncoding::Gbk)
        for (std::string& line : lines)
            line = ansiToUtf8Lossy(line);
    if (encoding)
        *encoding = TextEncoding{form, {}};
    return lines;
}

std::string encodeAnsiLines(const std::vector<AnsiString>& lines, const TextEncoding& encoding)
{
    if (encoding.form == TextEncoding::Gbk)
        return joinLines(lines);
    std::vector<std::string> utf8;
    utf8.reserve(lines.size());
    for (const AnsiString& line : lines)
        utf8.push_back(fromCaptionGbk(encoding, line));
    return utfBytes(utf8, encoding.form);
}

Result<std::string> encodeUtf8Lines(const std::vector<std::string>& lines, const TextEncoding& encoding)
{
    if (encoding.form == TextEncoding::Gbk) {
        std::vector<AnsiString> gbk;
        gbk.reserve(lines.size());
        for (const std::string& line : lines) {
            Result<AnsiString> converted = utf8ToAnsi(line);
            if (!converted)
                return Result<std::string>::failure(line);
            gbk.push_back(std::move(*converted));
        }
        return joinLines(gbk);
    }
    return utfBytes(lines, encoding.form);
}

std::vector<AnsiString> splitLines(std::string_view text)
{
    std::vector<AnsiString> lines;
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

std::optional<AnsiString> captionLineOf(TextEncoding& encoding, const std::string& utf8)
{
    if (encoding.form == TextEncoding::Gbk) {
        if (Result<AnsiString> gbk = utf8ToAnsi(utf8))
            return *gbk;
        return std::nullopt;
    }
    return toCaptionGbk(encoding, utf8);
}

std::string captionLineText(const TextEncoding& encoding, std::string_view gbk)
{
    return fromCaptionGbk(encoding, gbk);
}

AnsiString joinLines(const std::vector<AnsiString>& lines)
{
    AnsiString out;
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
