// tellura-access full|restricted: sets the access code of that level of the screen-parameter dialog; a
// damaged Access.ini is repaired by asking for both codes. Each new code is read twice from standard input
// (not echoed on a terminal); only its salted hash is kept, in Access.ini beside Config.ini (TELLURA_HOME,
// else the folder of a portable copy, else the user's data folder).

#include "cards/ui/AccessCodes.h"
#include "platform/Paths.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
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

// The code entered twice alike, or nothing (said) when the two differ.
std::optional<std::string> readCodeTwice(const char* prompt)
{
    const std::string code = readSecret(prompt);
    if (readSecret("again: ") != code) {
        std::cerr << "the two entries differ; nothing changed\n";
        return std::nullopt;
    }
    return code;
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

    const std::string path = AccessCodes::filePath(appDirectory());
    std::error_code ec;
    Status stored = success();
    if (std::filesystem::exists(path, ec) && AccessCodes::load(path).damaged()) {
        // Neither level's entry can be trusted: both codes are set anew and the file is written whole.
        std::cerr << "访问码文件 " << path << " 已损坏，两个访问码都要重新设置。\n";
        const auto full = readCodeTwice("new full code: ");
        const auto restricted = full ? readCodeTwice("new restricted code: ") : std::nullopt;
        if (!restricted)
            return 1;
        stored = AccessCodes::resetCodes(path, *full, *restricted);
    } else {
        const auto code = readCodeTwice("new code: ");
        if (!code)
            return 1;
        stored = AccessCodes::setCode(path, level, *code);
    }
    if (!stored) {
        std::cerr << stored.error() << "\n";
        return 1;
    }
    std::cerr << "stored in " << path << "\n";
    return 0;
}
