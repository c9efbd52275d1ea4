// Renders captions with the installed fonts and writes them as PNG files beside the test binary
// (render-pictures/), for a person to look at. Checks what holds whatever the glyphs look like.
#include "PngWriter.h"
#include "RenderTestSupport.h"
#include "render/TextMeasure.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path pictureFolder()
{
    fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "render-pictures";
    fs::create_directories(folder);
    return folder;
}

bool onlyTextColourOrBlack(const Bitmap& b, Rgb colour)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (Rgb p = b.pixel(x, y); p != Rgb{} && p != colour)
                return false;
    return true;
}

TEST(CaptionPictures, RealFontsOnEveryScreen)
{
    struct Case {
        const char* file;
        ScreenId screen;
        int width, height, flash, row;
        const char* font;
        int color, sizeMode;
        const char* line1;
        const char* line2;
    };
    const std::vector<Case> cases{
        {"chinese_256x32", ScreenId::Horizontal, 256, 32, 1, 1, "宋体", 1, 1, "床前明月光，疑是地上霜。", ""},
        {"ascii_256x32", ScreenId::Horizontal, 256, 32, 1, 1, "宋体", 2, 1, "Hello, Tellura 2024!", ""},
        {"mixed_512x64_hei", ScreenId::Horizontal, 512, 64, 1, 1, "黑体", 3, 1, "第3场 Act III《春》", ""},
        {"two_rows_256x64", ScreenId::Horizontal, 256, 64, 1, 2, "宋体", 3, 1, "举头望明月，低头思故乡。", "下一句 next"},
        {"width_scaled_256x32", ScreenId::Horizontal, 256, 32, 1, 1, "宋体", 1, 2, "自适应屏幕高度，宽度自动缩放", ""},
        {"vertical_text_on_256x32", ScreenId::Horizontal, 256, 32, 2, 1, "宋体", 1, 1, "（竖排）AB 杜甫—诗", ""},
        {"vertical_screen_text_32x256", ScreenId::Vertical, 32, 256, 2, 1, "宋体", 2, 1, "《静夜思》李白", ""},
        {"vertical_screen_two_columns_64x256", ScreenId::Vertical, 64, 256, 2, 2, "黑体", 3, 1, "第一列在右边", "第二列"},
        {"vertical_screen_horizontal_text_32x256", ScreenId::Vertical, 32, 256, 1, 1, "宋体", 1, 1, "横向文字 on 纵屏", ""},
    };
    const fs::path folder = pictureFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RenderRig rig(GdiText::shared());
        rig.use(c.screen, c.width, c.height, c.flash, 2);
        ScreenEffect& e = rig.effect(c.screen);
        e.Row = c.row;
        e.Font = c.font;
        e.Color = c.color;
        e.AutoSize = c.sizeMode;
        ASSERT_EQ(rig.show(c.screen, c.line1, c.line2), CaptionOutcome::HandedOver);
        const Bitmap& frame = rig.frame(c.screen);
        EXPECT_EQ(frame.width(), c.width);
        EXPECT_EQ(frame.height(), c.height);
        LitBox lit = litBox(frame);
        EXPECT_GT(lit.count, 50);
        const Rgb colour = c.color == 1 ? Rgb{255, 0, 0} : c.color == 2 ? Rgb{0, 255, 0} : Rgb{255, 255, 0};
        EXPECT_TRUE(onlyTextColourOrBlack(frame, colour));
        // Fitted lines keep clear of the edges along the reading direction. (A column is fitted by its
        // horizontal width but advances by the cell height, so it may run a little longer.)
        const bool horizontalText = c.screen == ScreenId::Vertical ? c.flash != 2 : c.flash == 1;
        if (horizontalText && c.screen == ScreenId::Vertical) {
            EXPECT_LT(lit.bottom, c.height - 1);
        } else if (horizontalText) {
            EXPECT_LT(lit.right, c.width - 1);
        }
        EXPECT_TRUE(png::write(frame, (folder / (std::string(c.file) + ".png")).string()));
        if (c.screen == ScreenId::Vertical) {
            EXPECT_TRUE(png::write(rig.ledBitmap(c.screen), (folder / (std::string(c.file) + "_led.png")).string()));
        }
    }
}

// A character the chosen face lacks comes from a fallback face, one no face has is a box of its cell;
// either way the characters after it are drawn exactly as without it.
TEST(CaptionPictures, ACharacterTheFaceLacksLeavesTheRestOfTheLineAsItIs)
{
    auto draw = [](const std::string& line) {
        RenderRig rig(GdiText::shared());
        rig.effects.Align = 1;
        rig.use(H, 256, 32);
        ScreenEffect& e = rig.effect(H);
        e.AutoSize = 3;
        e.Effect = 0;
        e.SizeWidth = 12;
        e.SizeHeight = 24;
        EXPECT_EQ(rig.show(H, line), CaptionOutcome::HandedOver) << line;
        return rig.frame(H);
    };
    const Bitmap alone = draw("我爱你");
    const LitBox aloneLit = litBox(alone);
    ASSERT_FALSE(aloneLit.empty());
    for (const char* line : {"😀我爱你", "가我爱你", "A我爱你", "\U0001FAE0我爱你"}) {
        SCOPED_TRACE(line);
        const Bitmap frame = draw(line);
        const LitBox lit = litBox(frame);
        // Left aligned, 我爱你 ends the line: its columns sit shifted by the first character's advance.
        const int shift = lit.right - aloneLit.right;
        ASSERT_GT(shift, 0);
        for (int x = aloneLit.left; x <= aloneLit.right; ++x)
            for (int y = 0; y < alone.height(); ++y)
                ASSERT_EQ(frame.pixel(x + shift, y), alone.pixel(x, y)) << "column " << x << " row " << y;
        EXPECT_FALSE(litBox(frame, 0, 0, aloneLit.left + shift).empty()) << "the first character is drawn";
    }
    // The box of a character no face has fills its cell's outline.
    const Bitmap boxed = draw("\U0001FAE0");
    const LitBox box = litBox(boxed);
    EXPECT_GT(box.right - box.left, 8);
    EXPECT_GT(box.bottom - box.top, 16);
    EXPECT_EQ(boxed.pixel(box.left, (box.top + box.bottom) / 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(boxed.pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2), Rgb{});
}

TEST(CaptionPictures, MeasureTextOnTheRealFont)
{
    GdiText& text = GdiText::shared();
    const std::string three = "杜甫诗";
    EXPECT_EQ(MeasureText(text, three, "宋体", 24, 24, 2, false, false), 3 * 24);
    EXPECT_EQ(MeasureText(text, three, "宋体", 24, 24, 3, false, false), 3 * 24);
    const std::string latin = "Tellura Stage";
    EXPECT_NE(MeasureText(text, latin, "宋体", 0, 24, 1, true, false),
              MeasureText(text, latin, "宋体", 0, 24, 1, false, false));
}

} // namespace

namespace {

TEST(CaptionPictures, VerticalColumnsFitTheSignAndCentre)
{
    // Size mode 1 with the installed faces: every upright character takes the cell of "杜", so a column
    // fitted by the characters' advances ran past the sign ("上霜" lost) or sat low when centred.
    struct Case {
        ScreenId screen;
        int width, height, rows;
    };
    const Case layouts[] = {
        {ScreenId::Horizontal, 256, 32, 1}, {ScreenId::Horizontal, 256, 64, 2},
        {ScreenId::Vertical, 32, 256, 1},   {ScreenId::Vertical, 64, 256, 2},
    };
    for (const char* font : {"宋体", "黑体"})
        for (const Case& c : layouts)
            for (bool temporary : {false, true}) {
                SCOPED_TRACE(std::string(font) + (c.screen == ScreenId::Vertical ? " vertical" : " horizontal") +
                             " screen, " + std::to_string(c.rows) + " column(s)" +
                             (temporary ? ", temporary text" : ", caption"));
                RenderRig rig(GdiText::shared());
                rig.use(c.screen, c.width, c.height, 2);
                rig.effects.Align = 2;
                ScreenEffect& e = rig.effect(c.screen);
                e.Row = c.rows;
                e.Font = font;
                e.AutoSize = 1;
                const std::string line1 = "床前明月光疑是地上霜", line2 = "举头望明月低头思故乡";
                if (temporary)
                    rig.temp(c.screen, line1, line2);
                else
                    rig.show(c.screen, line1, line2);
                const Bitmap& f = rig.frame(c.screen);
                const LitBox box = litBox(f);
                ASSERT_FALSE(box.empty());
                // The columns run along x on the landscape screens and along y on the portrait one.
                const bool alongY = c.screen == ScreenId::Vertical;
                const int length = alongY ? f.height() : f.width();
                const int before = alongY ? box.top : box.left;
                const int after = length - 1 - (alongY ? box.bottom : box.right);
                EXPECT_GE(after, 3) << "the column ends before the far edge";
                EXPECT_LE(std::abs(before - after), 4) << before << " free before, " << after << " after";
            }
}

} // namespace
