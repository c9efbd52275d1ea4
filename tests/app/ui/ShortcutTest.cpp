/*
 * Checks that starting the program puts a desktop entry in place, that a menu action makes it
 * again, and that a missing desktop folder leads to one message without stopping the start.
 * entryKeys turns the entry into a map so that single keys can be compared.
 */
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QAction>

#include <map>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> entryKeys(const fs::path& entry)
{
    std::map<std::string, std::string> keys;
    std::ifstream in(entry);
    // Splits at the first '=', so a value may contain more of them; lines without one are skipped,
    // and a repeated key keeps its last value.
    for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    return keys;
}

} // namespace

TEST(Shortcut, StartCreatesTheDesktopEntryAndTheMenuRecreatesIt)
{
    AppFixture app;
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    const fs::path entry = app.desktop() / "Tellura.desktop";
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(app.prompts.records.empty());
    // A finished shortcut: the program's icon, and the program started in its data folder.
    auto keys = entryKeys(entry);
    // A missing key yields an empty path, which is no regular file, so the check fails then too.
    EXPECT_TRUE(fs::is_regular_file(keys["Icon"])) << keys["Icon"];
    EXPECT_EQ(keys["Path"], app.home().string() + "/");
    EXPECT_EQ(keys["Path"], w->MainForm->AppDir);
    // Removed first, so that finding it again proves the menu action wrote it.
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
