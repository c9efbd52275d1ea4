#include "render/TextMeasure.h"

#include <algorithm>

int SplitChars(const AnsiString& text, std::vector<AnsiString>& list)
{
    for (size_t i = 0; i < text.size();) {
        size_t len = static_cast<unsigned char>(text[i]) >= 0x80 ? std::min<size_t>(2, text.size() - i) : 1;
        list.push_back(text.substr(i, len));
        i += len;
    }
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

int MeasureText(TextEngine& engine, const AnsiString& text, const std::string& face, int a, int b, int mode,
                bool bold, bool italic)
{
    LogFont lf = baseLogFont(face, bold, italic);
    lf.lfHeight = b;
    FontRef font = engine.createFont(lf);
    if (mode == 1)
        return font->extent(ansiToWide(text), 0).cx;
    std::vector<AnsiString> pieces;
    SplitChars(text, pieces);
    int length = 0;
    for (const AnsiString& piece : pieces) {
        WideString wide = ansiToWide(piece);
        if (static_cast<unsigned char>(piece[0]) >= 0x80) {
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

bool isBlankLine(const AnsiString& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}
