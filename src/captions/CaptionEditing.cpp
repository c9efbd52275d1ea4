#include "captions/CaptionEditing.h"

#include "captions/TextFiles.h"
#include "platform/IniFile.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kIdeographicSpace = "\xA1\xA1"; // "　" in GBK

bool givesLyricRow(const AnsiString& line) { return !FillLrcRows({line}).empty(); }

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
        if (sourceLineOf(rows[i]) == line)
            return static_cast<int>(i);
    return -1;
}

int insertSourceLine(CaptionLines& lines, const CaptionRows& rows, int selectedRow, const AnsiString& text)
{
    int at = static_cast<int>(lines.size());
    if (selectedRow >= 0 && selectedRow < static_cast<int>(rows.size())) {
        const int line = sourceLineOf(rows[selectedRow]);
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

int lyricLineOfRow(const CaptionLines& lines, int row)
{
    if (row < 0)
        return -1;
    int seen = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (givesLyricRow(lines[i]) && seen++ == row)
            return static_cast<int>(i);
    return -1;
}

void renumberRows(CaptionRows& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].number = static_cast<int>(i) + 1;
}

int insertLyricRow(CaptionLines& lines, CaptionRows& rows, int selectedRow, const AnsiString& text)
{
    const bool inFront = selectedRow >= 0 && selectedRow < static_cast<int>(rows.size());
    const int at = inFront ? selectedRow : 0;
    int line = inFront ? lyricLineOfRow(lines, selectedRow) : 0;
    if (line < 0)
        line = static_cast<int>(lines.size());
    lines.insert(lines.begin() + line, text);
    rows.insert(rows.begin() + at, CaptionRow{0, text, {}});
    renumberRows(rows);
    return at;
}

void modifyLyricRow(CaptionLines& lines, CaptionRows& rows, int row, const AnsiString& text, const AnsiString& tag)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const int line = lyricLineOfRow(lines, row);
    rows[row].text = text;
    rows[row].key = tag;
    if (line >= 0)
        lines[line] = tag + text;
}

void deleteLyricRow(CaptionLines& lines, CaptionRows& rows, int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const int line = lyricLineOfRow(lines, row);
    if (line >= 0)
        lines.erase(lines.begin() + line);
    rows.erase(rows.begin() + row);
    renumberRows(rows);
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

void stampLyricRow(CaptionLines& lines, CaptionRows& rows, int row, const AnsiString& stamp)
{
    if (row >= 0 && row < static_cast<int>(rows.size()))
        modifyLyricRow(lines, rows, row, AnsiString(rows[row].text), stamp);
}
