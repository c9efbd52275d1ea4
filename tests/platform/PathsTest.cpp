#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(Paths, AppDirFollowsWhereTheProgramMayWrite)
{
    const struct {
        const char* name;
        AppDirSources sources;
        const char* appDir;
    } cases[] = {
        {"writable program folder", {"", "/work/build/", true, "/x/data", "/home/op"}, "/work/build/"},
        {"read-only program folder", {"", "/usr/bin/", false, "", "/home/op"}, "/home/op/.local/share/tellura/"},
        {"read-only, XDG_DATA_HOME set", {"", "/usr/bin/", false, "/data/op", "/home/op"}, "/data/op/tellura/"},
        {"read-only, XDG_DATA_HOME with a slash", {"", "/usr/bin/", false, "/data/op/", "/home/op"},
         "/data/op/tellura/"},
        {"read-only, relative XDG_DATA_HOME", {"", "/usr/bin/", false, "data", "/home/op"},
         "/home/op/.local/share/tellura/"},
        {"TELLURA_HOME over a writable folder", {"/show", "/work/build/", true, "", "/home/op"}, "/show/"},
        {"TELLURA_HOME over a read-only folder", {"/show/", "/usr/bin/", false, "/data/op", "/home/op"}, "/show/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseAppDirectory(c.sources), c.appDir) << c.name;
}

TEST(Paths, TheDesktopFolderIsTheOneTheUsersDirectoryListNames)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tellura-desktop-" + std::to_string(::getpid()));
    const fs::path home = root / "home", other = root / "config";
    fs::create_directories(home / ".config");
    fs::create_directories(other);
    const std::string h = home.string();
    const struct {
        const char* name;
        const char* configHome; // nullptr: unset
        const char* inHome;     // user-dirs.dirs under ~/.config (nullptr: none)
        const char* inOther;    // user-dirs.dirs under the other folder
        std::string desktop;
    } cases[] = {
        {"quoted, from $HOME", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n", nullptr, h + "/桌面/"},
        {"unquoted", nullptr, "XDG_DESKTOP_DIR=$HOME/Desk\n", nullptr, h + "/Desk/"},
        {"absolute", nullptr, "XDG_DESKTOP_DIR=\"/srv/desk/\"\n", nullptr, "/srv/desk/"},
        {"no desktop key", nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr, h + "/Desktop/"},
        {"no list", nullptr, nullptr, nullptr, h + "/Desktop/"},
        {"XDG_CONFIG_HOME honoured", other.c_str(), "XDG_DESKTOP_DIR=\"$HOME/wrong\"\n", "XDG_DESKTOP_DIR=\"$HOME/right\"\n",
         h + "/right/"},
        {"empty XDG_CONFIG_HOME counts as unset", "", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "XDG_DESKTOP_DIR=\"$HOME/wrong\"\n",
         h + "/桌面/"},
    };
    const char* savedHome = std::getenv("HOME");
    const std::string restoreHome = savedHome ? savedHome : "";
    for (const auto& c : cases) {
        for (const auto& [dir, text] : {std::pair{home / ".config", c.inHome}, std::pair{other, c.inOther}}) {
            fs::remove(dir / "user-dirs.dirs");
            if (text)
                std::ofstream(dir / "user-dirs.dirs") << text;
        }
        ::setenv("HOME", h.c_str(), 1);
        if (c.configHome)
            ::setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(desktopDirectory(), c.desktop) << c.name;
    }
    ::setenv("HOME", restoreHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root);
}
