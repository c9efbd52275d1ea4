#pragma once
// A shortcut to the program on the user's desktop: a freedesktop entry "<Name>.desktop". The hot key is kept
// as a key of the entry for desktops that bind it.

#include <string>

struct TShortcutCfg {
    std::string Name;        // file name without ".desktop"
    std::string Folder;      // the folder of the entry (the desktop, as the caller resolves it)
    std::string Target;      // program the entry starts
    std::string Arguments;
    std::string IconFile;
    int IconIndex = 0;       // kept for the record's shape; freedesktop icons have no index
    std::string WorkingDir;
    std::string Description;
    std::string HotKey;      // e.g. "Ctrl+Shift+F8"
    int ShowCmd = 1;
};

// True when the entry exists afterwards: written now, or a file of that name already there (left as it is).
// False when the folder does not exist or the file cannot be written.
bool CreateShortcut(const TShortcutCfg& cfg);

// The Exec value for a program path and its arguments, quoted so that no character of the path can change
// what the desktop runs.
std::string desktopExecLine(const std::string& target, const std::string& arguments);
