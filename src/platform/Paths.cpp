#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

std::string appDirectory()
{
    if (const char* home = std::getenv("TELLURA_HOME"); home && *home)
        return withSlash(home);
    return programDirectory();
}

std::string programPath()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

std::string programDirectory()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return withSlash(ec ? fs::current_path(ec).string() : exe.parent_path().string());
}

std::string programIconPath() { return programDirectory() + "tellura.svg"; }

std::string desktopDirectory()
{
    const char* homeEnv = std::getenv("HOME");
    std::string home = homeEnv ? homeEnv : "";
    const char* configEnv = std::getenv("XDG_CONFIG_HOME");
    std::string config = configEnv && *configEnv ? configEnv : home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return withSlash(value);
    }
    return withSlash(home + "/Desktop");
}
