// The real text engine on the installed fonts.
#include "platform/GdiText.h"

#include <gtest/gtest.h>

namespace {

// A width of 0 leaves the face its natural width; any other value scales the glyphs to that
// average width.
LogFont font(const char* face, int height, int width = 0)
{
    LogFont lf;
    lf.setFaceName(face);
    lf.lfHeight = height;
    lf.lfWidth = width;
    return lf;
}

const WideString kDu = U"\u675C"; // 杜

// Bounding box with inclusive edges. It starts inside out so that the first matching pixel sets
// all four sides; with no match it stays at left 1 << 30 and right -1.
struct Lit {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool onlyTextOrBlack = true;
};

// Boxes the pixels that have exactly the text colour. Background pixels are skipped and black is
// accepted as the cell behind the glyphs; any other colour, such as a smoothed edge, clears
// onlyTextOrBlack.
Lit scan(const Bitmap& b, Rgb colour, Rgb background)
{
    Lit lit;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            Rgb p = b.pixel(x, y);
            if (p == background)
                continue;
            if (p != colour && p != Rgb{})
                lit.onlyTextOrBlack = false;
            if (p == colour) {
                lit.left = std::min(lit.left, x);
                lit.top = std::min(lit.top, y);
                lit.right = std::max(lit.right, x);
                lit.bottom = std::max(lit.bottom, y);
            }
        }
    return lit;
}

TEST(GdiText, SubstitutesTheDialogsFaceNames)
{
    GdiText& text = GdiText::shared();
    EXPECT_EQ(text.familyFor("宋体"), "AR PL UMing CN");
    EXPECT_EQ(text.familyFor("黑体"), "WenQuanYi Zen Hei Mono");
    // The Latin name of the face, in lower case, leads to the same family as 宋体.
    EXPECT_EQ(text.familyFor("simsun"), "AR PL UMing CN");
    // An unknown face gets a replacement that still draws Chinese.
    EXPECT_FALSE(text.familyFor("没有这个字体").empty());
    EXPECT_GT(text.createFont(font("没有这个字体", 24))->extent(kDu, 0).cx, 0);
    auto names = text.faceNames();
    EXPECT_EQ(names.front(), "宋体");
    EXPECT_NE(std::find(names.begin(), names.end(), "黑体"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "AR PL UMing CN"), names.end());
}

TEST(GdiText, CellHeightWidthScalingAndSpacing)
{
    GdiText& text = GdiText::shared();
    for (const char* face : {"宋体", "黑体"}) {
        SCOPED_TRACE(face);
        // A positive height is the height of the whole cell, so the extent must return it
        // unchanged.
        for (int h : {12, 16, 24, 32, 64})
            EXPECT_EQ(text.createFont(font(face, h))->extent(kDu, 0).cy, h);
        // The spacing follows every character, the last one too.
        auto f = text.createFont(font(face, 32));
        const WideString line = U"\u675CAB \u7532";
        // The line has five characters, the blank included, so spacing 5 adds 25 pixels and
        // spacing -3 takes away 15.
        EXPECT_EQ(f->extent(line, 5).cx, f->extent(line, 0).cx + 5 * 5);
        EXPECT_EQ(f->extent(line, -3).cx, f->extent(line, 0).cx - 5 * 3);
        EXPECT_EQ(f->extent(U"", 4).cx, 0);
    }
    // 宋体's average character width is half its em: width 8 makes letters 8 and Chinese 16 wide.
    auto narrow = text.createFont(font("宋体", 32, 8));
    EXPECT_EQ(narrow->extent(U"a", 0).cx, 8);
    EXPECT_EQ(narrow->extent(kDu, 0).cx, 16);
    EXPECT_EQ(narrow->extent(kDu, 0).cy, 32);
    auto natural = text.createFont(font("宋体", 32));
    // 32 * 1024 / 1072 is 30 in integer arithmetic: without a given width the character is a
    // little narrower than its cell is high. One pixel is allowed for rounding.
    EXPECT_NEAR(natural->extent(kDu, 0).cx, 32 * 1024 / 1072, 1);
}

TEST(GdiText, BoldAndItalicChangeTheDrawing)
{
    GdiText& text = GdiText::shared();
    LogFont regular = font("宋体", 24);
    LogFont bold = regular;
    bold.lfWeight = kFwBold;
    const WideString line = U"Tellura \u675C\u7532";
    EXPECT_GT(text.createFont(bold)->extent(line, 0).cx, text.createFont(regular)->extent(line, 0).cx);
    LogFont italic = regular;
    italic.lfItalic = 1;
    // Both bitmaps start out equal, so a difference can only come from the italic drawing.
    Bitmap a(200, 24), b(200, 24);
    text.createFont(regular)->textOut(a, 0, 0, line, {255, 0, 0}, 0);
    text.createFont(italic)->textOut(b, 0, 0, line, {255, 0, 0}, 0);
    EXPECT_NE(a, b);
}

TEST(GdiText, DrawsOneBitGlyphsInAnOpaqueCellAtTheTopLeftPoint)
{
    GdiText& text = GdiText::shared();
    const Rgb white{255, 255, 255}, red{255, 0, 0};
    auto f = text.createFont(font("宋体", 32));
    const TextSize size = f->extent(kDu + U"A", 0);
    Bitmap b(120, 80, white);
    f->textOut(b, 10, 20, kDu + U"A", red, 0);
    Lit lit = scan(b, red, white);
    EXPECT_TRUE(lit.onlyTextOrBlack); // no grey levels
    EXPECT_GE(lit.left, 10);
    EXPECT_GE(lit.top, 20);
    EXPECT_LT(lit.right, 10 + size.cx);
    EXPECT_LT(lit.bottom, 20 + size.cy);
    // The whole cell is opaque black behind the glyphs; nothing outside it changes.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            bool inCell = x >= 10 && x < 10 + size.cx && y >= 20 && y < 20 + size.cy;
            // Compares both ways: each pixel inside the half-open cell must have changed and each
            // one outside must still be white.
            EXPECT_EQ(b.pixel(x, y) != white, inCell) << x << "," << y;
            // Stops at the first failure; otherwise a shifted cell could print thousands of
            // messages for the 120 * 80 = 9600 pixels.
            if (HasFailure())
                return;
        }
}

TEST(GdiText, TurnedFontRunsDownWithTopsFacingRight)
{
    GdiText& text = GdiText::shared();
    LogFont lf = font("宋体", 24);
    // Escapement turns the line of text and orientation turns the characters; both are set so that
    // they turn together.
    lf.lfEscapement = lf.lfOrientation = kEscapementTurned;
    auto turned = text.createFont(lf);
    const WideString dash = U"\uFF08"; // （
    const TextSize size = turned->extent(dash, 0);
    EXPECT_EQ(size, text.createFont(font("宋体", 24))->extent(dash, 0)); // extents are unturned
    const Rgb white{255, 255, 255}, red{255, 0, 0};
    Bitmap b(80, 80, white);
    turned->textOut(b, 40, 10, dash, red, 0);
    Lit lit = scan(b, red, white);
    // The cell turns clockwise about the point (40, 10): its height now reaches left from x = 40
    // and its width reaches down from y = 10. With height 24 the columns are 16 to 39.
    EXPECT_GE(lit.left, 40 - size.cy);
    EXPECT_LT(lit.right, 40);
    EXPECT_GE(lit.top, 10);
    EXPECT_LT(lit.bottom, 10 + size.cx);
    // An opening bracket turned a quarter clockwise is wider than tall: an arch opening downwards.
    EXPECT_GT(lit.right - lit.left, lit.bottom - lit.top);
}

TEST(GdiText, CachesFacesAndSizes)
{
    // An instance of its own, because the counters of the shared one would include what other
    // tests created.
    GdiText text;
    for (int round = 0; round < 3; ++round)
        for (int h = 32; h >= 1; --h)
            text.createFont(font("宋体", h))->extent(U"\u675C\u7532A", 0);
    const int faces = text.facesOpened();
    const int sizes = text.sizesCreated();
    EXPECT_LE(faces, 2);
    // Heights 32 down to 1 are created in the first round only; the next two rounds must find them
    // all in the cache.
    EXPECT_EQ(sizes, 32);
    // A character not seen before, at a cached height, must open neither a face nor a size.
    text.createFont(font("宋体", 20))->extent(U"\u4E59", 0);
    EXPECT_EQ(text.facesOpened(), faces);
    EXPECT_EQ(text.sizesCreated(), sizes);
    // This counter rises with each createFont call, cached or not: 3 * 32 + 1 = 97.
    EXPECT_EQ(text.fontCreations(), 3 * 32 + 1);
}

TEST(GdiText, FaceNameKeepsAtMost31Units)
{
    LogFont lf;
    lf.setFaceName(std::string(40, 'x'));
    // LOGFONT's face name field has 32 units, one of them for the terminating zero.
    EXPECT_EQ(lf.lfFaceName.size(), 31u);
    lf.setFaceName("宋体");
    EXPECT_EQ(lf.lfFaceName, "宋体");
}

} // namespace

namespace {

TEST(GdiText, EveryGbkCharacterHasAGlyph)
{
    // A character that no installed face has draws as the face's empty box; every character a caption
    // file can hold must draw as itself, in the caption faces of the dialogs.
    GdiText& text = GdiText::shared();
    for (const char* face : {"宋体", "黑体"}) {
        auto f = text.createFont(font(face, 16));
        // Draws one character into a bitmap exactly as large as its cell, so comparing two results
        // compares their sizes as well as their pixels.
        auto drawn = [&](char32_t c) {
            const WideString s(1, c);
            Bitmap b(f->extent(s, 0).cx, f->extent(s, 0).cy);
            f->textOut(b, 0, 0, s, {255, 255, 255}, 0);
            return b;
        };
        const Bitmap box = drawn(U'\uFFFF'); // a noncharacter: no face has it
        std::vector<std::string> boxes;
        // Walks the whole double-byte range: 126 lead bytes times 190 trail bytes, 0x7F being no
        // trail byte, makes 23940 codes for each face.
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const WideString wide = ansiToWide(AnsiString{char(lead), char(trail)});
                // Unassigned codes and the user-defined areas, which map to private use, hold no character.
                if (wide.size() != 1 || (wide[0] >= 0xE000 && wide[0] <= 0xF8FF) || wide[0] == 0xFFFD)
                    continue;
                if (drawn(wide[0]) == box) {
                    char code[8];
                    std::snprintf(code, sizeof code, "%02X%02X", lead, trail);
                    boxes.push_back(code);
                }
            }
        // Comparing with an empty list makes a failure print the codes that drew as boxes.
        EXPECT_EQ(boxes, std::vector<std::string>{}) << face;
    }
}

} // namespace
