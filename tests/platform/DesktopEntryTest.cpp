/*
 * Checks that CreateShortcut writes a desktop entry and leaves an existing one untouched, and that
 * desktopExecLine quotes paths for the Exec key.
 */
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Its destructor removes the folder even when an ASSERT leaves the test early.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("tellura-desktop-" + std::to_string(getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

} // namespace

TEST(DesktopEntry, WritesOnceAndLeavesAnExistingEntryAlone)
{
    Folder desktop;
    TShortcutCfg cfg;
    cfg.Name = "Tellura";
    cfg.Folder = desktop.path.string();
    cfg.Target = "/opt/tellura/tellura";
    cfg.WorkingDir = "/opt/tellura/";
    cfg.HotKey = "Ctrl+Shift+F8";
    ASSERT_TRUE(CreateShortcut(cfg));
    const fs::path entry = desktop.path / "Tellura.desktop";
    const std::string text = readAll(entry);
    EXPECT_NE(text.find("Exec=\"/opt/tellura/tellura\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Path=/opt/tellura/\n"), std::string::npos);
    EXPECT_NE(text.find("X-Tellura-HotKey=Ctrl+Shift+F8\n"), std::string::npos);

    std::ofstream(entry, std::ios::trunc) << "someone else's";
    cfg.Target = "/elsewhere";
    // An entry that already exists counts as success although nothing is written; a missing folder
    // below is a failure and is not created.
    EXPECT_TRUE(CreateShortcut(cfg));
    EXPECT_EQ(readAll(entry), "someone else's");

    cfg.Folder = (desktop.path / "missing").string();
    EXPECT_FALSE(CreateShortcut(cfg));
}

TEST(DesktopEntry, ExecQuotingKeepsEveryCharacterOfThePath)
{
    // Escaping happens twice: a backtick first gets a backslash for the quoted argument, then that
    // backslash is doubled for the string value. A backslash in the path therefore becomes four. A
    // percent sign is doubled because a single one starts a field code.
    struct Case {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/a b/tellura", R"("/a b/tellura")"},
        {"/x\"y", R"("/x\\"y")"},
        {"/$HOME/`id`", R"("/\\$HOME/\\`id\\`")"},
        {"/100%/t", R"("/100%%/t")"},
        {"/back\\slash", R"("/back\\\\slash")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopExecLine(c.path, ""), c.exec) << c.path;
}
