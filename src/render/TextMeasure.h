#pragma once
// Cutting a text into its characters, and the length of a text laid out as a column: what every
// renderer of vertical text measures with.

#include "platform/Ansi.h"
#include "platform/GdiText.h"

#include <string>
#include <vector>

// Appends one entry per character of a UTF-8 text (a byte that starts no character on its own) and
// returns the list's count afterwards.
int SplitChars(const std::string& text, std::vector<std::string>& list);

// Length in pixels of text as a column. Mode 1: the width of the whole text at cell height b. Other
// modes: double-byte characters upright (height b, width a / 2) add their cell height, single-byte ones
// lying on their side (height a, width b / 2) add their advance. face is a UTF-8 face name.
int MeasureText(TextEngine& engine, const std::string& text, const std::string& face, int a, int b, int mode,
                bool bold, bool italic);

// The logical font every renderer starts from: face, weight and slant; sizes are set per step.
LogFont baseLogFont(const std::string& face, bool bold, bool italic);

// True when text holds no character after removing spaces and control characters at both ends.
bool isBlankLine(const std::string& text);
