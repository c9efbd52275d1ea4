#include "captions/CaptionEditing.h"

#include "captions/TextFiles.h"
#include "platform/IniFile.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kIdeographicSpace = "\xA1\xA1"; // "　" in GBK

} // namespace

AnsiString importScriptLine(std::string_view gbk)
{
    const std::string_view trimmed = trimControl(gbk);
    AnsiString widened;
    widened.reserve(trimmed.size());
    // Walk by characters: the trail byte of one character and the lead of the next may read as a space.
    for (size_t pos = 0; pos < trimmed.size();) {
        const size_t length = static_cast<size_t>(ansiCharLength(trimmed, pos));
        const std::string_view character = trimmed.substr(pos, length);
        widened += character == kIdeographicSpace ? std::string_view("  ") : character;
        pos += length;
    }
    return AnsiString(trimBlanks(widened));
}

CaptionLines importScript(const std::vector<AnsiString>& lines)
{
    CaptionLines imported;
    imported.reserve(lines.size());
    for (const AnsiString& line : lines)
        imported.push_back(importScriptLine(line));
    return imported;
}

int sourceLineOf(const CaptionRow& row)
{
    int line = -1;
    const char* end = row.key.data() + row.key.size();
    auto [ptr, ec] = std::from_chars(row.key.data(), end, line);
    return ec == std::errc() && ptr == end && line >= 0 ? line : -1;
}

int rowOfSourceLine(const CaptionRows& rows, int line)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].line >= line)
            return static_cast<int>(i);
    return -1;
}

int insertSourceLine(CaptionLines& lines, const CaptionRows& rows, int selectedRow, const AnsiString& text)
{
    int at = static_cast<int>(lines.size());
    if (selectedRow >= 0 && selectedRow < static_cast<int>(rows.size())) {
        const int line = rows[selectedRow].line;
        if (line >= 0 && line < at)
            at = line;
    }
    lines.insert(lines.begin() + at, text);
    return at;
}

std::optional<int> deleteSourceLine(CaptionLines& lines, int k)
{
    if (k < 0 || k >= static_cast<int>(lines.size()))
        return std::nullopt;
    lines.erase(lines.begin() + k);
    if (lines.empty())
        return std::nullopt;
    return k < static_cast<int>(lines.size()) ? k : k - 1;
}

bool replaceLyricLine(CaptionLines& lines, CaptionRows& rows, int row, AnsiString newLine)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    const int line = rows[row].line;
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return false;
    lines[line] = std::move(newLine);
    if (std::optional<CaptionRow> rebuilt = lyricRowOf(lines[line], line, rows[row].number)) {
        rows[row] = std::move(*rebuilt);
        return true;
    }
    rows = FillLrcRows(lines);
    return false;
}

AnsiString recordingStamp(int64_t wholeSeconds)
{
    if (wholeSeconds < 0)
        wholeSeconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "[%02lld:%02lld.00]", static_cast<long long>(wholeSeconds / 60),
                  static_cast<long long>(wholeSeconds % 60));
    return text;
}

