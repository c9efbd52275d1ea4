#pragma once
// Where the program keeps its files: Config.ini, the help file and data/ live in AppDir, the folder of
// the program file unless TELLURA_HOME names another.

#include <string>

// With a trailing "/".
std::string appDirectory();

// The program file itself.
std::string programPath();

// The folder of the program file, with a trailing "/".
std::string programDirectory();

// The program's icon, shipped beside the program file.
std::string programIconPath();

// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs, else ~/Desktop.
std::string desktopDirectory();
