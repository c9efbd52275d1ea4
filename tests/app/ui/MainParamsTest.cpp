// The screen-parameter command with its access prompt, the apply, the read-back and the card commands
// of the main window.

#include "cards/ui/ParamAppFixture.h"

#include "captions/CaptionFiles.h"
#include "captions/CaptionTestFiles.h"
#include "offline/ui/FormJindu.h"
#include "platform/Ansi.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Joins the entries in list order, so one comparison checks their number, order and wording
// together.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// Each row stores both codes, scripts one answer to the password prompt and clicks the button. The
// settings dialog never waits for a user: modalScript runs in its place, records what a user of
// that level would see, and its return value 0 counts as cancel, so no row applies parameters.
TEST_F(ParamApp, AccessPromptDecidesTheLevel)
{
    struct Row {
        const char* name;
        const char* full;
        const char* restricted;
        // nullopt is a cancelled prompt and "" a confirmed empty one. They are separate rows
        // because both must end silently, while a wrong code brings a message.
        std::optional<std::string> answer;
        bool shown, loadButtons;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"full code", "520", "123", "520", true, true, {}},
        {"restricted code", "520", "123", "123", true, false, {}},
        {"both codes equal: full wins", "777", "777", "777", true, true, {}},
        {"blank before the code", "520", "123", " 520", false, false, {"密码错误！"}},
        {"blank after the code", "520", "123", "123 ", false, false, {"密码错误！"}},
        {"empty answer", "520", "123", "", false, false, {}},
        {"cancelled", "520", "123", std::nullopt, false, false, {}},
        {"letter case ignored", "Ab1", "123", "aB1", true, true, {}},
        {"another code", "520", "123", "999", false, false, {"密码错误！"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both codes are written again for each row, since the rows use different pairs and the
        // file outlives a row. When the pair is equal, as in 777 and 777, the answer must give the
        // full level.
        ASSERT_TRUE(AccessCodes::setCode(main->accessCodesPath(), ParamAccess::Full, row.full, kMinAccessIterations));
        ASSERT_TRUE(AccessCodes::setCode(main->accessCodesPath(), ParamAccess::Restricted, row.restricted, kMinAccessIterations));
        // The record list must be empty here, because the checks below take records[0] as this
        // row's password prompt.
        app.prompts.records.clear();
        app.prompts.inputAnswers = {row.answer};
        int shown = 0;
        bool loadVisible = false, listsEnabled = false;
        uint8_t openWhileShown = 0;
        app.prompts.modalScript = [&](QDialog&) {
            ++shown;
            // The flag is sampled while the dialog is up. After the click returns it is 0 again,
            // so checking it only there would not show that it was ever set.
            openWhileShown = main->SettingsDialogOpen;
            // isHidden() tells whether the button itself was hidden. isVisible() would also be
            // false just because the dialog around it is not on the screen, as is the case in this
            // script.
            loadVisible = !param->Button_jz[0]->isHidden() && !param->Button_tuoj[2]->isHidden();
            listsEnabled = param->ComboBoxScan[1]->isEnabled() && param->ComboBoxData[2]->isEnabled();
            return 0; // "取消"
        };
        main->ButtonParam->click();

        // An assertion that stops the test, because records[0] may not be read from an empty list.
        ASSERT_FALSE(app.prompts.records.empty());
        EXPECT_EQ(app.prompts.records[0].kind, "input");
        EXPECT_EQ(app.prompts.records[0].title, "密码");
        EXPECT_EQ(app.prompts.records[0].text, "请输入密码：");
        EXPECT_TRUE(app.prompts.records[0].masked);
        EXPECT_EQ(shown, row.shown ? 1 : 0);
        EXPECT_EQ(app.prompts.messageTexts(), row.messages);
        // The prompt is recorded first and the message after it, so back() is the message box.
        if (!row.messages.empty()) {
            EXPECT_EQ(app.prompts.records.back().title, "信息");
        }
        // In rows without a dialog the script never ran and the sampled values are only their
        // initial ones, so they are left unchecked.
        if (row.shown) {
            EXPECT_EQ(openWhileShown, 1);
            EXPECT_EQ(loadVisible, row.loadButtons);
            EXPECT_EQ(listsEnabled, row.loadButtons);
        }
        // Holds for refused rows too: a wrong or cancelled code may not leave the flag set.
        EXPECT_EQ(main->SettingsDialogOpen, 0);
    }
}

TEST_F(ParamApp, DefaultCodesAreCreatedAndKeptOnlyAsHashes)
{
    const std::string path = main->accessCodesPath();
    // Without the file the command has to create it with the default codes before it can check the
    // answer 520.
    std::filesystem::remove(path);
    app.prompts.inputAnswers = {std::string("520")};
    int shown = 0;
    // The comma expression counts the call and then returns 0, the cancel result.
    app.prompts.modalScript = [&](QDialog&) { return ++shown, 0; };
    main->MenuScreenParam->trigger();
    EXPECT_EQ(shown, 1);
    const std::string stored = readBytes(path);
    EXPECT_NE(stored.find("FullHash="), std::string::npos);
    EXPECT_NE(stored.find("RestrictedSalt="), std::string::npos);
    // The equals sign belongs to the search: the digits 520 alone could turn up by chance inside a
    // hash or salt, whereas "=520" would be a value starting with the plain code.
    EXPECT_EQ(stored.find("=520"), std::string::npos);
    EXPECT_EQ(stored.find("=123"), std::string::npos);
    // Loads the file afresh, which shows that the restricted default was written too, though only
    // the full code was typed.
    EXPECT_EQ(AccessCodes::load(path).check(kDefaultRestrictedCode), ParamAccess::Restricted);
    // The offline advert takes the restricted level's code only.
    EXPECT_TRUE(main->checkRestrictedAccess(kDefaultRestrictedCode));
    EXPECT_FALSE(main->checkRestrictedAccess(kDefaultFullCode));
}

TEST_F(ParamApp, ADamagedCodesFileOpensNothingAndSaysSoOnce)
{
    const std::string path = main->accessCodesPath();
    ASSERT_TRUE(AccessCodes::setCode(path, ParamAccess::Full, "520", kMinAccessIterations));
    std::string text = readBytes(path);
    const size_t at = text.find("FullIterations=");
    // The replaced length runs from the key to the carriage return, so only this value changes and
    // the line ending stays. The hash and salt are untouched, which makes the iteration count the
    // sole reason for the file to be refused.
    text.replace(at, text.find('\r', at) - at, "FullIterations=10000000");
    writeBytes(path, text);

    int shown = 0;
    app.prompts.modalScript = [&](QDialog&) { return ++shown, 0; };
    // The right full code and the default restricted code are both tried. One bad value closes
    // both levels, and every attempt gives exactly one message, the one about the damaged file
    // instead of the one about a wrong password.
    for (const std::string& code : {std::string("520"), std::string(kDefaultRestrictedCode)}) {
        app.prompts.records.clear();
        app.prompts.inputAnswers = {code};
        main->MenuScreenParamClick();
        EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{AccessCodes::damagedText(path)});
    }
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(main->checkRestrictedAccess(kDefaultRestrictedCode));
    EXPECT_EQ(main->wrongCodeText(), AccessCodes::damagedText(path));
}

// Follows the accepted path: the script edits the controls and returns 1, after which the values
// must be in param->Settings, in the defaults and in the preview.
TEST_F(ParamApp, ConfirmedDialogTakesTheControlsWithTextDirectionsAndApplies)
{
    ASSERT_TRUE(AccessCodes::setCode(main->accessCodesPath(), ParamAccess::Full, "520", kMinAccessIterations));
    app.prompts.inputAnswers = {std::string("520")};
    app.prompts.modalScript = [&](QDialog& dialog) {
        // The edits have to follow show(). Made earlier, they would be overwritten when activation
        // fills the controls from the working copy.
        dialog.show(); // activation shows the working copy on page "常规"
        EXPECT_EQ(param->PageControl1->currentIndex(), 0);
        param->RadioButtonFlash[0][1]->setChecked(true);
        param->widthSpin(ScreenId::Small)->setValue(320);
        param->CheckBox[2]->setChecked(false);
        dialog.hide();
        return 1;
    };
    main->MenuScreenParamClick();
    // The second button of the pair, index 1, is stored as 2: the stored direction counts from
    // one.
    EXPECT_EQ(param->Settings.Flash[0], 2);
    EXPECT_EQ(param->Settings.Screen[2].ScreenWidth, 320);
    EXPECT_EQ(main->DefaultScreenSettings, param->Settings);
    EXPECT_FALSE(main->PreviewVisible[2]) << "a screen switched off gets no frame";
    EXPECT_EQ(main->statusText(2), "未连接屏幕，请先点连接按钮。");
    EXPECT_EQ(main->SettingsDialogOpen, 0);

    // The read-back's apply keeps the text directions as they are.
    param->RadioButtonFlash[0][0]->setChecked(true);
    // The first direction button is now checked, yet Flash[0] stays 2. Only a confirmed dialog
    // takes the directions from the controls; a direct call of ApplyScreenParams leaves them out.
    main->ApplyScreenParams();
    EXPECT_EQ(param->Settings.Flash[0], 2);
}

// Applied settings have one of two destinations. An open project file that exists on disk is
// rewritten and the defaults stay; in the other rows the defaults take the settings and no file is
// touched.
TEST_F(ParamApp, ApplyChoosesWhereTheSettingsGo)
{
    struct Row {
        const char* name;
        std::string file; // caption file; "" none
        // Tells whether the file is on disk, apart from the path the document holds. In the last
        // row the document names gone.lpf but there is no such file, and the result must equal
        // that of having no file.
        bool exists;
        bool defaultsUpdated, saved;
        // Serves twice: it picks the caption lines to load, one title or the two lyric lines, and
        // it is the row count expected in the list afterwards.
        int rows;
    };
    const std::vector<std::string> lrc{"[00:01.00]第一句", "[00:02.00]第二句"};
    const Row rows[] = {
        {"open project file", "show.LPF", true, false, true, 1},
        {"open lyric file", "song.lrc", true, true, false, 2},
        {"open text file", "notes.Txt", true, true, false, 2},
        {"no caption file", "", false, true, false, 0},
        {"caption file gone from disk", "gone.lpf", false, true, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = row.file.empty() ? std::string() : home() + row.file;
        CaptionLines lines;
        if (row.rows == 1) {
            lines = {"第一幕"};
        } else if (row.rows == 2) {
            for (const std::string& l : lrc)
                lines.push_back(l);
        }
        main->Caption = CaptionDocument(path, lines);
        // The project row needs a real project file, since it is parsed again below. For the other
        // kinds a single byte will do, because they are only compared for being unchanged.
        if (row.exists) {
            if (row.saved)
                ASSERT_TRUE(main->SaveLpfFile(path));
            else
                writeBytes(path, "x");
        }
        const std::string before = row.exists ? readBytes(path) : std::string();
        // Width 64 is put back for each row and differs from the 400 typed into the control.
        // Without that, the 400 left by an earlier row would pass for an update made by this one.
        ScreenSettings marker = main->DefaultScreenSettings;
        marker.Screen[0].ScreenWidth = 64;
        main->DefaultScreenSettings = marker;
        param->widthSpin(ScreenId::Horizontal)->setValue(400);

        main->ApplyScreenParams();
        EXPECT_EQ(main->DefaultScreenSettings.Screen[0].ScreenWidth, row.defaultsUpdated ? 400 : 64);
        // The test never fills the list itself after replacing the document, so the count also
        // shows that the list matches the new captions.
        EXPECT_EQ(main->ListView1->topLevelItemCount(), row.rows);
        if (row.saved) {
            Result<ProjectFile> reread = readLpfFile(path);
            ASSERT_TRUE(reread);
            EXPECT_EQ(reread->screen.Screen[0].ScreenWidth, 400);
        } else if (row.exists) {
            EXPECT_EQ(readBytes(path), before);
        } else if (!path.empty()) {
            // Applying must not bring a vanished project file back.
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

// Index 0 of ComboBoxScreen gives a screen with red only, indexes 1 and 2 give three colours.
// Screen 0 starts on a colour it is about to lose, and screen 1 keeps its own as a control.
TEST_F(ParamApp, SingleColourScreenLeavesOnlyRed)
{
    TFontForm& font = *windows->FontForm;
    TTempForm& advert = *windows->TempForm;
    font.Effects.Screen[0].Color = 2;
    font.Effects.Screen[1].Color = 3;
    advert.ColorBox1->setCurrentIndex(2);
    param->ComboBoxScreen[0]->setCurrentIndex(0);
    param->ComboBoxScreen[1]->setCurrentIndex(2);
    main->ApplyScreenParams();
    EXPECT_EQ(items(font.ColorBoxColor[0]), QStringList{"红色"});
    // The advert list goes by screen 0: it shrinks to red although screen 1 still has three
    // colours.
    EXPECT_EQ(items(advert.ColorBox1), QStringList{"红色"});
    EXPECT_EQ(advert.ColorBox1->currentIndex(), 0);
    // Color counts from one, so 2 was the second entry, green. With one entry left it has to fall
    // back to 1.
    EXPECT_EQ(font.Effects.Screen[0].Color, 1);
    EXPECT_EQ(main->captionTextColour(), QColor(255, 0, 0));
    EXPECT_EQ(items(font.ColorBoxColor[1]), (QStringList{"红色", "绿色", "黄色"}));
    EXPECT_EQ(font.Effects.Screen[1].Color, 3);

    // Back to two colours: three entries again, the advert list on its first, the list's colour by Color1.
    param->ComboBoxScreen[0]->setCurrentIndex(1);
    // The first apply reduced the value to 1, so green is chosen again to show that it now
    // survives and colours the caption list.
    font.Effects.Screen[0].Color = 2;
    main->ApplyScreenParams();
    EXPECT_EQ(items(advert.ColorBox1), (QStringList{"红色", "绿色", "黄色"}));
    EXPECT_EQ(advert.ColorBox1->currentIndex(), 0);
    EXPECT_EQ(main->captionTextColour(), QColor(0, 128, 0));
}

TEST_F(ParamApp, BrightnessStepsAndWraps)
{
    // Levels run from 0 to 16. From 15 a click gives 16, from 16 it wraps to 0, and values outside
    // the range, such as 40 or -3, also go to 0 instead of being stepped.
    const std::pair<int, int> steps[] = {{0, 1}, {15, 16}, {16, 0}, {40, 0}, {-3, 0}};
    // Set by hand without opening a link: the command only has to believe that it is connected. It
    // is put back at the end.
    main->Connected = 1;
    for (auto [from, to] : steps) {
        SCOPED_TRACE(from);
        main->LightLevel = from;
        // Cleared before each click, or the mark left by the previous step would satisfy the check
        // below.
        main->LedThread->BrightnessPending = false;
        main->ButtonLight->click();
        EXPECT_EQ(main->LightLevel, to);
        EXPECT_EQ(main->ButtonLight->text(), QString("调亮(%1)").arg(to));
        EXPECT_EQ(main->statusText(2), "发送亮度命令完毕");
        EXPECT_TRUE(main->LedThread->BrightnessPending);
        EXPECT_EQ(main->LedThread->linkSettings().lightLevel, to) << "the worker sends the new level";
    }
    main->Connected = 0;
}

TEST_F(ParamApp, CommandsRefusedByTheStateOfTheLink)
{
    struct Row {
        const char* name;
        uint8_t connected;
        std::function<void()> command;
        std::vector<std::string> messages;
        QString status;
    };
    // A refusal takes one of two forms, a message box with the status line untouched or, for
    // reset, only a status text. The last two rows are accepted commands, which report in the
    // status line.
    const Row rows[] = {
        {"parameters while connected", 1, [&] { main->MenuScreenParam->trigger(); }, {"请先断开与字幕机的连接。"}, "-"},
        {"read-back while connected", 1, [&] { main->ToolButton4->click(); }, {"请先断开与字幕机的连接。"}, "-"},
        {"offline switch while connected", 1, [&] { main->ButtonSyn->click(); }, {"请先断开与字幕机的连接。"}, "-"},
        {"brightness while closed", 0, [&] { main->MenuLight->trigger(); }, {"请先连接字幕机再发送亮度命令。"}, "-"},
        {"clearing while closed", 0, [&] { main->MenuClearScreen->trigger(); }, {"请先连接字幕机再发送清屏命令。"}, "-"},
        {"global F4 while closed", 0, [&] { main->WMHotKey(); }, {"请先连接字幕机再发送清屏命令。"}, "-"},
        {"reset while closed", 0, [&] { main->MenuReset->trigger(); }, {}, "未连接屏幕，请先点连接按钮。"},
        {"reset while connected", 1, [&] { main->MenuReset->trigger(); }, {}, "发送复位命令完毕"},
        {"clearing while connected", 1, [&] { main->MenuClearScreen->trigger(); }, {}, "发送清除屏幕命令完毕"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.prompts.records.clear();
        // The dash is a marker. Rows that expect it again prove that the command wrote nothing to
        // the status line.
        main->setStatusText(2, "-");
        main->Connected = row.connected;
        main->SettingsDialogOpen = 0;
        // Level 5 must survive every row. A refused brightness command that had stepped the level
        // first would leave 6.
        main->LightLevel = 5;
        row.command();
        EXPECT_EQ(app.prompts.messageTexts(), row.messages);
        for (const auto& r : app.prompts.records)
            EXPECT_EQ(r.title, "信息");
        EXPECT_EQ(main->statusText(2), row.status);
        EXPECT_EQ(main->LightLevel, 5);
        EXPECT_EQ(main->SettingsDialogOpen, 0);
        // Being refused also means that nothing was started: no running timer and no offline
        // window.
        EXPECT_FALSE(main->Timer_h().isActive());
        EXPECT_FALSE(windows->tuojiForm->isVisible());
    }
    // The counter-check to the refused offline switch: with the link closed the command does open
    // its window.
    main->Connected = 0;
    main->MenuSynSwitch->trigger();
    EXPECT_TRUE(windows->tuojiForm->isVisible());
    windows->tuojiForm->hide();
}

// One card answers for the horizontal screen, none for the vertical and two for the small one. The
// same counts 1, 0 and 2 must come back in the report.
TEST_F(ParamApp, ReadBackSearchesAllScreensAppliesAndReports)
{
    startSim({card(0x01, 0), card(0x02, 2), card(0x03, 2)});
    // The small screen is switched off first, so that finding it in use at the end can only be the
    // work of the read-back.
    param->CheckBox[2]->setChecked(false);
    main->ToolButton4->click();
    EXPECT_TRUE(main->Timer_huidu.isActive());
    closeWindowWith(ScreenId::Horizontal, 1);
    closeWindowWith(ScreenId::Vertical, 0);
    closeWindowWith(ScreenId::Small, 2);
    // Drops what the three searches recorded, leaving only the final report to compare.
    app.prompts.records.clear();
    // The handler is called directly instead of waiting for the timer. The searches have to be
    // closed by then, because it sums up their results.
    main->Timer_huiduTimer();
    EXPECT_FALSE(main->Timer_huidu.isActive());
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"发现1个横屏\n\u3000\u30000个纵屏\n\u3000\u30002个小屏\n并回读屏幕参数"});
    EXPECT_EQ(param->Settings.ScreenKind[2], 1) << "a screen on which a card answered becomes used";
    EXPECT_TRUE(main->PreviewVisible[2]);
}
