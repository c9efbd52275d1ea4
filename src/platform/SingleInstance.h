#pragma once
// Only one copy of the program runs: an exclusive lock on a file named like the original mutex, held for
// the life of the process and released by the system when it ends.

#include <string>

class SingleInstanceLock {
public:
    enum class Outcome { Acquired, AlreadyRunning, Failed };

    // Lock file "RunOnlyOneTellura" in $XDG_RUNTIME_DIR, else /tmp; folder may name another.
    explicit SingleInstanceLock(std::string folder = defaultFolder());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    Outcome acquire();
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    static std::string defaultFolder();

private:
    std::string path_;
    std::string error_;
    int fd_ = -1;
};
