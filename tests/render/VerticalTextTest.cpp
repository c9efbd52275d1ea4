// Vertical text: full-width forms, turned punctuation, columns and their fitting, on the fake engine.
#include "FakeTextEngine.h"
#include "RenderTestSupport.h"
#include "render/TextMeasure.h"

#include <gtest/gtest.h>

namespace {

TEST(VerticalText, FullWidthConversion)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"(AB)", "（ＡＢ）"},
        {"A B1", "Ａ　Ｂ１"},
        {"~{}", "～｛｝"},
        {"杜甫，", "杜甫，"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toFullWidth(in), out) << in;
}

TEST(VerticalText, TurnedPunctuationSet)
{
    for (const char* p : {"—", "…", "～", "（", "）", "｛", "｝", "《", "》", "＜", "＞", "［", "］", "【", "】"})
        EXPECT_TRUE(isTurnedPunctuation(p)) << p;
    for (const char* p : {"~", "{", "}"})
        EXPECT_TRUE(isTurnedPunctuation(p)) << p;
    for (const char* p : {"杜", "Ａ", "，", "(", "。"})
        EXPECT_FALSE(isTurnedPunctuation(p)) << p;
}

class VerticalTextTest : public ::testing::Test {
protected:
    FakeTextEngine engine;
    RenderRig rig{engine};

    std::vector<int> drawEscapements(size_t pieces) const
    {
        std::vector<int> out;
        for (size_t i = engine.created.size() - pieces; i < engine.created.size(); ++i)
            out.push_back(engine.created[i].lfEscapement);
        return out;
    }
};

TEST_F(VerticalTextTest, BracketsTurnLettersStayUpright)
{
    rig.use(S, 32, 256, 2);
    rig.show(S, "(AB)");
    EXPECT_EQ(drawEscapements(4), (std::vector<int>{2700, 0, 0, 2700}));
    for (size_t i = engine.created.size() - 4; i < engine.created.size(); ++i)
        EXPECT_EQ(engine.created[i].lfOrientation, engine.created[i].lfEscapement);
}

TEST_F(VerticalTextTest, UprightCharactersStepByTheirHeightTurnedPunctuationByItsWidth)
{
    // Glyphs narrower than tall, so that every step shows which side it was taken from: at the fitted 36,
    // 杜 is 27 wide and 36 tall upright, and the turned brackets take 27 along the column. Bottom-aligned,
    // the column ends 3 above the edge only when its measured length is the length drawn.
    engine.widePercent = 75;
    rig.use(S, 32, 256, 2);
    rig.effects.Align = 3;
    rig.show(S, "杜(杜)杜");
    const Bitmap& f = rig.frame(S);
    // 36 + 27 + 36 + 27 + 36 = 162 from 256 - 3 - 162 = 91; a turned bracket's box is one row short of its step.
    EXPECT_EQ(litRuns(f, 16), (std::vector<std::pair<int, int>>{{91, 152}, {154, 215}, {217, 252}}));
    // Drawn turned, a bracket spans the column across (its cell, 36, centred); 杜 is its width, 27, centred.
    EXPECT_EQ(litBox(f, 0, 130, 32, 131).left, 0);
    EXPECT_EQ(litBox(f, 0, 130, 32, 131).right, 31);
    EXPECT_EQ(litBox(f, 0, 100, 32, 101).left, 2);
    EXPECT_EQ(litBox(f, 0, 100, 32, 101).right, 27);
}

TEST_F(VerticalTextTest, OneColumnFittingStartsAboveTheColumnWidth)
{
    struct Case {
        int chars;
        int kept;
    };
    // Column 32 wide and 256 long: sizes from 36 down; nothing fitting falls back to the column width.
    for (Case c : {Case{2, 36}, Case{20, 12}, Case{300, 32}}) {
        FakeTextEngine fake;
        RenderRig r(fake);
        r.use(S, 32, 256, 2);
        r.show(S, repeat("杜", c.chars));
        ASSERT_GT(fake.created.size(), 2u);
        EXPECT_EQ(fake.created[1].lfHeight, 36) << c.chars;
        EXPECT_EQ(fake.created.back().lfHeight, c.kept) << c.chars;
        EXPECT_EQ(fake.created.back().lfWidth, 0) << c.chars;
    }
}

TEST_F(VerticalTextTest, TwoColumnsPutLineOneOnTheRight)
{
    rig.use(S, 32, 256, 2);
    rig.effect(S).Row = 2;
    rig.show(S, "杜杜", "杜");
    const Bitmap& f = rig.frame(S);
    // c2 = 15: the columns start at 17 and 0; a character 17 wide at the fitted 17 is centred a pixel
    // to the left of each.
    EXPECT_EQ(litBox(f, 16, 0, 32, 256).left, 16);
    EXPECT_EQ(litBox(f, 0, 0, 15, 256).left, 0);
    EXPECT_TRUE(litBox(f, 15, 0, 16, 256).empty());
    EXPECT_EQ(litBox(f, 16, 0, 32, 256).bottom - litBox(f, 16, 0, 32, 256).top + 1, 2 * 17);
    EXPECT_EQ(litBox(f, 0, 0, 15, 256).bottom - litBox(f, 0, 0, 15, 256).top + 1, 17);

    rig.show(S, "杜杜", "");
    EXPECT_FALSE(litBox(rig.frame(S), 16, 0, 32, 256).empty());
    EXPECT_TRUE(litBox(rig.frame(S), 0, 0, 16, 256).empty());
}

TEST_F(VerticalTextTest, EvenSpacingAndFullCellSpaces)
{
    rig.use(S, 32, 256, 2);
    ScreenEffect& e = rig.effect(S);
    e.AutoSize = 3;
    e.SizeWidth = 16;
    e.SizeHeight = 32;
    e.Zjj = 1;
    rig.show(S, repeat("杜", 6));
    // extent 192: gap = (256 - 192) / 7 = 9; characters at 9, 50, 91 ...
    const Bitmap& f = rig.frame(S);
    for (int y : {9, 50, 91}) {
        EXPECT_NE(f.pixel(10, y), Rgb{}) << y;
        EXPECT_EQ(f.pixel(10, y - 1), Rgb{}) << y;
    }

    // A space becomes U+3000 and takes a full cell: "A B" is three cells of 32, bottom-aligned.
    e.Zjj = 0;
    rig.effects.Align = 3;
    rig.show(S, "A B");
    EXPECT_EQ(litBox(rig.frame(S)).top, 256 - 96 - 3);
    EXPECT_EQ(litBox(rig.frame(S)).bottom, 256 - 3 - 1);
}

TEST_F(VerticalTextTest, LandscapeScreensTurnTheColumnCounterClockwise)
{
    // The column of a 256 x 32 landscape screen is laid out like the 32 x 256 vertical screen's frame,
    // and the vertical screen's LED bitmap is that frame turned the same way.
    rig.use(H, 256, 32, 2);
    rig.use(S, 32, 256, 2);
    rig.effects.Align = 1;
    rig.show(H, "杜(A)");
    rig.show(S, "杜(A)");
    ASSERT_EQ(rig.frame(H).width(), 256);
    ASSERT_EQ(rig.frame(H).height(), 32);
    Bitmap turned;
    turnCounterClockwise(rig.frame(S), turned);
    EXPECT_EQ(rig.frame(H), turned);
    EXPECT_EQ(rig.ledBitmap(S), turned);
    EXPECT_EQ(rig.ledBitmap(H), rig.frame(H));
    // The column's first character sits at the landscape frame's left end.
    EXPECT_LT(litBox(rig.frame(H)).left, 8);
}

TEST_F(VerticalTextTest, ScrolledColumnWidensTheSmallScreensFrame)
{
    rig.use(X, 256, 32, 2, 1);
    ScreenEffect& e = rig.effect(X);
    e.AutoSize = 3;
    e.SizeWidth = 16;
    e.SizeHeight = 32;
    e.Effect = 1;
    rig.show(X, repeat("杜", 10)); // 320 + 3 rounds up to 328
    EXPECT_EQ(rig.frame(X).width(), 328);
    EXPECT_EQ(rig.frame(X).height(), 32);
    EXPECT_EQ(rig.ledBitmap(X), rig.frame(X));

    rig.show(X, repeat("杜", 25)); // 808 passes the dual-colour limit
    EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{kScrollTooLongText});
    EXPECT_EQ(rig.frame(X).width(), 328); // left as it was
}

TEST(SplitChars, CutsCharacters)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases{
        {"杜A", {"杜", "A"}},
        {"😀가A", {"😀", "가", "A"}},
        {"A\xE6", {"A", "\xE6"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list{"earlier"};
        EXPECT_EQ(SplitChars(c.text, list), static_cast<int>(c.pieces.size()) + 1);
        list.erase(list.begin());
        EXPECT_EQ(list, c.pieces);
    }
}

TEST(MeasureText, ModesOnTheFakeEngine)
{
    FakeTextEngine fake;
    for (int mode : {1, 2, 3})
        EXPECT_EQ(MeasureText(fake, "", "宋体", 24, 24, mode, false, false), 0) << mode;
    // Mode 1: the horizontal width at height b; other modes: upright cells b, turned letters by their
    // advance at height a, width b / 2.
    EXPECT_EQ(MeasureText(fake, "杜A", "宋体", 0, 24, 1, false, false), 24 + 12);
    EXPECT_EQ(MeasureText(fake, "杜A", "宋体", 20, 24, 2, false, false), 24 + 12);
    EXPECT_EQ(MeasureText(fake, "杜A", "宋体", 20, 24, 3, true, false), 24 + 13);
    EXPECT_EQ(fake.created.back().lfHeight, 20);
    EXPECT_EQ(fake.created.back().lfWidth, 12);
    EXPECT_EQ(fake.created.back().lfWeight, kFwBold);
}

} // namespace
