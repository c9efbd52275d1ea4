// The advert commands through a fake of the main window: what they ask, say and send.
#include "platform/Prompts.h"
#include "render/ui/AdvertController.h"
#include "render/ui/AdvertHost.h"
#include "render/ui/FormTemp.h"
#include "screens/Settings.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace {

// Runs the advert commands without a real window, link or modal dialog. The fake host answers the
// controller's questions from plain fields and records what it is told to show, blank or send. The
// fixture scripts the dialog's answer, so a test sets the host's state, calls one command, then
// compares messages, dialog titles, outcomes and sent screens. Messages from the prompts and
// outcomes from the host are kept in separate lists, so a test can tell a refusal from a result.
class FakeAdvertHost : public AdvertHost {
public:
    QWidget& mainWindow() override { return window; }
    Prompts& prompts() override { return dialogs; }
    bool connected() override { return linkOpen; }
    CaptionRenderer* captionRenderer() override { return nullptr; }
    void showPreviewImage(ScreenId) override { ++previewsShown; }
    void showOutcome(const QString& text) override { outcomes.push_back(text.toStdString()); }
    void blankScreens() override { ++blanks; }
    const ScreenSettings& screenSettings() override { return settings; }
    // One code passes, so a test picks acceptance or refusal by the answer it scripts.
    bool checkRestrictedAccess(const std::string& answer) override { return answer == "246"; }
    std::string refusedCodeText() override { return "refused"; }
    void sendOfflineAdvert(ScreenId screen) override { sent.push_back(screen); }
    void setSettingsDialogOpen(bool open) override { dialogOpen = open; }

    QWidget window;
    FakePrompts dialogs;
    // Read afresh at each connected() call, so a script can drop the link while the dialog is
    // open.
    bool linkOpen = false;
    ScreenSettings settings;
    int previewsShown = 0;
    int blanks = 0;
    std::vector<std::string> outcomes;
    std::vector<ScreenId> sent;
    bool dialogOpen = false;
};

class AdvertControllerTest : public ::testing::Test {
protected:
    // Types the lines and closes the advert dialog with the given result, noting its title and whether
    // the settings flag was up meanwhile.
    void answerDialog(const QString& line1, const QString& line2, int result)
    {
        // Captures the lines and result by value, because the script runs after this call has
        // returned.
        host.dialogs.modalScript = [=, this](QDialog& d) {
            titles.push_back(d.windowTitle().toStdString());
            flagWhileOpen.push_back(host.dialogOpen);
            form.Edit1->setText(line1);
            form.Edit2->setText(line2);
            return result;
        };
    }

    FakeAdvertHost host;
    TTempForm form;
    // Declared after form and host: members are built in declaration order, and the controller's
    // constructor is given both.
    AdvertController adverts{form, host};
    std::vector<std::string> titles;
    std::vector<bool> flagWhileOpen;
};

TEST_F(AdvertControllerTest, TemporaryTextAndClearNeedTheLink)
{
    adverts.sendTempText();
    adverts.clearScreens();
    EXPECT_EQ(host.dialogs.messageTexts(),
              (std::vector<std::string>{"请先连接字幕机再发送临时信息。", "请先连接字幕机再发送清屏命令。"}));
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(host.blanks, 0);
    EXPECT_TRUE(host.outcomes.empty());
}

TEST_F(AdvertControllerTest, TemporaryTextSaysWhatWentOutOrThatTheLinkClosed)
{
    struct Row {
        const char* name;
        bool closesMeanwhile;
        int result;
        std::vector<std::string> outcomes;
    };
    const std::vector<Row> rows{
        {"sent", false, QDialog::Accepted, {"【字幕】 早上好   欢迎"}},
        {"link closed while open", true, QDialog::Accepted, {"未连接屏幕，请先点连接按钮。"}},
        {"cancelled", false, QDialog::Rejected, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row that closes the link leaves this false, which would stop the next row before its
        // dialog opened.
        host.linkOpen = true;
        host.outcomes.clear();
        titles.clear();
        answerDialog("早上好", "欢迎", row.result);
        // The link is up when the command starts and gone once the dialog is accepted, so the
        // expected outcome needs a second link check after the dialog.
        if (row.closesMeanwhile)
            host.dialogs.meanwhile = [this] { host.linkOpen = false; };
        adverts.sendTempText();
        EXPECT_EQ(titles, std::vector<std::string>{"发送临时信息"});
        EXPECT_EQ(host.outcomes, row.outcomes);
    }
}

TEST_F(AdvertControllerTest, ClearBlanksTheScreensWhileConnected)
{
    host.linkOpen = true;
    adverts.clearScreens();
    EXPECT_EQ(host.blanks, 1);
    EXPECT_EQ(host.outcomes, std::vector<std::string>{"发送清除屏幕命令完毕"});
    EXPECT_TRUE(host.dialogs.messageTexts().empty());
}

TEST_F(AdvertControllerTest, OfflineTextGoesToTheUsedScreensOnlyAfterTheCode)
{
    struct Row {
        const char* name;
        bool connected;
        // No value stands for a cancelled password prompt, which ends the command silently; a
        // wrong code brings up the refusal text.
        std::optional<std::string> code;
        int result;
        std::vector<std::string> messages;
        std::vector<std::string> titles;
        std::vector<ScreenId> sent;
    };
    const std::vector<Row> rows{
        {"connected", true, "246", QDialog::Accepted, {"请先断开与字幕机的连接。"}, {}, {}},
        {"password cancelled", false, std::nullopt, QDialog::Accepted, {}, {}, {}},
        {"wrong code", false, "111", QDialog::Accepted, {"refused"}, {}, {}},
        {"dialog cancelled", false, "246", QDialog::Rejected, {}, {"设置脱机文字"}, {}},
        {"sent", false, "246", QDialog::Accepted, {}, {"设置脱机文字"}, {ScreenId::Horizontal, ScreenId::Small}},
    };
    // Horizontal and small are in use and vertical is not, hence the two screens expected in the
    // last row.
    host.settings.ScreenKind = {1, 0, 1};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.linkOpen = row.connected;
        host.dialogs.records.clear();
        // Replaces the whole list, so an answer left unread by the connected row cannot reach the
        // next one.
        host.dialogs.inputAnswers = {row.code};
        host.sent.clear();
        host.outcomes.clear();
        titles.clear();
        flagWhileOpen.clear();
        answerDialog("A", "B", row.result);
        adverts.sendOfflineText();
        EXPECT_EQ(host.dialogs.messageTexts(), row.messages);
        EXPECT_EQ(titles, row.titles);
        EXPECT_EQ(host.sent, row.sent);
        // One true per dialog opened, and an empty list for rows stopped earlier.
        EXPECT_EQ(flagWhileOpen, std::vector<bool>(row.titles.size(), true));
        // The flag must be down again after a cancelled dialog as well as an accepted one.
        EXPECT_FALSE(host.dialogOpen);
        EXPECT_EQ(host.outcomes, row.sent.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"发送脱机文字命令完毕"});
    }
}

TEST_F(AdvertControllerTest, TheDialogTakesTheHorizontalScreensColourKind)
{
    // Set after the controller was built, so getting 2 back shows the callback reads the host's
    // settings when called.
    host.settings.Screen[0].ScreenStyle = 2;
    // Ends the test here if the callback is unset, before the next line would call it.
    ASSERT_TRUE(form.HorizontalColourKind);
    EXPECT_EQ(form.HorizontalColourKind(), 2);
}

} // namespace
