#pragma once
// Pixel operations that the caption, temporary-text and advert renderers share.

#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/GdiText.h"

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr int kMargin = 3; // a text fits when its extent plus this is at most the length

// Copies the overlap of the rectangles (0, 0, width, height) of both bitmaps.
void copyRect(const Bitmap& source, Bitmap& target, int width, int height);
// Copies the whole source with its top-left at (x, y) of target; what falls outside target is dropped.
void blit(const Bitmap& source, Bitmap& target, int x, int y);
// result(x, y) = source(result height - 1 - y, x) for a result of the given size; black outside source.
void turnCounterClockwiseInto(const Bitmap& source, Bitmap& result, int width, int height);
// n, or the next multiple of 8 above it.
int roundUp8(int n);
// Where a text of extent starts along length: align 1 kMargin from the start, 2 centred, else kMargin from the end.
int alignedStart(int align, int length, int extent);

// Draws one character of a column through a glyph bitmap as large as its extent in font, centred across
// the column (left, width): a double-byte character upright, any other turned a quarter clockwise.
// Returns its advance down the column: the glyph's height, or its width when turned.
int drawGlyphPiece(Bitmap& column, const TextFont& font, const std::string& piece, int left, int width, int y,
                   Rgb colour);
