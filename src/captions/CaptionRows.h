#pragma once
// The rows of the caption list, built from the caption lines. A row is one screenful of caption text.

#include "captions/CaptionFiles.h"

#include <optional>
#include <string>
#include <vector>

struct CaptionRow {
    int number = 0;  // position in the list, from 1
    std::string text; // what the signs show (UTF-8, as every caption text)
    // Project and text files: index of the source line, from 0, in decimal. Lyric files: the line's first
    // time tag with its brackets ("[01:23.45]"), or empty. Playback reads the start time from it.
    std::string key;
    // Index of the line of CaptionLines the row was built from: what every edit of the row changes. Set by
    // the builders for every kind, so it holds also where lines give no row or several rows.
    int line = -1;
    bool operator==(const CaptionRow&) const = default;
};
using CaptionRows = std::vector<CaptionRow>;

// autoPara 0: one row per line. Otherwise each line is cut into rows of at most paraLen double-byte
// characters (2 * paraLen half-width units, a single-byte character taking one), never inside a character;
// an empty line still gives one empty row.
CaptionRows FillLpfRows(const CaptionLines& lines, int autoPara, int paraLen);
CaptionRows FillTxtRows(const CaptionLines& lines, int autoPara, int paraLen);
// One row per line that is not blank and not a bracket tag other than a time tag, judged on the trimmed
// line as the lyric reader judges it, so the rows shown are the rows the saved file gives.
CaptionRows FillLrcRows(const CaptionLines& lines);
// The row one lyric line gives, numbered `number`; nothing for a line that gives none.
std::optional<CaptionRow> lyricRowOf(std::string_view line, int lineIndex, int number);

// The builder of the path's kind, with the paragraph settings of the working EffectSettings.
CaptionRows buildCaptionRows(std::string_view captionFilePath, const CaptionLines& lines,
                             const EffectSettings& effect);

// The cuts of one line for automatic paragraphs (empty for an empty line).
std::vector<std::string> cutParagraphs(std::string_view line, int paraLen);

// The caption list's columns for a file kind: caption (UTF-8) and width in pixels.
struct CaptionColumn {
    const char* caption;
    int width;
};
std::vector<CaptionColumn> captionColumns(CaptionKind kind);
