/*
 * Holds a per-user lock through flock on an open file, so the lock lives as long as the descriptor
 * in fd_. The constructor only builds the path; acquire opens and locks the file, and the
 * destructor closes it. The file itself stays on disk, since its existence means nothing without
 * the lock.
 */
#include "platform/SingleInstance.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

SingleInstanceLock::SingleInstanceLock(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/RunOnlyOneTellura-" + std::to_string(geteuid()))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0)
        close(fd_);
}

namespace {

// lstat does not follow a link, so a link to a folder fails S_ISDIR.
bool ownPrivateFolder(const std::string& path)
{
    struct stat s {};
    return ::lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == geteuid() &&
           (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::string SingleInstanceLock::defaultFolder()
{
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && ownPrivateFolder(runtime))
        return runtime;

    const std::string home = homeDirectory();
    // A relative XDG_STATE_HOME is not valid and counts as unset.
    std::string state = environment("XDG_STATE_HOME");
    // mkdir makes one level at a time, so a parent must come before its child. A folder that
    // already exists is left as it is.
    std::vector<std::string> made; // the folders below home, outermost first
    if (state.empty() || state[0] != '/') {
        made = {home + "/.local", home + "/.local/state"};
        state = made.back();
    } else {
        made = {state};
    }
    made.push_back(state + "/tellura");
    for (const auto& folder : made)
        ::mkdir(folder.c_str(), 0700); // a failure shows in acquire()
    return made.back();
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire()
{
    auto failed = [&](int error) {
        error_ = "无法创建单实例锁文件 " + path_ + "：" + fileErrorReason(error);
        return Outcome::Failed;
    };
    // In a folder someone else owns, that user could take the lock away or hold it.
    struct stat folder {};
    if (::lstat(folder_.c_str(), &folder) != 0)
        return failed(errno);
    if (!S_ISDIR(folder.st_mode) || folder.st_uid != geteuid())
        return failed(EACCES);

    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started by exec.
    // O_NOFOLLOW makes open fail when the name is a link.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return failed(errno);
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Outcome::Acquired;
    // Saved first, because close may change errno.
    int err = errno;
    close(fd_);
    // Keeps the destructor from closing the same number again.
    fd_ = -1;
    if (err == EWOULDBLOCK)
        return Outcome::AlreadyRunning;
    return failed(err);
}
