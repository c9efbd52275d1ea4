/*
 * Holds an INI file as its list of raw lines and looks sections and keys up by scanning them at
 * each access. The read methods go through value and find; the write methods format their data and
 * end in writeString, which changes or inserts a single line. Comments, blank lines and the order
 * of entries therefore survive a load and save. Changes stay in memory until save is called.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/Hex.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Strips spaces and tabs only. The result is a view into the caller's text and is valid no longer
// than that text.
std::string_view trimBlanks(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// ASCII letters fold; the two bytes of a GBK character compare exactly, since a trail byte may look like
// a letter.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size();) {
        if (ansiCharLength(a, i) == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            i += 2;
        } else {
            if (asciiLower(a[i]) != asciiLower(b[i]))
                return false;
            ++i;
        }
    }
    return true;
}

// The name of a "[Section]" line, or none for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    const auto t = trimBlanks(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    // Text after the first closing bracket is ignored, so "[ Main ] x" names the section Main.
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(t.substr(1, close - 1));
}

bool isComment(std::string_view line)
{
    const auto t = trimBlanks(line);
    return !t.empty() && t.front() == ';';
}

bool isBlank(std::string_view line) { return trimBlanks(line).empty(); }

std::optional<int32_t> parseInteger(std::string_view text)
{
    auto t = trimBlanks(text);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty() || t.front() == '+')
        return std::nullopt;
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be one number in range: "12x" and "3000000000" both give none.
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return v;
}


} // namespace

IniFile IniFile::fromBytes(std::string_view bytes)
{
    IniFile ini;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // A final newline adds no empty line: "a=1\r\n" gives one line, and so does "a=1" without
        // an ending.
        auto end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        auto line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ini.lines_.emplace_back(line);
        pos = end + 1;
    }
    return ini;
}

Result<IniFile> IniFile::load(const std::string& path)
{
    struct stat st {};
    // A file that does not exist counts as an empty configuration; other failures reach the caller
    // as errors.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return IniFile();
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes)
        return Result<IniFile>::failure(bytes.error());
    return fromBytes(*bytes);
}

AnsiString IniFile::toBytes() const
{
    AnsiString out;
    // Every line is written with CR LF, whatever ending it was read with, the last line included.
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

Status IniFile::save(const std::string& path) const { return writeFileAtomically(path, toBytes()); }

// Returns the line and the offset just after its '='. The first match wins, and when a section
// name occurs more than once, all its blocks are searched in order.
std::optional<IniFile::Found> IniFile::find(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection || isComment(line))
            continue;
        // For "Key = 5" the '=' is at 4 and the value starts at 5, with its leading blank; the
        // readers trim it where that matters.
        const auto eq = line.find('=');
        if (eq != std::string_view::npos && sameName(trimBlanks(line.substr(0, eq)), key))
            return Found{i, eq + 1};
    }
    return std::nullopt;
}

std::optional<AnsiString> IniFile::value(std::string_view section, std::string_view key) const
{
    const auto f = find(section, key);
    if (!f)
        return std::nullopt;
    return lines_[f->line].substr(f->valueStart);
}

AnsiString IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto v = value(section, key);
    return v ? *v : AnsiString(fallback);
}

int32_t IniFile::readInteger(std::string_view section, std::string_view key, int32_t fallback) const
{
    const auto v = value(section, key);
    if (!v)
        return fallback;
    // The fallback also covers a value that is present but is not a valid number.
    return parseInteger(*v).value_or(fallback);
}

bool IniFile::readUseFlag(std::string_view section, std::string_view key) const
{
    const auto v = value(section, key);
    // Stricter than readBool: only "1" counts, while readBool also takes 2 or -1 as true.
    return v && trimBlanks(*v) == "1";
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::readRecord(std::string_view section, std::string_view key, std::span<uint8_t> out) const
{
    // Clearing first gives every byte a defined value, however short or broken the record is.
    std::fill(out.begin(), out.end(), uint8_t{0});
    const auto v = value(section, key);
    if (!v)
        return;
    const auto digits = trimBlanks(*v);
    const size_t n = std::min(digits.size() / 2, out.size());
    for (size_t i = 0; i < n; ++i) {
        const int hi = hexDigitValue(digits[2 * i]);
        const int lo = hexDigitValue(digits[2 * i + 1]);
        // Decoding stops at the first bad pair and keeps what came before: "0A1FZZ05" read into
        // four bytes gives 0A 1F 00 00. An odd last digit is ignored.
        if (hi < 0 || lo < 0)
            return;
        out[i] = uint8_t(hi * 16 + lo);
    }
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    AnsiString clean(value);
    // A line break inside a value would split the entry in two when the file is loaded again, so
    // breaks become spaces.
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    std::replace(clean.begin(), clean.end(), '\n', ' ');

    if (const auto f = find(section, key)) {
        auto& line = lines_[f->line];
        // Only the text after '=' is replaced, so the key keeps the spelling and spacing it has in
        // the file.
        line.replace(f->valueStart, AnsiString::npos, clean);
        return;
    }
    const AnsiString entry = AnsiString(key) + "=" + clean;

    // Append after the last non-blank line of the section's first block.
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end]))
            ++end;
        // Steps back over blank lines so that the entry joins the others: in [A], x=1, a blank
        // line, [B], end goes from 3 to 2 and the entry lands right below x=1.
        while (end > i + 1 && isBlank(lines_[end - 1]))
            --end;
        lines_.insert(lines_.begin() + ptrdiff_t(end), entry);
        return;
    }
    // A new section goes to the end of the file, set off by one blank line unless there is one
    // already.
    if (!lines_.empty() && !isBlank(lines_.back()))
        lines_.emplace_back();
    lines_.push_back("[" + AnsiString(section) + "]");
    lines_.push_back(entry);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeRecord(std::string_view section, std::string_view key, std::span<const uint8_t> bytes)
{
    AnsiString digits;
    digits.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        // High digit first, as readRecord expects: 0x1F becomes "1F".
        digits += kHexDigits[b >> 4];
        digits += kHexDigits[b & 0x0F];
    }
    writeString(section, key, digits);
}
