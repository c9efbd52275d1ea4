#pragma once
// A text engine with exact, predictable metrics for layout tests: the cell is lfHeight tall (16 when 0; a
// negative lfHeight is the em height, and the cell adds a quarter of it as internal leading); a narrow character advances lfWidth (half the cell, at least 1, when 0), a wide one (U+2E80
// and up) twice lfWidth (when 0 the cell height, or widePercent of it); bold adds one. Each character is drawn as a solid box
// one pixel narrower than its advance (at least one pixel) over the whole cell. Every created font is
// recorded.

#include "platform/GdiText.h"

#include <algorithm>
#include <vector>

class FakeTextEngine : public TextEngine {
public:
    std::vector<LogFont> created;
    // A wide character's advance when lfWidth is 0, in percent of the cell: below 100 its width and height
    // differ, so a step taken from the wrong one shows.
    int widePercent = 100;

    static int cell(const LogFont& lf)
    {
        return lf.lfHeight > 0 ? lf.lfHeight : lf.lfHeight < 0 ? -lf.lfHeight + -lf.lfHeight / 4 : 16;
    }
    static int advance(const LogFont& lf, char32_t c, int widePercent = 100)
    {
        int narrow = lf.lfWidth > 0 ? lf.lfWidth : std::max(1, cell(lf) / 2);
        int wide = lf.lfWidth > 0 ? 2 * lf.lfWidth : cell(lf) * widePercent / 100;
        return (c >= 0x2E80 ? wide : narrow) + (lf.lfWeight >= 600 ? 1 : 0);
    }

protected:
    FontRef makeFont(const LogFont& lf) override
    {
        created.push_back(lf);
        return std::make_shared<Font>(lf, widePercent);
    }

private:
    class Font : public TextFont {
    public:
        Font(const LogFont& lf, int widePercent) : TextFont(lf), widePercent_(widePercent) {}
        TextSize extent(WideView text, int extra) const override
        {
            int cx = 0;
            for (char32_t c : text)
                cx += advance(logFont(), c, widePercent_) + extra;
            return {cx, cell(logFont())};
        }
        void textOut(Bitmap& target, int x, int y, WideView text, Rgb colour, int extra) const override
        {
            const bool turned = logFont().lfEscapement == kEscapementTurned;
            const int h = cell(logFont());
            auto plot = [&](int u, int v, Rgb c) {
                if (turned)
                    target.setPixel(x - 1 - v, y + u, c);
                else
                    target.setPixel(x + u, y + v, c);
            };
            const int total = extent(text, extra).cx;
            for (int v = 0; v < h; ++v)
                for (int u = 0; u < total; ++u)
                    plot(u, v, Rgb{});
            int pen = 0;
            for (char32_t c : text) {
                const int a = advance(logFont(), c, widePercent_);
                for (int v = 0; v < h; ++v)
                    for (int u = pen; u < pen + std::max(1, a - 1); ++u)
                        plot(u, v, colour);
                pen += a + extra;
            }
        }

    private:
        int widePercent_;
    };
};
