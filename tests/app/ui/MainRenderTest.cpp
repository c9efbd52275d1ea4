/*
 * Starts the program with a chosen set of screens and checks what the main window draws into its
 * preview bitmaps. startShown builds the configuration and returns the window, or null when the
 * start fails, so each test asserts on it first. One test follows blank frames and then captions
 * into the previews; the other compares whole bitmaps to prove the order of two rows.
 */
#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "link/LedThread.h"
#include "platform/Ansi.h"
#include "render/ui/FormFont.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include <fstream>

namespace {

// The program started and shown with these screens in use.
TMainForm* startShown(AppFixture& app, std::array<uint8_t, 3> used)
{
    ConfigState c;
    c.screens.ScreenKind = used;
    AppWindows* w = app.startShown(c);
    return w ? w->MainForm.get() : nullptr;
}

} // namespace

TEST(MainRender, FirstShowHandsBlankFramesOverAndCaptionsReachThePreviews)
{
    AppFixture app;
    TMainForm* started = startShown(app, {1, 1, 0});
    ASSERT_NE(started, nullptr);
    TMainForm& m = *started;

    TLedThread& led = *m.LedThread;
    EXPECT_TRUE(led.screen(ScreenId::Horizontal).FramePending);
    EXPECT_TRUE(led.screen(ScreenId::Vertical).FramePending);
    EXPECT_FALSE(led.screen(ScreenId::Small).FramePending) << "an unused screen hands nothing over";
    EXPECT_EQ(led.LedBitmap_h().width(), 256);
    EXPECT_EQ(led.LedBitmap_s().width(), 256) << "the vertical screen's LED bitmap lies on its side";

    // Counts pixels that differ from a default Rgb; each comparison adds 0 or 1.
    auto litPixels = [](const Bitmap& b) {
        int lit = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                lit += b.pixel(x, y) != Rgb{};
        return lit;
    };
    // The zero baseline means that pixels counted later come from the captions.
    EXPECT_EQ(litPixels(m.PreviewImage[0]), 0);
    m.ShowCaption_h("欢迎光临 Tellura", {});
    m.ShowCaption_s("第一幕", {});
    EXPECT_GT(litPixels(m.PreviewImage[0]), 50);
    EXPECT_GT(litPixels(m.PreviewImage[1]), 20);
    EXPECT_FALSE(m.PreviewImages[0]->pixmap().isNull());
    m.grab().save(QString(TELLURA_SOURCE_DIR) + "/build/main-window-caption.png");
}

TEST(MainRender, TheSmallScreenShowsTheSelectedRowAboveTheRowBelowIt)
{
    AppFixture app;
    TMainForm* started = startShown(app, {1, 0, 1});
    ASSERT_NE(started, nullptr);
    TMainForm& m = *started;
    const std::string path = app.home().string() + "/show.txt";
    // Binary mode keeps the line ends as written, and the temporary stream closes with the
    // statement, so the file is complete before the click below.
    std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\nthree\r\n";
    app.prompts.fileAnswers.push_back(path);
    m.CButtonAddClick();
    ASSERT_EQ(m.ListView1->topLevelItemCount(), 3);
    m.Windows->FontForm->Effects.Screen[2].Row = 2; // two rows: the next caption is drawn too

    m.ListView1->setCurrentItem(m.ListView1->topLevelItem(1));
    // A copy, since later captions redraw PreviewImage[2].
    const Bitmap selected = m.PreviewImage[2];
    m.ShowCaption_x("two", "three");
    EXPECT_TRUE(m.PreviewImage[2] == selected) << "the row, then the row below it";
    // The first pair swaps the rows, while the other two keep "two" on top and change or empty the
    // row below.
    for (const auto& [current, next] : {std::pair{"three", "two"}, std::pair{"two", "one"}, std::pair{"two", ""}}) {
        m.ShowCaption_x(current, next);
        EXPECT_FALSE(m.PreviewImage[2] == selected) << current << " / " << next << ": the drawing tells them apart";
    }
}
