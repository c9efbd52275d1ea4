// The temporary-text command, the clear hot key, the offline-advert command and the advert dialog, on
// the started program.
#include "render/RenderTestSupport.h"
#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "link/LedThread.h"
#include "cards/ui/FormParam.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

long litPixels(const Bitmap& b) { return litBox(b).count; }

// The program started with the given screens in use, first shown, with no frame pending.
class AdvertCommands : public ::testing::Test {
protected:
    // Config.ini has to be written before the start, which reads the screens in use from it. The
    // array follows the screen order horizontal, vertical, small, so {1, 0, 1} leaves out the
    // vertical screen.
    void start(std::array<uint8_t, 3> used)
    {
        ConfigState c;
        c.screens.ScreenKind = used;
        ASSERT_TRUE(writeConfig(app.home().string() + "/Config.ini", c));
        w = app.start();
        ASSERT_NE(w, nullptr);
        m = w->MainForm.get();
        m->show();
        // Frames and prompts left over from starting up are dropped, so that a test sees only what
        // its own commands caused.
        for (ScreenId id : kAllScreens)
            m->LedThread->screen(id).FramePending = false;
        app.prompts.records.clear();
    }
    // True once a frame has been handed over for the link. Tests reset the flag by hand to detect
    // the next hand-over.
    bool pending(ScreenId id) { return m->LedThread->screen(id).FramePending; }
    // Types the lines and closes the dialog with the given result.
    void answerDialog(const QString& line1, const QString& line2, int result)
    {
        // The script runs later, inside the command, so it keeps its own copies of the lines and
        // the result. The title and SettingsDialogOpen are noted here because the flag is back at
        // 0 once the command returns.
        app.prompts.modalScript = [=, this](QDialog& d) {
            titles.push_back(d.windowTitle().toStdString());
            dialogOpenFlag.push_back(m->SettingsDialogOpen);
            // Both the temporary-text and the advert command use this one form; only the window
            // title tells them apart.
            w->TempForm->Edit1->setText(line1);
            w->TempForm->Edit2->setText(line2);
            return result;
        };
    }

    AppFixture app;
    AppWindows* w = nullptr;
    TMainForm* m = nullptr;
    // Gets one entry for each dialog answered through answerDialog, so an empty list means that
    // none opened.
    std::vector<std::string> titles;
    std::vector<int> dialogOpenFlag;
};

TEST_F(AdvertCommands, TemporaryTextAndClearNeedTheLink)
{
    start({1, 1, 0});
    m->MenuSendTempTextClick();
    m->WMHotKey();
    EXPECT_EQ(app.prompts.messageTexts(),
              (std::vector<std::string>{"请先连接字幕机再发送临时信息。", "请先连接字幕机再发送清屏命令。"}));
    EXPECT_EQ(app.prompts.records[0].title, "信息");
    // Modal runs are recorded too, so two records for two commands leave no room for a dialog.
    EXPECT_EQ(app.prompts.records.size(), 2u) << "no dialog";
    EXPECT_FALSE(pending(ScreenId::Horizontal));
}

TEST_F(AdvertCommands, TemporaryTextReachesStaticScreensAndTheStatusBar)
{
    start({1, 1, 0});
    w->FontForm->Effects.Screen[1].Effect = 1; // the vertical screen only animates its preview
    m->Connected = 1;
    answerDialog("临时通知", "请注意", QDialog::Accepted);
    m->MenuSendTempTextClick();
    EXPECT_EQ(titles, (std::vector<std::string>{"发送临时信息"}));
    EXPECT_TRUE(pending(ScreenId::Horizontal));
    // More than 20 lit pixels means that text was drawn, without tying the test to the glyph
    // shapes of one font.
    EXPECT_GT(litPixels(m->LedThread->LedBitmap_h()), 20);
    EXPECT_FALSE(pending(ScreenId::Vertical));
    // The vertical text is drawn into its preview frame even though no frame is handed over for
    // that screen.
    EXPECT_GT(litPixels(m->FrameBitmap_s()), 20);
    EXPECT_EQ(m->statusText(2).toStdString(), "【字幕】 临时通知   请注意");

    // Cancelled: nothing changes, not even the status bar.
    m->LedThread->screen(ScreenId::Horizontal).FramePending = false;
    answerDialog("别的", "", QDialog::Rejected);
    m->MenuSendTempTextClick();
    EXPECT_FALSE(pending(ScreenId::Horizontal));
    EXPECT_EQ(m->statusText(2).toStdString(), "【字幕】 临时通知   请注意");

    // The link closed while the dialog was open: still drawn and handed over.
    app.prompts.modalScript = [this](QDialog&) {
        // Connected drops after the command has passed its link check but before it draws. The
        // frame must still be handed over, while the status bar reports the missing link in place
        // of the caption.
        m->Connected = 0;
        return QDialog::Accepted;
    };
    m->MenuSendTempTextClick();
    EXPECT_TRUE(pending(ScreenId::Horizontal));
    EXPECT_EQ(m->statusText(2).toStdString(), "未连接屏幕，请先点连接按钮。");
}

TEST_F(AdvertCommands, AdvertDialogOpensCentredOnTheMainWindow)
{
    start({1, 0, 0});
    // The test supplies its own check, so the answer given to the prompt alone decides about
    // access.
    m->RestrictedAccessCheck = [](const std::string& a) { return a == "246"; };
    m->move(300, 200); // the operator has moved the main window away from the desktop's centre
    std::vector<QPoint> offsets;
    app.prompts.modalScript = [&](QDialog& d) {
        // Measured inside the script, while the dialog is placed on the screen; rejecting it then
        // ends the command without drawing.
        offsets.push_back(d.geometry().center() - m->geometry().center());
        return QDialog::Rejected;
    };
    // The temporary text needs the link open and the advert needs it closed, so the flag is
    // switched between the two commands.
    m->Connected = 1;
    m->MenuSendTempTextClick();
    m->Connected = 0;
    app.prompts.inputAnswers = {std::string("246")};
    m->MenuBackTextClick();
    ASSERT_EQ(offsets.size(), 2u);
    // Centres are whole pixels, so odd and even sizes can differ by one on each axis: an offset of
    // (1, 1) has length 2 and passes.
    for (const QPoint& off : offsets)
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
}

TEST_F(AdvertCommands, ClearKeyHandsBlackFramesToUsedScreens)
{
    start({1, 0, 1});
    m->Connected = 1;
    // A caption is drawn first so that a black bitmap proves the clearing, and its pending flag is
    // reset so that a later hand-over can only come from the hot key.
    m->ShowCaption_h("字幕", {});
    m->LedThread->screen(ScreenId::Horizontal).FramePending = false;
    m->WMHotKey();
    EXPECT_TRUE(pending(ScreenId::Horizontal));
    EXPECT_TRUE(pending(ScreenId::Small));
    EXPECT_FALSE(pending(ScreenId::Vertical));
    EXPECT_EQ(litPixels(m->LedThread->LedBitmap_h()), 0);
    EXPECT_EQ(m->statusText(2).toStdString(), "发送清除屏幕命令完毕");
}

TEST_F(AdvertCommands, OfflineAdvertAccessPaths)
{
    struct Case {
        const char* name;
        // No value stands for a cancelled prompt, an empty string for one confirmed without
        // typing. Both end the command without a message.
        std::optional<std::string> answer;
        std::vector<std::string> messages;
        bool dialog;
    };
    const std::vector<Case> cases{
        {"cancelled prompt", std::nullopt, {}, false},
        {"empty answer", std::string(), {}, false},
        {"leading blank", std::string(" 246"), {"密码错误！"}, false},
        {"right code", std::string("246"), {}, true},
    };
    start({1, 0, 1});
    std::vector<std::string> checked;
    // Keeps each answer as it reaches the check. The row with the leading blank is refused because
    // the answer is not trimmed.
    m->RestrictedAccessCheck = [&](const std::string& a) {
        checked.push_back(a);
        return a == "246";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompts.records.clear();
        // Titles start afresh for each case, but dialogOpenFlag does not: its single entry after
        // the loop shows that one dialog opened in all four cases together.
        titles.clear();
        app.prompts.inputAnswers = {c.answer};
        answerDialog("广告", "", QDialog::Rejected);
        m->MenuBackTextClick();
        ASSERT_FALSE(app.prompts.records.empty());
        EXPECT_EQ(app.prompts.records[0].kind, "input");
        EXPECT_EQ(app.prompts.records[0].title, "密码");
        EXPECT_EQ(app.prompts.records[0].text, "请输入密码：");
        EXPECT_EQ(app.prompts.messageTexts(), c.messages);
        EXPECT_EQ(titles.size(), c.dialog ? 1u : 0u);
        // The flag must be released on each path, also when the prompt was cancelled or the answer
        // refused.
        EXPECT_EQ(m->SettingsDialogOpen, 0);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"设置脱机文字"}));
    EXPECT_EQ(dialogOpenFlag, (std::vector<int>{1}));
    EXPECT_EQ(checked.back(), "246");
    // The frame bitmap may not have been made yet, so an empty one counts as undrawn just like a
    // black one.
    EXPECT_TRUE(m->FrameBitmap_h().empty() || litPixels(m->FrameBitmap_h()) == 0) << "cancelled: nothing drawn";

    // Refused while the link is open, before any prompt.
    m->Connected = 1;
    app.prompts.records.clear();
    m->MenuBackTextClick();
    EXPECT_EQ(app.prompts.messageTexts(), (std::vector<std::string>{"请先断开与字幕机的连接。"}));
    // The message is the only record, so no password was asked for.
    EXPECT_EQ(app.prompts.records.size(), 1u);
}

TEST_F(AdvertCommands, OfflineAdvertDrawsThenSendsUsedScreensInOrder)
{
    start({1, 0, 1});
    m->RestrictedAccessCheck = [](const std::string& a) { return a == "246"; };
    std::vector<ScreenId> sent;
    std::vector<long> litWhenSent;
    // Takes the place of the real sender. The pixels are counted at the moment of the call,
    // because looking afterwards could not tell drawing before sending from drawing after it.
    m->SendOfflineAdvert = [&](ScreenId id) {
        sent.push_back(id);
        litWhenSent.push_back(litPixels(m->LedThread->screen(id).LedBitmap));
    };
    w->TempForm->ComboBoxEffect1->setCurrentIndex(0);
    app.prompts.inputAnswers = {std::string("246")};
    answerDialog("脱机广告", "", QDialog::Accepted);
    m->MenuBackTextClick();
    EXPECT_EQ(sent, (std::vector<ScreenId>{ScreenId::Horizontal, ScreenId::Small}));
    EXPECT_GT(litWhenSent[0], 20) << "the sender packs the advert just drawn";
    EXPECT_GT(litWhenSent[1], 20);
    for (ScreenId id : kAllScreens)
        EXPECT_FALSE(pending(id)) << "an advert is never handed to the link";
    EXPECT_EQ(m->statusText(2).toStdString(), "发送脱机文字命令完毕");
    EXPECT_EQ(m->SettingsDialogOpen, 0);
}

TEST_F(AdvertCommands, DialogButtonsColoursAndFaces)
{
    start({1, 1, 0});
    TTempForm& form = *w->TempForm;
    // OK needs a non-blank character in at least one line: three spaces do not count, while "x" in
    // the second line or "  y" in the first does.
    form.Edit1->setText("   ");
    form.Edit2->clear();
    EXPECT_FALSE(form.Button1->isEnabled());
    form.Edit2->setText("x");
    EXPECT_TRUE(form.Button1->isEnabled());
    form.Edit2->clear();
    form.Edit1->setText("  y");
    EXPECT_TRUE(form.Button1->isEnabled());

    // A single-colour horizontal screen offers red alone, whatever was chosen.
    form.ColorBox1->setCurrentIndex(2);
    w->ParamForm->Settings.Screen[0].ScreenStyle = 0;
    form.FormShow();
    EXPECT_EQ(form.ColorBox1->count(), 1);
    EXPECT_EQ(form.ColorBox1->currentIndex(), 0);
    w->ParamForm->Settings.Screen[0].ScreenStyle = 1;
    form.FormShow();
    EXPECT_EQ(form.ColorBox1->count(), 3);
    // The earlier choice is not restored when three colours are offered again.
    EXPECT_EQ(form.ColorBox1->currentIndex(), 0);

    // Of the three faces two are offered: names starting with "@" are the variants for vertical
    // writing and are left out. The plain 宋体 is then missing, and no other face is chosen in its
    // place.
    form.FormCreate({"Noto Sans", "@宋体", "黑体"});
    EXPECT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1) << "no 宋体 offered";
    // 宋体 stands second here, so it must be found by name and not by position.
    form.FormCreate({"黑体", "宋体"});
    EXPECT_EQ(form.ComboBox1->currentText().toStdString(), "宋体");
    EXPECT_FALSE(form.Button1->isEnabled()) << "both lines emptied";

    // Preview: the adverts in the previews and LED bitmaps, nothing handed over.
    form.Edit1->setText("预览广告");
    form.ComboBoxEffect1->setCurrentIndex(0);
    // Connected was never set in this test: the preview draws for both used screens without a
    // link.
    form.Button3->click();
    EXPECT_GT(litPixels(m->PreviewImage[0]), 20);
    EXPECT_GT(litPixels(m->LedThread->LedBitmap_s()), 20);
    EXPECT_FALSE(pending(ScreenId::Horizontal));
    m->grab().save(QString(TELLURA_SOURCE_DIR) + "/build/main-window-advert.png");
    // A scrolling advert replays in the preview through the advert animation.
    form.ComboBoxEffect1->setCurrentIndex(1);
    form.Button3->click();
    // Adverts and captions have separate animation timers for each screen; the preview must start
    // the advert's and leave the caption's stopped.
    EXPECT_TRUE(m->TimerEffectGuanggao[0].isActive());
    EXPECT_FALSE(m->TimerEffect[0].isActive());
    EXPECT_FALSE(pending(ScreenId::Horizontal));
}

} // namespace
