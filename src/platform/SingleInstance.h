#pragma once
// Only one copy of the program runs per user: an exclusive lock on a file named like the original mutex
// and the user id, in a folder only that user can write, held for the life of the process and released
// by the system when it ends. Another user's copy neither blocks nor is blocked.

#include <string>

class SingleInstanceLock {
public:
    enum class Outcome { Acquired, AlreadyRunning, Failed };

    // Lock file "RunOnlyOneTellura-<uid>" in folder.
    explicit SingleInstanceLock(std::string folder = defaultFolder());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // A folder that is missing, a link or another user's fails.
    Outcome acquire();
    // In Chinese, naming the lock file.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // $XDG_RUNTIME_DIR while it is a folder of the user's that nobody else may write; else "tellura" in the
    // user's state folder ($XDG_STATE_HOME, by default ~/.local/state), made with mode 0700 where missing.
    // Never a folder other users can write, where they could hold the name or plant a link at it.
    static std::string defaultFolder();

private:
    std::string folder_;
    std::string path_;
    std::string error_;
    int fd_ = -1;
};
