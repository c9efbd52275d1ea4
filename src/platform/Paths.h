#pragma once
// Where the program keeps its files: Config.ini, Access.ini, the help file and data/ live in AppDir.

#include <string>

// The environment variable's value; empty when it is unset.
std::string environment(const char* name);

// HOME, or when it is unset or empty the user's home folder from the user database.
std::string homeDirectory();

// What decides AppDir.
struct AppDirSources {
    std::string telluraHome;        // TELLURA_HOME
    std::string programDir;         // with a trailing "/"
    bool portableCopy = true;       // see isPortableCopy
    std::string xdgDataHome;        // XDG_DATA_HOME
    std::string home;               // HOME
};

// TELLURA_HOME when set; else the program's folder when it is a portable copy; else, for an installed
// program, the user's data folder $XDG_DATA_HOME/tellura, by default ~/.local/share/tellura, for root too.
// With a trailing "/".
std::string chooseAppDirectory(const AppDirSources& sources);

// A build tree or an unpacked copy: the program's icon lies beside it (an installed program's is in the
// icon theme of its prefix) and the folder is the user's own and writable. Root owning /usr/bin does not
// make an installed program portable.
bool isPortableCopy(const std::string& programDir);

// chooseAppDirectory for this process; the user's data folder is created, with data/ inside, when it is
// the one chosen.
std::string appDirectory();

// The program file itself.
std::string programPath();

// The folder of the program file, with a trailing "/".
std::string programDirectory();

// The program's icon: beside the program file, or for an installed program in the icon theme of its
// prefix (bin/../share/icons).
std::string programIconPath();

// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs, else ~/Desktop.
std::string desktopDirectory();
