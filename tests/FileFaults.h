#pragma once
// Ways to make a file write fail in a test, also when the suites run as root, and a save target that
// shows whether a writer went around the one atomic save.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace filefaults {

namespace fs = std::filesystem;

inline std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// While it lives no file of this process grows past bytes: a write beyond fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// A small tmpfs at dir, mounted in a mount namespace of this test process alone; root only, else
// mounted() is false and the caller skips.
class SmallDisk {
public:
    SmallDisk(const fs::path& dir, size_t bytes) : dir_(dir)
    {
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        fs::create_directories(dir_);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    bool makeReadOnly() { return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path dir_;
    bool mounted_ = false;
};

// dir/<name> is a symbolic link to dir/real-<name>, which holds old; beside the link lies a user's own
// file "<name>.tmp". A writer that saves through the one atomic save leaves both the link and that file.
struct LinkedTarget {
    fs::path link, real, userTemp;
    std::string old;
    LinkedTarget(const fs::path& dir, const std::string& name, std::string oldBytes)
        : link(dir / name), real(dir / ("real-" + name)), userTemp(dir / (name + ".tmp")), old(std::move(oldBytes))
    {
        put(real, old);
        fs::create_symlink(real.filename(), link);
        put(userTemp, "the user's own notes");
    }
    std::string path() const { return link.string(); }
    // Saved: the file behind the link changed, the link and the user's file are as they were.
    void expectSaved() const
    {
        EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a copy";
        EXPECT_NE(contents(real), old) << "the file behind the link did not get the save";
        expectUserFileAlone();
    }
    void expectUnchanged() const
    {
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(contents(real), old);
        expectUserFileAlone();
    }
    void expectUserFileAlone() const { EXPECT_EQ(contents(userTemp), "the user's own notes"); }
};

} // namespace filefaults
