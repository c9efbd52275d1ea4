// Temporary texts and adverts with the installed fonts, written as PNG files beside the test binary
// (render-pictures/) for a person to look at. Checks what holds whatever the glyphs look like.
#include "PngWriter.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Draws each case in a rig of its own, checks the frame's colour and coverage, then saves it. A
// failed ASSERT ends the test, so neither that picture nor the later ones are written.
TEST(AdvertPictures, RealFontsOnEveryScreen)
{
    struct Case {
        const char* file;
        bool advert;
        ScreenId screen;
        int width, height, flash;
        bool oneRow;
        const char* line1;
        const char* line2;
    };
    const std::vector<Case> cases{
        {"advert_256x32", true, H, 256, 32, 1, true, "欢迎光临 Tellura!", ""},
        {"advert_two_rows_256x64", true, X, 256, 64, 1, false, "今晚演出", "Act II 第二幕"},
        {"advert_vertical_text_256x32", true, H, 256, 32, 2, true, "AB中文（广告）", ""},
        {"advert_vertical_screen_64x256", true, S, 64, 256, 2, false, "右列ABC", "左列"},
        {"advert_vertical_screen_horizontal_32x256", true, S, 32, 256, 1, true, "横排 text", ""},
        {"temp_vertical_text_256x32", false, H, 256, 32, 2, true, "AB中文（临时）", ""},
        {"temp_two_rows_256x64", false, H, 256, 64, 1, false, "临时通知", "second line"},
    };
    // Found through the running binary, so the folder doesn't depend on the working directory.
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "render-pictures";
    fs::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RenderRig rig(GdiText::shared());
        rig.use(c.screen, c.width, c.height, c.flash, 1); // dual colour: the sign can show the dialog's colour
        ScreenEffect& e = rig.effect(c.screen);
        e.Row = c.oneRow ? 1 : 2;
        rig.advert.face = "宋体";
        // Frames 256x64 get 16 points and 256x32 get 12. At 12 points the em is 16 pixels, which
        // fits a 32-pixel sign.
        rig.advert.sizeText = c.height >= 64 || c.screen == S ? "16" : "12";
        rig.advert.effect = 0;
        rig.advert.oneRow = c.oneRow;
        rig.advert.colourIndex = 2;
        const CaptionOutcome outcome = c.advert ? rig.ad(c.screen, c.line1, c.line2) : rig.temp(c.screen, c.line1, c.line2, 1);
        // An advert leaves its frame without handing it over; a temporary text hands it over.
        EXPECT_EQ(outcome, c.advert ? CaptionOutcome::NotHandedOver : CaptionOutcome::HandedOver);
        const Bitmap& f = rig.frame(c.screen);
        const Rgb colour = c.advert ? Rgb{255, 255, 0} : Rgb{0, 255, 0};
        long lit = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (Rgb p = f.pixel(x, y); p != Rgb{}) {
                    ++lit;
                    // Exact equality also rules out smoothed glyph edges, whose blended pixels
                    // would have other colours.
                    ASSERT_EQ(p, colour);
                }
        // The colour check passes on an all-black frame, so this one catches text that was not
        // drawn.
        EXPECT_GT(lit, 40);
        EXPECT_TRUE(png::write(f, (folder / (std::string(c.file) + ".png")).string()));
    }
}

} // namespace
