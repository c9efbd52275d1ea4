#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceLock::SingleInstanceLock(std::string folder) : path_(std::move(folder) + "/RunOnlyOneTellura") {}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0)
        close(fd_);
}

std::string SingleInstanceLock::defaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? runtime : "/tmp";
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire()
{
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = "cannot create the lock file " + path_ + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Outcome::Acquired;
    int err = errno;
    close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK)
        return Outcome::AlreadyRunning;
    error_ = "cannot lock " + path_ + ": " + std::strerror(err);
    return Outcome::Failed;
}
