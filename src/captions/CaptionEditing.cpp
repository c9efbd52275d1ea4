#include "captions/CaptionEditing.h"

#include "captions/TextFiles.h"
#include "platform/IniFile.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

} // namespace

std::string importScriptLine(std::string_view text)
{
    const std::string_view trimmed = trimControl(text);
    std::string widened;
    widened.reserve(trimmed.size());
    for (size_t pos = 0; pos < trimmed.size();) {
        const size_t length = utf8CharLength(trimmed, pos);
        const std::string_view character = trimmed.substr(pos, length);
        widened += character == kIdeographicSpace ? std::string_view("  ") : character;
        pos += length;
    }
    return std::string(trimBlanks(widened));
}

CaptionLines importScript(const std::vector<std::string>& lines)
{
    CaptionLines imported;
    imported.reserve(lines.size());
    for (const std::string& line : lines)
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

int insertSourceLine(CaptionLines& lines, const CaptionRows& rows, int selectedRow, const std::string& text)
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

bool replaceLyricLine(CaptionLines& lines, CaptionRows& rows, int row, std::string newLine)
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

std::string recordingStamp(int64_t wholeSeconds)
{
    if (wholeSeconds < 0)
        wholeSeconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "[%02lld:%02lld.00]", static_cast<long long>(wholeSeconds / 60),
                  static_cast<long long>(wholeSeconds % 60));
    return text;
}

