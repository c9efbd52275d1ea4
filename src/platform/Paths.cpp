/*
 * Works out which folders and files the program uses from environment variables, the user database
 * and the link /proc/self/exe. appDirectory gathers these inputs into one AppDirSources and
 * chooseAppDirectory decides from that alone, so the choice itself reads neither the environment
 * nor the disk. Folder results end in "/", so callers append a file name directly.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An empty string becomes "/", the root folder, not an empty path.
std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

std::string environment(const char* name)
{
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeDirectory()
{
    std::string home = environment("HOME");
    // getpwuid gives null when the user id has no entry; home then stays empty.
    if (home.empty())
        if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir)
            home = user->pw_dir;
    return home;
}

std::string chooseAppDirectory(const AppDirSources& sources)
{
    if (!sources.telluraHome.empty())
        return withSlash(sources.telluraHome);
    // Returned as it is, so programDir must already end in "/", as programDirectory makes it.
    if (sources.portableCopy)
        return sources.programDir;
    // A relative XDG_DATA_HOME is not valid and counts as unset.
    const std::string data = !sources.xdgDataHome.empty() && sources.xdgDataHome.front() == '/'
                                 ? sources.xdgDataHome
                                 : sources.home + "/.local/share";
    return withSlash(data) + "tellura/";
}

bool isPortableCopy(const std::string& programDir)
{
    struct stat folder {};
    std::error_code ec;
    return ::stat(programDir.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() &&
           ::access(programDir.c_str(), W_OK) == 0 && fs::is_regular_file(withSlash(programDir) + "tellura.svg", ec);
}

std::string appDirectory()
{
    AppDirSources sources;
    sources.telluraHome = environment("TELLURA_HOME");
    sources.programDir = programDirectory();
    sources.portableCopy = isPortableCopy(sources.programDir);
    sources.xdgDataHome = environment("XDG_DATA_HOME");
    sources.home = homeDirectory();
    const std::string dir = chooseAppDirectory(sources);
    // A folder named by TELLURA_HOME is not created here, nor is anything added to a portable
    // copy. A failure to create goes into ec and the path is returned all the same.
    if (sources.telluraHome.empty() && dir != sources.programDir) {
        std::error_code ec;
        fs::create_directories(dir + "data", ec);
    }
    return dir;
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
    // When the link cannot be read, the current folder stands in for the program's.
    return withSlash(ec ? fs::current_path(ec).string() : exe.parent_path().string());
}

std::string programIconPath()
{
    const std::string dir = programDirectory();
    std::error_code ec;
    if (fs::exists(dir + "tellura.svg", ec))
        return dir + "tellura.svg";
    // The first parent_path only drops the trailing "/": "/usr/bin/" becomes "/usr/bin", then
    // "/usr", which gives "/usr/share/icons/...".
    return (fs::path(dir).parent_path().parent_path() / "share/icons/hicolor/scalable/apps/tellura.svg").string();
}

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
        // "$HOME" is five characters, so "$HOME/Desktop" with home "/home/u" becomes
        // "/home/u/Desktop". The first matching line decides.
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return withSlash(value);
    }
    return withSlash(home + "/Desktop");
}
