#include "platform/SingleInstance.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SingleInstanceLock::SingleInstanceLock(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/RunOnlyOneTellura-" + std::to_string(geteuid()))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0)
        close(fd_);
}

std::string SingleInstanceLock::defaultFolder(const std::string& shared)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    std::string own = shared + "/tellura-" + std::to_string(geteuid());
    ::mkdir(own.c_str(), 0700); // a failure shows in acquire()
    return own;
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

    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return failed(errno);
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Outcome::Acquired;
    int err = errno;
    close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK)
        return Outcome::AlreadyRunning;
    return failed(err);
}
