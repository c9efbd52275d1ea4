// tellura-access full|restricted: sets the access code of that level of the screen-parameter dialog.
// The new code is read twice from standard input (not echoed on a terminal); only its salted hash is kept,
// in Access.ini beside Config.ini (TELLURA_HOME, else the folder of this command while it is writable,
// else the user's data folder).

#include "cards/ui/AccessCodes.h"
#include "platform/Paths.h"

#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::string readSecret(const char* prompt)
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int usage()
{
    std::cerr << "usage: tellura-access full|restricted\n"
                 "  reads the new code twice from standard input and stores its salted hash in Access.ini\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return usage();
    ParamAccess level;
    if (std::strcmp(argv[1], "full") == 0)
        level = ParamAccess::Full;
    else if (std::strcmp(argv[1], "restricted") == 0)
        level = ParamAccess::Restricted;
    else
        return usage();

    const std::string code = readSecret("new code: ");
    if (readSecret("again: ") != code) {
        std::cerr << "the two entries differ; nothing changed\n";
        return 1;
    }
    const std::string path = AccessCodes::filePath(appDirectory());
    if (Status stored = AccessCodes::setCode(path, level, code); !stored) {
        std::cerr << stored.error() << "\n";
        return 1;
    }
    std::cerr << "stored in " << path << "\n";
    return 0;
}
