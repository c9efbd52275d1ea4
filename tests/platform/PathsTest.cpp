/*
 * Checks three path decisions against tables of cases: which folder holds the program's data,
 * whether a copy counts as portable, and where the desktop folder lies. The first test passes all
 * its inputs in a struct; the other two build real folders under the temp directory, with the
 * process id in their names so that parallel runs don't collide. The desktop test also changes
 * HOME for the whole process and puts its value back after the last case.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(Paths, AppDirIsTheProgramsFolderOnlyForAPortableCopy)
{
    // The rows fix an order of precedence: the override, then the program's own folder if the copy
    // is portable, then an absolute data home plus "tellura/", then the home's .local/share.
    // Expected folders end in exactly one slash: both "/show" and "/show/" give "/show/".
    const struct {
        const char* name;
        AppDirSources sources;
        const char* appDir;
    } cases[] = {
        {"portable copy", {"", "/work/build/", true, "/x/data", "/home/op"}, "/work/build/"},
        {"installed", {"", "/usr/bin/", false, "", "/home/op"}, "/home/op/.local/share/tellura/"},
        {"installed, XDG_DATA_HOME set", {"", "/usr/bin/", false, "/data/op", "/home/op"}, "/data/op/tellura/"},
        {"installed, XDG_DATA_HOME with a slash", {"", "/usr/bin/", false, "/data/op/", "/home/op"},
         "/data/op/tellura/"},
        {"installed, relative XDG_DATA_HOME", {"", "/usr/bin/", false, "data", "/home/op"},
         "/home/op/.local/share/tellura/"},
        {"TELLURA_HOME over a portable copy", {"/show", "/work/build/", true, "", "/home/op"}, "/show/"},
        {"TELLURA_HOME over an installed program", {"/show/", "/usr/bin/", false, "/data/op", "/home/op"}, "/show/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseAppDirectory(c.sources), c.appDir) << c.name;
}

TEST(Paths, APortableCopyIsAnUnpackedFolderOfTheUsersOwn)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tellura-paths-" + std::to_string(getpid()));
    struct Case {
        const char* name;
        bool icon;         // the icon beside the program, as a build or an unpacked copy has it
        uid_t owner;       // of the folder
        bool writable;
        bool portable;
    };
    const uid_t me = geteuid();
    const Case cases[] = {
        {"unpacked, the user's own", true, me, true, true},
        {"installed in a prefix (for root: /usr/bin)", false, me, true, false},
        {"unpacked but read-only", true, me, false, false},
        {"unpacked, another user's", true, 65534, true, false},
    };
    for (const Case& c : cases) {
        // This case needs root and the read-only one below needs an ordinary user, so covering the
        // whole table takes a run as each.
        if (c.owner != me && me != 0)
            continue; // only root can give a folder away
        // An icon or owner left over from the previous case would change the answer for this one.
        fs::remove_all(root);
        fs::create_directories(root);
        if (c.icon)
            std::ofstream(root / "tellura.svg") << "<svg/>";
        if (c.owner != me) {
            ASSERT_EQ(::chown(root.c_str(), c.owner, c.owner), 0);
        }
        if (!c.writable && me == 0)
            continue; // root may write into any folder
        if (!c.writable)
            fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(isPortableCopy(root.string() + "/"), c.portable) << c.name;
        // Gives write permission back after the read-only case; without it the next remove_all
        // could not delete the icon inside and would throw.
        fs::permissions(root, fs::perms::owner_all);
    }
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
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    const std::string restoreHome = savedHome ? savedHome : "";
    for (const auto& c : cases) {
        for (const auto& [dir, text] : {std::pair{home / ".config", c.inHome}, std::pair{other, c.inOther}}) {
            // Removed even when the case has no text, so a null row doesn't read the list the
            // previous case wrote.
            fs::remove(dir / "user-dirs.dirs");
            if (text)
                std::ofstream(dir / "user-dirs.dirs") << text;
        }
        ::setenv("HOME", h.c_str(), 1);
        // An empty string is set, not skipped, which keeps "empty" apart from "unset". In the
        // empty row the other folder's list says "wrong", so getting 桌面 proves the list under
        // ~/.config was read.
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
