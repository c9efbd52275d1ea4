// The screen-parameter command through a fake of the main window: what the access prompt lets through,
// a damaged codes file, and what an apply hands the window.

#include "cards/ui/AccessCodes.h"
#include "cards/ui/CardSearch.h"
#include "cards/ui/FormParam.h"
#include "cards/ui/ScreenParamsController.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QString>
#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct FakeScreenParamsHost : ScreenParamsHost {
    TParamForm param;
    bool linkOpen = false;
    bool project = false;
    bool dialogOpen = false;
    std::vector<std::string> calls;
    std::optional<ScreenSettings> defaults;

    bool connected() override { return linkOpen; }
    TParamForm& paramForm() override { return param; }
    void setSettingsDialogOpen(bool open) override { dialogOpen = open; }
    void showTakenParams() override { calls.push_back("show"); }
    bool projectFileOpen() override { return project; }
    void setDefaultScreenSettings(const ScreenSettings& settings) override
    {
        calls.push_back("defaults");
        defaults = settings;
    }
    void recutCaptions(bool saveProject) override { calls.push_back(saveProject ? "recut+save" : "recut"); }
    void sayCommandSent(const QString& done) override { calls.push_back("say " + done.toStdString()); }
};

struct ParamsRig {
    QTemporaryDir dir;
    std::string appDir = dir.path().toStdString() + "/";
    FakePrompts prompts;
    FakeScreenParamsHost host;
    ScreenParamsController params{appDir, prompts, host};
    int shown = 0;
    bool openWhileShown = false;

    ParamsRig()
    {
        EXPECT_TRUE(AccessCodes::setCode(params.accessCodesPath(), ParamAccess::Full, "520", kMinAccessIterations));
        EXPECT_TRUE(
            AccessCodes::setCode(params.accessCodesPath(), ParamAccess::Restricted, "123", kMinAccessIterations));
        prompts.modalScript = [this](QDialog&) {
            ++shown;
            openWhileShown = host.dialogOpen;
            return 0; // "取消"
        };
    }

    void answer(std::optional<std::string> code) { prompts.inputAnswers = {std::move(code)}; }
};

} // namespace

TEST(ScreenParamsCommand, OpensTheDialogOnlyForACodeOfAccessIni)
{
    struct Row {
        const char* name;
        bool linkOpen;
        std::optional<std::string> answer;
        int shown;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"full code", false, "520", 1, {}},
        {"restricted code", false, "123", 1, {}},
        {"wrong code", false, "999", 0, {"密码错误！"}},
        {"empty answer", false, "", 0, {}},
        {"cancelled", false, std::nullopt, 0, {}},
        {"link open: no prompt", true, "520", 0, {kDisconnectFirst}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParamsRig r;
        r.host.linkOpen = row.linkOpen;
        r.answer(row.answer);

        r.params.openDialog();

        EXPECT_EQ(r.shown, row.shown);
        EXPECT_EQ(r.prompts.messageTexts(), row.messages);
        EXPECT_EQ(r.openWhileShown, row.shown > 0);
        EXPECT_FALSE(r.host.dialogOpen);
        EXPECT_TRUE(r.host.calls.empty()); // cancelled or refused: nothing applied
    }
}

TEST(ScreenParamsCommand, ADamagedCodesFileOpensNothingAndSaysSo)
{
    ParamsRig r;
    EXPECT_FALSE(r.params.checkRestrictedAccess("123")); // unwired, no code is accepted
    r.params.useAccessCodes();
    EXPECT_TRUE(r.params.checkRestrictedAccess("123"));
    EXPECT_FALSE(r.params.checkRestrictedAccess("520"));
    {
        std::ofstream(r.params.accessCodesPath(), std::ios::binary | std::ios::trunc) << "[Access]\r\nFullHash=zz\r\n";
    }

    for (const char* code : {"520", "123"}) {
        r.prompts.records.clear();
        r.answer(std::string(code));
        r.params.openDialog();
        EXPECT_EQ(r.prompts.messageTexts(),
                  std::vector<std::string>{AccessCodes::damagedText(r.params.accessCodesPath())});
    }
    EXPECT_EQ(r.shown, 0);
    EXPECT_FALSE(r.params.checkRestrictedAccess("123"));
}

TEST(ScreenParamsApply, TheTakenSettingsBecomeTheDefaultsUnlessAProjectFileKeepsThem)
{
    for (bool project : {false, true}) {
        SCOPED_TRACE(project ? "project file open" : "no project file");
        ParamsRig r;
        r.host.project = project;
        r.answer(std::string("520"));
        r.prompts.modalScript = [&](QDialog&) {
            r.host.param.widthSpin(ScreenId::Horizontal)->setValue(96);
            return QDialog::Accepted;
        };

        r.params.openDialog();

        EXPECT_EQ(r.host.param.Settings.Screen[screenIndex(ScreenId::Horizontal)].ScreenWidth, 96);
        if (project) {
            EXPECT_EQ(r.host.calls, (std::vector<std::string>{"show", "recut+save", "say 发送设置命令完毕"}));
            EXPECT_FALSE(r.host.defaults);
        } else {
            EXPECT_EQ(r.host.calls, (std::vector<std::string>{"show", "defaults", "recut", "say 发送设置命令完毕"}));
            ASSERT_TRUE(r.host.defaults);
            EXPECT_EQ(*r.host.defaults, r.host.param.Settings);
        }
        EXPECT_TRUE(r.prompts.messageTexts().empty());
    }
}
