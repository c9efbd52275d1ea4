/*
 * Builds the caption list's rows from caption lines. buildCaptionRows picks the builder by file
 * kind: project and text lines become one row each or are cut by cutParagraphs, while lyric lines
 * go through lyricRowOf, which may give no row. Row numbers count rows, whereas the line field
 * keeps the index in the caption lines, so rows go stale once lines are added or removed.
 */
#include "captions/CaptionRows.h"

#include "captions/TextFiles.h"

#include <algorithm>

std::vector<std::string> cutParagraphs(std::string_view line, int paraLen)
{
    // A length below 1 would cut nothing and never end; one double-byte character per row is the least.
    // Widths count half-width units: a double-byte character takes two, as its two bytes did in GBK.
    const size_t width = 2 * static_cast<size_t>(std::max(paraLen, 1));
    std::vector<std::string> chunks;
    while (!line.empty()) {
        // The longest start of at most width units, ending on a character boundary.
        size_t cut = 0, units = 0;
        while (cut < line.size()) {
            const size_t length = utf8CharLength(line, cut);
            // With paraLen 2 the width is 4: "ab中文" gives "ab中" and "文", while "a中文" stops after 3
            // units, as the next character would make 5. A first character needs at most 2 units
            // and so always fits, which keeps the outer loop moving.
            const size_t add = isDoubleByteCharacter(line.substr(cut, length)) ? 2 : 1;
            if (units + add > width)
                break;
            units += add;
            cut += length;
        }
        chunks.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
    }
    return chunks;
}

CaptionRows FillLpfRows(const CaptionLines& lines, int autoPara, int paraLen)
{
    CaptionRows rows;
    rows.reserve(lines.size());
    auto add = [&](std::string text, size_t line) {
        rows.push_back(
            {static_cast<int>(rows.size()) + 1, std::move(text), std::to_string(line), static_cast<int>(line)});
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // cutParagraphs gives no piece for an empty line, so without this test the line would lose
        // its row.
        if (autoPara == 0 || lines[i].empty()) {
            add(lines[i], i);
            continue;
        }
        for (auto& chunk : cutParagraphs(lines[i], paraLen))
            add(std::move(chunk), i);
    }
    return rows;
}

CaptionRows FillTxtRows(const CaptionLines& lines, int autoPara, int paraLen)
{
    return FillLpfRows(lines, autoPara, paraLen);
}

std::optional<CaptionRow> lyricRowOf(std::string_view line, int lineIndex, int number)
{
    const std::string_view view = trimControl(line);
    if (view.empty())
        return std::nullopt;
    const size_t close = view.find(']');
    if (!view.starts_with('[') || close == std::string_view::npos)
        return CaptionRow{number, std::string(view), {}, lineIndex};
    // view[1] exists because both brackets were found. "[01:02.00][01:10.00]Hi" yields the key
    // "[01:02.00]" and keeps the second tag in the text.
    if (!(view[1] >= '0' && view[1] <= '9'))
        return std::nullopt;
    return CaptionRow{number, std::string(trimControl(view.substr(close + 1))), std::string(view.substr(0, close + 1)),
                      lineIndex};
}

CaptionRows FillLrcRows(const CaptionLines& lines)
{
    CaptionRows rows;
    rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (auto row = lyricRowOf(lines[i], static_cast<int>(i), static_cast<int>(rows.size()) + 1))
            rows.push_back(std::move(*row));
    return rows;
}

CaptionRows buildCaptionRows(std::string_view captionFilePath, const CaptionLines& lines,
                             const EffectSettings& effect)
{
    switch (captionKindOf(captionFilePath)) {
    case CaptionKind::Lyric: return FillLrcRows(lines);
    case CaptionKind::Text: return FillTxtRows(lines, effect.AutoPara, effect.ParaLen);
    case CaptionKind::Project: break;
    }
    return FillLpfRows(lines, effect.AutoPara, effect.ParaLen);
}

std::vector<CaptionColumn> captionColumns(CaptionKind kind)
{
    if (kind == CaptionKind::Lyric)
        return {{"幕号", 50}, {"歌词", 480}, {"时间", 100}};
    return {{"幕号", 50}, {"内容", 520}};
}
