#include "captions/TextFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string systemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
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

} // namespace

Result<AnsiString> readAnsiText(const std::string& path)
{
    if (path.empty())
        return Result<AnsiString>::failure("no file name given");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<AnsiString>::failure(systemError("cannot open", path));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return Result<AnsiString>::failure(systemError("cannot read", path));
    std::string bytes = std::move(buffer).str();

    std::string_view view(bytes);
    if (view.starts_with("\xEF\xBB\xBF"))
        return utf8ToAnsiLossy(view.substr(3));
    if (view.starts_with("\xFF\xFE"))
        return utf8ToAnsiLossy(utf16ToUtf8(view.substr(2), false));
    if (view.starts_with("\xFE\xFF"))
        return utf8ToAnsiLossy(utf16ToUtf8(view.substr(2), true));
    return bytes;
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

Result<std::vector<AnsiString>> readAnsiLines(const std::string& path)
{
    auto text = readAnsiText(path);
    if (!text)
        return Result<std::vector<AnsiString>>::failure(text.error());
    return splitLines(*text);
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
