/*
 * Follows the settings from the configuration file into the windows and back. storedState supplies
 * values that can be recognised again, and each test writes them to Config.ini before the start,
 * because the program reads the file from there. Showing the main window fills the controls and
 * the working copies, and FormClose writes the file again. The last test makes that write fail and
 * checks that the old file survives.
 */
#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "cards/ui/FormParam.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The values are meant to be told apart later: screens 0 and 2 are in use but not 1, which comes
// back as the preview visibility {true, false, true}.
ConfigState storedState()
{
    ConfigState c;
    c.LightLevel = 7;
    c.screens.ScreenKind = {1, 0, 1};
    c.screens.Screen[0].ScreenStyle = 0; // single colour: red only
    c.screens.Screen[2].ScreenStyle = 1;
    // Not available on the single-colour screen set above, so the working copy has to fall back to
    // 1.
    c.effects.Screen[0].Color = 3;
    c.effects.Screen[0].Font = "黑体";
    StoredCard card{"No.1 00-1A-2B-3C-4D-5E 舞台屏 T8", {}};
    // A marker byte, found again as the first byte of the first card table of the horizontal
    // screen.
    card.record[0] = 0x07;
    c.cards[0].cards = {card};
    c.advert.oneRow = false;
    c.advert.colourIndex = 2;
    c.advert.speed = 3;
    c.advert.line1 = "欢迎光临";
    c.advert.playAfterDisconnect = false;
    c.options.playMode = 3;
    c.options.fileGap = 25;
    c.options.autoCaption = true;
    return c;
}

} // namespace

TEST(SettingsSteps, FirstShowFillsDefaultsWorkingCopiesAndControls)
{
    AppFixture app;
    const std::string ini = app.home().string() + "/Config.ini";
    ASSERT_TRUE(writeConfig(ini, storedState()));
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();

    EXPECT_EQ(m.LightLevel, 7);
    EXPECT_EQ(m.ButtonLight->text().toStdString(), "调亮(7)");
    EXPECT_EQ(w->ParamForm->Settings, m.DefaultScreenSettings);
    EXPECT_EQ(w->FontForm->Effects.Screen[0].Font, "黑体");
    EXPECT_EQ(w->FontForm->Effects.Screen[0].Color, 1) << "a single-colour screen draws red";
    EXPECT_EQ(m.DefaultEffectSettings.Screen[0].Color, 3) << "the defaults keep what was stored";
    EXPECT_EQ(w->FontForm->ColorBoxColor[0]->count(), 1);
    EXPECT_EQ(w->FontForm->ColorBoxColor[2]->count(), 3);
    EXPECT_EQ(w->TempForm->ColorBox1->count(), 1);
    // The stored colour index is 2, but the list has a single entry here, so the selection ends at
    // 0.
    EXPECT_EQ(w->TempForm->ColorBox1->currentIndex(), 0);
    ASSERT_EQ(w->ParamForm->ListBox_h()->count(), 1);
    EXPECT_EQ(w->ParamForm->ListBox_h()->item(0)->text().toStdString(), "No.1 00-1A-2B-3C-4D-5E 舞台屏 T8");
    EXPECT_EQ(w->ParamForm->Cards.table(ScreenId::Horizontal)[0][0], 0x07);
    EXPECT_TRUE(w->TempForm->RadioButtonRow1B->isChecked());
    EXPECT_EQ(w->TempForm->UpDownSpeed1->value(), 3);
    EXPECT_EQ(w->TempForm->Edit1->text().toStdString(), "欢迎光临");
    EXPECT_FALSE(w->TempForm->CheckBoxPlay->isChecked());
    EXPECT_EQ(m.ComboBoxPlayMode->currentIndex(), 3);
    EXPECT_EQ(m.UpDown1->value(), 25);
    EXPECT_TRUE(m.CheckBoxAutoCaption->isChecked());
    EXPECT_EQ(m.PreviewVisible, (std::array<bool, 3>{true, false, true}));
    EXPECT_TRUE(app.prompts.records.empty());
}

TEST(SettingsSteps, ClosingWritesWhatTheControlsHold)
{
    AppFixture app;
    const std::string ini = app.home().string() + "/Config.ini";
    ConfigState stored = storedState();
    // With style 0 the advert's colour index 2 would be reduced to 0, and the comparison of the
    // whole state at the end would fail.
    stored.screens.Screen[0].ScreenStyle = 1; // keep yellow selectable for the advert
    ASSERT_TRUE(writeConfig(ini, stored));
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();
    w->TempForm->Edit2->setText("第二行");
    m.UpDown2->setValue(40);
    m.PlaylistPath = "/shows/演出.lft";
    m.FormClose();

    // Only the three edited settings may differ, so this also catches a stored value that gets
    // lost on the way through the controls.
    ConfigState expected = stored;
    expected.advert.line2 = "第二行";
    expected.options.captionGap = 40;
    expected.options.lastPlaylist = "/shows/演出.lft";
    EXPECT_EQ(readConfig(ini), expected);
}

TEST(SettingsSteps, AnUnwritableFileIsReportedAndLeftWhole)
{
    AppFixture app;
    const std::string ini = app.home().string() + "/Config.ini";
    ASSERT_TRUE(writeConfig(ini, storedState()));
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    w->MainForm->show();
    // Differs from the stored 7, so reading 7 at the end shows that the failed save left the old
    // content.
    w->MainForm->LightLevel = 9;
    {
        filefaults::FileSizeLimit limit(16); // the save cannot be written, also as root
        w->MainForm->FormClose();
    }
    ASSERT_EQ(app.prompts.records.size(), 1u);
    EXPECT_EQ(app.prompts.records[0].title, "信息");
    EXPECT_EQ(readConfig(ini).LightLevel, 7);
}
