#pragma once
// Edits of the open caption file: what import, insert, modify, delete and the recorded time stamps do to
// the caption lines and rows. The main window's buttons only ask the operator and apply these.
//
// Project and text rows find their source line by their key. A lyric row stands for the line that gives
// it: right after loading that is the line at the row's own position, and counting only the lines that
// give a row keeps the two in step also after an import or a full-text edit left header tags or empty
// lines behind.

#include "captions/CaptionRows.h"

#include <optional>
#include <string_view>
#include <vector>

// A script line as imported: trimmed of control bytes and blanks; each ideographic space inside becomes
// two blanks, so those at either end vanish.
AnsiString importScriptLine(std::string_view gbk);
CaptionLines importScript(const std::vector<AnsiString>& lines);

// The source line index a project or text row's key names; -1 when the key is no index.
int sourceLineOf(const CaptionRow& row);
// The first row whose key is the given source line index; -1 when none.
int rowOfSourceLine(const CaptionRows& rows, int line);

// Project and text files. The new line goes in front of the selected row's source line, or at the end
// when there is no row; returns its index.
int insertSourceLine(CaptionLines& lines, const CaptionRows& rows, int selectedRow, const AnsiString& text);
// Removes line k; returns the line whose first row is to be selected (k, or k - 1 when k was the last),
// nothing when no line is left or k is no line.
std::optional<int> deleteSourceLine(CaptionLines& lines, int k);

// Lyric files. The index of the line that gives row `row`; -1 when no line gives it.
int lyricLineOfRow(const CaptionLines& lines, int row);
// A new row with an empty key in front of the selected one (the first row when there are none), its
// text put into the lines at the same place; returns the new row's index.
int insertLyricRow(CaptionLines& lines, CaptionRows& rows, int selectedRow, const AnsiString& text);
// The row takes the text and tag; its line becomes the tag directly followed by the text.
void modifyLyricRow(CaptionLines& lines, CaptionRows& rows, int row, const AnsiString& text, const AnsiString& tag);
void deleteLyricRow(CaptionLines& lines, CaptionRows& rows, int row);
// Renumbers every row 1..n.
void renumberRows(CaptionRows& rows);

// A recorded start time: "[mm:ss.00]" from whole seconds, minutes unlimited.
AnsiString recordingStamp(int64_t wholeSeconds);
// The row's key becomes the stamp and its line the stamp followed by the row's text, replacing any tag.
void stampLyricRow(CaptionLines& lines, CaptionRows& rows, int row, const AnsiString& stamp);
