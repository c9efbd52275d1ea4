// The offline commands through a fake of the main window: the picture command's refusals and its
// dialog, and the generation held back by caption edits that stay.
#include "link/LedThread.h"
#include "offline/ui/FormJindu.h"
#include "offline/ui/FormLogo.h"
#include "offline/ui/OfflineCommandsHost.h"
#include "offline/ui/OfflineController.h"
#include "platform/Bitmap.h"
#include "platform/Prompts.h"
#include "screens/Settings.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace {

// Stands in for the main window: it answers from plain fields a test sets and records what the
// controller asks of it, so a test can also prove that something was not asked.
class FakeOfflineHost : public OfflineCommandsHost {
public:
    Prompts& prompts() override { return dialogs; }
    bool connected() override { return linkOpen; }
    const ScreenSettings& screenSettings() override { return settings; }
    bool checkRestrictedAccess(const std::string& answer) override { return answer == "123"; }
    std::string refusedCodeText() override { return "refused"; }
    void setSettingsDialogOpen(bool open) override { dialogOpen = open; }
    void showOutcome(const QString& text) override { outcomes.push_back(text.toStdString()); }
    void putLedPicture(ScreenId screen, const Bitmap&) override { pictures.push_back(screen); }
    OfflineTransfer::AdvertSettings offlineAdvertSettings() override { return {}; }
    // False means the edits stay open, and the controller must then give up before it asks for the
    // generation steps.
    bool leaveCaptionEdits() override
    {
        ++leaveAsked;
        return false;
    }
    OfflineGenerationSteps generationSteps() override
    {
        ++stepsAsked;
        return {};
    }

    FakePrompts dialogs;
    bool linkOpen = false;
    ScreenSettings settings;
    bool dialogOpen = false;
    std::vector<std::string> outcomes;
    std::vector<ScreenId> pictures;
    int leaveAsked = 0;
    int stepsAsked = 0;
};

// The controller is declared last because it is built on the members above it: they are
// constructed before it and destroyed after it.
class OfflineControllerTest : public ::testing::Test {
protected:
    FakeOfflineHost host;
    TLedThread led{true, {}};
    TtuojiForm memo;
    TLogoForm pictureDialog;
    OfflineController offline{led, memo, pictureDialog, host};
};

TEST_F(OfflineControllerTest, PictureCommandStopsBeforeTheDialogUnlessDisconnectedWithTheCode)
{
    struct Row {
        const char* name;
        bool connected;
        std::optional<std::string> code;
        std::vector<std::string> messages;
    };
    // The connected row carries the right code, so the link alone can stop it. Cancelling and an
    // empty code end without a message, a wrong code with the host's text.
    const std::vector<Row> rows{
        {"connected", true, "123", {"请先断开与字幕机的连接。"}},
        {"password cancelled", false, std::nullopt, {}},
        {"empty code", false, std::string(), {}},
        {"wrong code", false, "999", {"refused"}},
    };
    int modals = 0;
    // Would accept the dialog if it were shown, so a check that fails to stop the command shows up
    // in the counter.
    host.dialogs.modalScript = [&](QDialog&) { return ++modals, int(QDialog::Accepted); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.linkOpen = row.connected;
        // Records and answers are renewed for each row; otherwise a message or an unused answer of
        // the row before would count here.
        host.dialogs.records.clear();
        host.dialogs.inputAnswers = {row.code};
        offline.sendOfflinePictures();
        EXPECT_EQ(host.dialogs.messageTexts(), row.messages);
        EXPECT_FALSE(host.dialogOpen);
    }
    EXPECT_EQ(modals, 0);
    EXPECT_TRUE(host.pictures.empty());
    EXPECT_TRUE(host.outcomes.empty());
}

TEST_F(OfflineControllerTest, PictureDialogNamesEachScreensSizeAndSendsNothingWithoutFiles)
{
    host.settings.Screen[1].ScreenWidth = 32;
    host.settings.Screen[1].ScreenHeight = 256;
    host.dialogs.inputAnswers = {std::string("123")};
    bool flagWhileOpen = false;
    std::string vertical;
    // Runs in place of the dialog's modal loop, so it sees what the user would: the flag already
    // set and the label already filled from Screen[1].
    host.dialogs.modalScript = [&](QDialog& d) {
        EXPECT_EQ(&d, &pictureDialog);
        flagWhileOpen = host.dialogOpen;
        vertical = pictureDialog.Label2->text().toStdString();
        pictureDialog.Edit1->setText("");
        // Neither a blank name nor a name without a file behind it yields a picture, though the
        // outcome is still reported below.
        pictureDialog.Edit2->setText("/nonexistent/logo.bmp");
        pictureDialog.Edit3->setText("");
        return int(QDialog::Accepted);
    };
    offline.sendOfflinePictures();
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(host.dialogOpen);
    EXPECT_EQ(vertical, "纵屏脱机图像(32x256)：");
    EXPECT_TRUE(host.pictures.empty());
    EXPECT_EQ(host.outcomes, std::vector<std::string>{"发送脱机图像命令完毕"});
}

TEST_F(OfflineControllerTest, CaptionFilesWaitForTheCaptionEditsToSettle)
{
    offline.makeCaptionFiles();
    EXPECT_EQ(host.leaveAsked, 1);
    EXPECT_EQ(host.stepsAsked, 0);
}

} // namespace
