/*
 * Splits UTF-8 text into characters and adds up their advances down a column. MeasureText gets its
 * pieces from SplitChars and starts from the font of baseLogFont, changing only the sizes.
 */
#include "render/TextMeasure.h"

#include <algorithm>

int SplitChars(const std::string& text, std::vector<std::string>& list)
{
    for (size_t i = 0; i < text.size();) {
        const size_t len = utf8CharLength(text, i);
        list.push_back(text.substr(i, len));
        i += len;
    }
    // Counts entries that were in the list before the call too, so pass an empty list to get the
    // text's own count.
    return static_cast<int>(list.size());
}

LogFont baseLogFont(const std::string& face, bool bold, bool italic)
{
    LogFont lf;
    lf.setFaceName(face);
    lf.lfWeight = bold ? kFwBold : 0;
    lf.lfItalic = italic ? 1 : 0;
    return lf;
}

int MeasureText(TextEngine& engine, const std::string& text, const std::string& face, int a, int b, int mode,
                bool bold, bool italic)
{
    LogFont lf = baseLogFont(face, bold, italic);
    lf.lfHeight = b;
    FontRef font = engine.createFont(lf);
    if (mode == 1)
        return font->extent(utf8ToWide(text), 0).cx;
    std::vector<std::string> pieces;
    SplitChars(text, pieces);
    int length = 0;
    // The font is made anew for each piece because upright and turned characters swap the roles of
    // a and b.
    for (const std::string& piece : pieces) {
        WideString wide = utf8ToWide(piece);
        if (isDoubleByteCharacter(piece)) {
            lf.lfHeight = b;
            lf.lfWidth = a / 2;
            font = engine.createFont(lf);
            length += font->extent(wide, 0).cy;
        } else {
            lf.lfHeight = a;
            lf.lfWidth = b / 2;
            font = engine.createFont(lf);
            length += font->extent(wide, 0).cx;
        }
    }
    return length;
}

bool isBlankLine(const std::string& text)
{
    // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and pass as blank. An
    // empty text is blank.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}
