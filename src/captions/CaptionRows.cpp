#include "captions/CaptionRows.h"

#include "captions/TextFiles.h"

#include <algorithm>

std::vector<AnsiString> cutParagraphs(std::string_view line, int paraLen)
{
    // A length below 1 would cut nothing and never end; one double-byte character per row is the least.
    const size_t width = 2 * static_cast<size_t>(std::max(paraLen, 1));
    std::vector<AnsiString> chunks;
    while (line.size() > width) {
        // The longest start that ends on a character boundary, counted from the start of the line.
        size_t cut = 0;
        while (cut < width) {
            size_t next = cut + ansiCharLength(line, cut);
            if (next > width)
                break;
            cut = next;
        }
        chunks.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
    }
    if (!line.empty())
        chunks.emplace_back(line);
    return chunks;
}

CaptionRows FillLpfRows(const CaptionLines& lines, int autoPara, int paraLen)
{
    CaptionRows rows;
    rows.reserve(lines.size());
    auto add = [&](AnsiString text, size_t line) {
        rows.push_back(
            {static_cast<int>(rows.size()) + 1, std::move(text), std::to_string(line), static_cast<int>(line)});
    };
    for (size_t i = 0; i < lines.size(); ++i) {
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
        return CaptionRow{number, AnsiString(view), {}, lineIndex};
    if (!(view[1] >= '0' && view[1] <= '9'))
        return std::nullopt;
    return CaptionRow{number, AnsiString(trimControl(view.substr(close + 1))), AnsiString(view.substr(0, close + 1)),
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
