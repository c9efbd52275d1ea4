// Sizes that no dialog checked (Config.ini, a project file, a card's read-back) and that the cards cannot
// show whole: said once, naming the screen and the limit, and previewed as the sign gets them.

#include "app/ConfigFile.h"
#include "cards/ui/ParamAppFixture.h"
#include "link/LedThread.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QToolButton>

#include <fstream>

namespace {

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Lit pixels of the bitmap outside the first columns x rows.
int litBeyond(const Bitmap& b, int columns, int rows)
{
    int lit = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            lit += (x >= columns || y >= rows) && b.pixel(x, y) != Rgb{};
    return lit;
}

void expectCut(TMainForm& m, int columns, int rows)
{
    m.ShowCaption_h(repeat("字", 40), {});
    EXPECT_GT(litBeyond(m.FrameBitmap_h(), columns, rows), 0) << "the caption reaches past the limit";
    EXPECT_EQ(litBeyond(m.PreviewImage[0], columns, rows), 0) << "the preview shows what is sent";
    EXPECT_EQ(litBeyond(m.LedThread->LedBitmap_h(), columns, rows), 0);
    EXPECT_GT(litBeyond(m.PreviewImage[0], 0, 0), 0);
}

} // namespace

TEST(SizesBeyondCards, FromConfigIniAndAProjectFile)
{
    AppFixture app;
    ConfigState c;
    c.screens.ScreenKind = {1, 0, 0};
    c.screens.Screen[0] = {1024, 32, 1, 0, 0, 1, 0}; // "双色", "16扫 直行"
    ASSERT_TRUE(writeConfig(app.home().string() + "/Config.ini", c));
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"横屏的宽度1024超过了卡能显示的800（双色，16扫 直行），屏上只显示前800列。"});
    expectCut(m, 800, 32);

    // A project whose height the link's 8 rows per line cannot reach: the link was given "8扫 直行".
    app.prompts.records.clear();
    m.LedThread->LoadCardParams(ScreenId::Horizontal, std::nullopt, {256, 32, 1, 1, 0, 1, 0});
    const std::string path = app.home().string() + "/show.lpf";
    std::ofstream(path, std::ios::binary) << "[ScreenParam]\r\nScreenKind1=1\r\nScreenWidth1=256\r\n"
                                             "ScreenHeight1=128\r\nScreenStyle1=1\r\nScanStyle1=1\r\n"
                                             "[Content]\r\nfirst\r\n";
    ASSERT_TRUE(m.LoadLpfFile(path));
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"横屏的高度128超过了卡能显示的64（双色，8扫 直行），屏上只显示前64行。"});
    expectCut(m, 256, 64);
}

TEST_F(ParamApp, ReadBackBeyondTheCardsIsToldPreviewedCutAndKeptInTheParameterFile)
{
    cardsim::CardConfig reported = card(0x01, 0);
    reported.width = 1024;
    reported.height = 32;
    reported.scanCode = 0x10;
    reported.modeCode = 2;
    startSim({reported});
    param->CheckBox[1]->setChecked(false);
    param->CheckBox[2]->setChecked(false);
    main->ToolButton4->click();
    closeWindowWith(ScreenId::Horizontal, 1);
    closeWindowWith(ScreenId::Vertical, 0);
    closeWindowWith(ScreenId::Small, 0);
    app.prompts.records.clear();
    main->Timer_huiduTimer();
    const std::vector<std::string> told = app.prompts.messageTexts();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "横屏的宽度1024超过了卡能显示的800（双色，16扫 直行），屏上只显示前800列。");
    EXPECT_EQ(param->Settings.Screen[0].ScreenWidth, 1024);
    expectCut(*main, 800, 32);

    std::ifstream file(main->LedThread->DataDirectory() + "/cs_h.bin", std::ios::binary);
    ASSERT_TRUE(file);
    unsigned char head[2]{};
    file.read(reinterpret_cast<char*>(head), 2);
    EXPECT_EQ(head[0] | head[1] << 8, 1024 / 8) << "the file keeps what the card reported";
}
