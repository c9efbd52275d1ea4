#pragma once
// What the windows need from the outside world; production passes the real layers, tests pass fakes.

#include <string>

class AudioLib;
class Prompts;

struct AppServices {
    Prompts& prompts;
    AudioLib& audio;
    std::string appDir;         // with a trailing "/"
    std::string sysfsNetRoot;   // empty = the machine's own
    bool registerHotKey = true; // tests keep the desktop's keys alone
    std::string desktopDir;     // empty = the user's desktop folder
};
