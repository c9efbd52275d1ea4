#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"

#include <gtest/gtest.h>

#include <QAction>

namespace fs = std::filesystem;

TEST(Shortcut, StartCreatesTheDesktopEntryAndTheMenuRecreatesIt)
{
    AppFixture app;
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    const fs::path entry = app.desktop() / "Tellura.desktop";
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(app.prompts.records.empty());
    fs::remove(entry);
    w->MainForm->N6->trigger();
    EXPECT_TRUE(fs::exists(entry));
}

TEST(Shortcut, AMissingDesktopIsReportedAndStartGoesOn)
{
    AppFixture app;
    fs::remove_all(app.desktop());
    ASSERT_NE(app.start(), nullptr);
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"创建快捷方式失败!"});
}
