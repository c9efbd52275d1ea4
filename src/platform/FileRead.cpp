/*
 * Opens files for reading and turns an errno value into one Chinese sentence that names the path.
 * checkReadable and readFileBytes open and examine a file in the same way and close the descriptor
 * before they build their result; readFileBytes also reads the content in between.
 */
#include "platform/FileRead.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string readFailureText(const std::string& path, int error)
{
    std::string reason;
    switch (error) {
    case EACCES:
    case EPERM: reason = "权限不足"; break;
    case ENOENT: reason = "文件不存在"; break;
    case EISDIR: reason = "这是一个文件夹"; break;
    case ENOTDIR: reason = "文件夹不存在"; break;
    case EIO: reason = "读取出错"; break;
    default: reason = fileErrorReason(error); break;
    }
    return "无法读取 " + path + "：" + reason;
}

Status checkReadable(const std::string& path)
{
    if (path.empty())
        return Status::failure("无法读取：没有文件名");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(readFailureText(path, errno));
    struct stat st {};
    // Opening a folder with O_RDONLY succeeds, so its type is tested here and reported as EISDIR.
    // The error is kept in a variable because close may overwrite errno.
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    return error ? Status::failure(readFailureText(path, error)) : success();
}

Result<std::string> readFileBytes(const std::string& path)
{
    if (path.empty())
        return Result<std::string>::failure("无法读取：没有文件名");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result<std::string>::failure(readFailureText(path, errno));
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    std::string bytes;
    // The size only saves regrowth; the loop runs until read returns 0, whatever length was
    // reported.
    if (error == 0 && S_ISREG(st.st_mode))
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    while (error == 0) {
        // A read broken off by a signal sets EINTR and is simply repeated.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error != 0)
        return Result<std::string>::failure(readFailureText(path, error));
    return bytes;
}
