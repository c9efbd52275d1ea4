#include "platform/DesktopEntry.h"

#include "platform/AtomicFile.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Inside a quoted Exec argument ", `, $ and \ are escaped with a backslash, and every backslash of the
// result is escaped once more by the file's string rules; % is a field code unless doubled.
std::string quoteExecArgument(const std::string& arg)
{
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// Values are single lines; a line break in one would start a new key.
std::string oneLine(const std::string& value)
{
    std::string out = value;
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

} // namespace

std::string desktopExecLine(const std::string& target, const std::string& arguments)
{
    std::string line = quoteExecArgument(target);
    if (!arguments.empty())
        line += " " + quoteExecArgument(arguments);
    return line;
}

bool CreateShortcut(const TShortcutCfg& cfg)
{
    std::error_code ec;
    if (cfg.Folder.empty() || !fs::is_directory(cfg.Folder, ec))
        return false;
    const fs::path path = fs::path(cfg.Folder) / (cfg.Name + ".desktop");
    if (fs::exists(path, ec))
        return true;
    if (cfg.Target.empty())
        return false;

    std::string entry = "[Desktop Entry]\nType=Application\nName=" + oneLine(cfg.Name) +
                        "\nExec=" + oneLine(desktopExecLine(cfg.Target, cfg.Arguments)) + "\nTerminal=false\n";
    if (!cfg.IconFile.empty() && fs::exists(cfg.IconFile, ec))
        entry += "Icon=" + oneLine(cfg.IconFile) + "\n";
    if (!cfg.WorkingDir.empty())
        entry += "Path=" + oneLine(cfg.WorkingDir) + "\n";
    if (!cfg.Description.empty())
        entry += "Comment=" + oneLine(cfg.Description) + "\n";
    if (!cfg.HotKey.empty())
        entry += "X-Tellura-HotKey=" + oneLine(cfg.HotKey) + "\n";

    if (!writeFileAtomically(path.string(), entry))
        return false;
    // Desktops start only entries they trust, which an executable entry is.
    fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add, ec);
    return true;
}
