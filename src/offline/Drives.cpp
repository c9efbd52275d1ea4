#include "offline/Drives.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Mount paths escape blanks, tabs, newlines and backslashes as three octal digits.
std::string unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        field.begin() + static_cast<std::ptrdiff_t>(i) + 4, [](char c) { return c >= '0' && c <= '7'; })) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool readsOne(const fs::path& file)
{
    std::ifstream in(file);
    std::string value;
    return in >> value && value == "1";
}

// The device's own entry under sysBlock, or the entry of the disk that holds it as a partition.
bool removableDevice(const std::string& sysBlock, const std::string& name)
{
    std::error_code ec;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    if (fs::exists(fs::path(sysBlock) / name / "removable", ec))
        return readsOne(fs::path(sysBlock) / name / "removable");
    for (const auto& disk : fs::directory_iterator(sysBlock, ec))
        if (fs::is_directory(disk.path() / name, ec))
            return readsOne(disk.path() / "removable");
    return false;
}

} // namespace

std::vector<std::string> removableDrives(const DriveSources& sources)
{
    std::vector<std::string> drives;
    std::ifstream in(sources.mountInfo);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;)
            f.push_back(field);
        // id parent major:minor root mount-point options [optional...] - type source super-options
        auto dash = std::find(f.begin(), f.end(), "-");
        if (f.size() < 5 || dash == f.end() || f.end() - dash < 3)
            continue;
        const std::string source = *(dash + 2);
        if (source.rfind("/dev/", 0) != 0)
            continue;
        const std::string mountPath = unescape(f[4]);
        if (removableDevice(sources.sysBlock, source.substr(5)) &&
            std::find(drives.begin(), drives.end(), mountPath) == drives.end())
            drives.push_back(mountPath);
    }
    return drives;
}
