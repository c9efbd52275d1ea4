#pragma once
// Edits of the open caption file: what import, insert, modify, delete and the recorded time stamps do to
// the caption lines and rows. The main window's buttons only ask the operator and apply these.
//
// Every row carries the index of the line it was built from, and the rows are always what the builder of
// the file's kind makes of the lines, so an edit of a row changes the line that row shows whatever lines
// give no row (a lyric file's header tags and empty lines) or several rows (automatic paragraphs).

#include "captions/CaptionRows.h"

#include <optional>
#include <string_view>
#include <vector>

// A script line as imported: trimmed of control bytes and blanks; each ideographic space inside becomes
// two blanks, so those at either end vanish.
std::string importScriptLine(std::string_view text);
CaptionLines importScript(const std::vector<std::string>& lines);

// The source line index a project or text row's key names; -1 when the key is no index.
int sourceLineOf(const CaptionRow& row);
// The first row built from the given line or, when that line gives no row, from a later one; -1 when none.
int rowOfSourceLine(const CaptionRows& rows, int line);

// The new line goes in front of the selected row's line, or at the end when there is no row; returns its
// index. The rows are to be built again.
int insertSourceLine(CaptionLines& lines, const CaptionRows& rows, int selectedRow, const std::string& text);
// Removes line k; returns the line whose first row is to be selected (k, or k - 1 when k was the last),
// nothing when no line is left or k is no line. The rows are to be built again.
std::optional<int> deleteSourceLine(CaptionLines& lines, int k);

// Lyric files: the line of `row` becomes newLine and the row is built again from it in place. When the
// line gives no row any more, all rows are built again and the result is false.
bool replaceLyricLine(CaptionLines& lines, CaptionRows& rows, int row, std::string newLine);

// A recorded start time: "[mm:ss.00]" from whole seconds, minutes unlimited.
std::string recordingStamp(int64_t wholeSeconds);
