/*
 * Gives the caption tests raw byte access to fixtures and files, and a temporary folder that is
 * deleted with its object.
 */
#pragma once
// A fresh folder per test and the caption fixtures.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// The build has to define TELLURA_SOURCE_DIR as a string.
inline std::string captionFixture(const std::string& name)
{
    return std::string(TELLURA_SOURCE_DIR) + "/tests/fixtures/captions/" + name;
}

// Binary mode keeps line breaks as stored. A file that cannot be opened gives an empty string.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    // The stream closes at the end of this statement, so the bytes can be read back at once.
    std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tellura-captions-XXXXXX").string();
        // mkdtemp replaces the six X in place, so pattern must be writable.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // A copy would delete the same folder twice.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A path inside the folder (not created).
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string touch(const std::string& name, const std::string& bytes = {}) const
    {
        writeBytes(file(name), bytes);
        return file(name);
    }
    size_t entryCount() const
    {
        return std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator());
    }

private:
    std::string path_;
};
