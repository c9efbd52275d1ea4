#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// QSaveFile gives the unique temporary file (unnamed where the file system allows it), follows a link to
// its file, keeps the old permissions and renames. It takes a short write on a full disk for success and
// hides the system's error code, so the bytes are written and synced here, on its descriptor.
struct AtomicFile::Saver {
    explicit Saver(const std::string& path) : file(QFile::decodeName(QByteArray::fromStdString(path))) {}
    QSaveFile file;
};

std::string fileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间不足";
    case EROFS:
        return "磁盘是只读的";
    case EACCES:
    case EPERM:
        return "没有权限";
    case ENOENT:
    case ENOTDIR:
        return "文件夹不存在";
    default:
        return std::strerror(error);
    }
}

std::string writeFailureText(const std::string& path, int error)
{
    return "无法写入 " + path + "：" + fileErrorReason(error);
}

AtomicFile::AtomicFile(std::string path, std::optional<mode_t> mode) : path_(std::move(path)), mode_(mode) {}

AtomicFile::~AtomicFile() = default;

bool AtomicFile::isOpen() const { return saver_ != nullptr; }

Status AtomicFile::open()
{
    saver_.reset();
    end_ = 0;
    error_ = 0;
    if (path_.empty())
        return Status::failure("无法写入：没有文件名");
    auto saver = std::make_unique<Saver>(path_);
    errno = 0;
    if (!saver->file.open(QIODevice::WriteOnly)) {
        // Qt refuses a folder in the file's place by itself, without a system call failing.
        struct stat st {};
        const int error = errno != 0 ? errno : ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : EIO;
        return Status::failure(writeFailureText(path_, error));
    }
    if (mode_ && ::fchmod(saver->file.handle(), *mode_) != 0)
        return Status::failure(writeFailureText(path_, errno));
    saver_ = std::move(saver);
    return success();
}

bool AtomicFile::writeAt(uint64_t offset, std::span<const uint8_t> bytes)
{
    if (!saver_ || error_ != 0)
        return false;
    const int fd = saver_->file.handle();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n == 0 ? ENOSPC : errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    end_ = std::max(end_, offset + bytes.size());
    return true;
}

bool AtomicFile::append(std::string_view bytes)
{
    return writeAt(end_, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

Status AtomicFile::commit()
{
    if (!saver_)
        return Status::failure(writeFailureText(path_, EBADF));
    std::unique_ptr<Saver> saver = std::move(saver_);
    if (error_ == 0 && ::fsync(saver->file.handle()) != 0)
        error_ = errno;
    if (error_ != 0)
        return Status::failure(writeFailureText(path_, error_)); // the unsaved temporary file goes with saver
    errno = 0;
    if (!saver->file.commit())
        return Status::failure(writeFailureText(path_, errno != 0 ? errno : EIO));
    return success();
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> mode)
{
    AtomicFile file(path, mode);
    if (Status opened = file.open(); !opened)
        return opened;
    file.append(bytes);
    return file.commit();
}
