#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Status failed(const char* step, const std::string& path, const std::string& temp)
{
    const std::string error = std::string(step) + " " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return Status::failure(error);
}

} // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return Status::failure("no file name given");
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure(std::string("cannot create ") + temp + ": " + std::strerror(errno));

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);

    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            const int e = errno;
            ::close(fd);
            errno = e;
            return failed("cannot write", path, temp);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return failed("cannot write", path, temp);
    }
    if (::close(fd) != 0)
        return failed("cannot write", path, temp);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return failed("cannot replace", path, temp);
    return success();
}
