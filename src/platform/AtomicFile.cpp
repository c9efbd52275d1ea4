#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another user's link in a folder others can write (a shared show folder, a stick) could point at any
// file of the operator's; only links of the user's own or of the system are followed.
constexpr int kForeignLink = -1;
constexpr int kMaxLinks = 40; // as the kernel's own limit on a chain

bool trustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// The file a save to path writes: path itself, or the end of its chain of links. An error code when a link
// cannot be read, the chain is too long, or a link is another user's (kForeignLink): nothing.
std::optional<std::string> saveTarget(const std::string& path, int& error)
{
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        if (!trustedOwner(st.st_uid)) {
            error = kForeignLink;
            return std::nullopt;
        }
        if (links == kMaxLinks) {
            error = ELOOP;
            return std::nullopt;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n < 0 || n == static_cast<ssize_t>(sizeof target)) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string next(target, static_cast<size_t>(n));
        const size_t slash = at.rfind('/');
        at = next.starts_with('/') || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
    }
}

std::string folderOf(const std::string& file)
{
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// The temporary files of a save are ".<name>.tellura-XXXXXX" beside the file, so that one a killed save
// left behind is known as this program's and the next save of the file takes it away.
constexpr std::string_view kTempMark = ".tellura-";
constexpr size_t kTempRandom = 6;

std::string tempPrefix(const std::string& file)
{
    const size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    name.resize(std::min(name.size(), size_t(NAME_MAX) - 1 - kTempMark.size() - kTempRandom));
    return "." + name + std::string(kTempMark);
}

std::string randomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTempRandom] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        for (auto& b : bytes)
            b = static_cast<unsigned char>(std::rand());
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

void removeLeftovers(const std::string& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() != prefix.size() + kTempRandom || !name.starts_with(prefix))
            continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

// The bytes go to an unnamed file in the target's folder where the file system allows it (a save killed
// while writing leaves nothing), else to a named temporary; commit() gives it a temporary name and renames
// it over the target. The write and sync errors keep their system codes.
struct AtomicFile::Saver {
    std::string target; // the file written: the path, or where its links lead
    std::string prefix; // of the temporary names
    std::string tempPath; // empty while the file has no name
    int fd = -1;

    ~Saver()
    {
        if (fd >= 0)
            ::close(fd);
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
    }

    // A fresh temporary name beside the target made by make (which fails with EEXIST when taken).
    template <typename Make>
    int named(Make make)
    {
        const std::string folder = folderOf(target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = folder + "/" + prefix + randomSuffix();
            if (make(candidate)) {
                tempPath = std::move(candidate);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }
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
    int error = 0;
    auto target = saveTarget(path_, error);
    if (!target)
        return Status::failure(error == kForeignLink ? "无法写入 " + path_ + "：它是另一个用户建立的链接，没有保存"
                                                     : writeFailureText(path_, error));
    auto saver = std::make_unique<Saver>();
    saver->target = *target;
    saver->prefix = tempPrefix(saver->target);
    struct stat old {};
    const bool exists = ::stat(saver->target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Status::failure(writeFailureText(path_, EISDIR));

    const std::string folder = folderOf(saver->target);
    removeLeftovers(folder, saver->prefix);
    saver->fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (saver->fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        if (const int failed = saver->named([&](const std::string& name) {
                saver->fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
                return saver->fd >= 0;
            }))
            return Status::failure(writeFailureText(path_, failed));
    }
    if (saver->fd < 0)
        return Status::failure(writeFailureText(path_, errno));
    const std::optional<mode_t> mode = mode_    ? mode_
                                       : exists ? std::optional<mode_t>(old.st_mode & 07777)
                                                : std::nullopt;
    if (mode && ::fchmod(saver->fd, *mode) != 0)
        return Status::failure(writeFailureText(path_, errno));
    saver_ = std::move(saver);
    return success();
}

bool AtomicFile::writeAt(uint64_t offset, std::span<const uint8_t> bytes)
{
    if (!saver_ || error_ != 0)
        return false;
    const int fd = saver_->fd;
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
    if (error_ == 0 && ::fsync(saver->fd) != 0)
        error_ = errno;
    if (error_ == 0 && saver->tempPath.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(saver->fd);
        error_ = saver->named([&](const std::string& name) {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
    }
    if (error_ == 0 && ::rename(saver->tempPath.c_str(), saver->target.c_str()) != 0)
        error_ = errno;
    if (error_ != 0)
        return Status::failure(writeFailureText(path_, error_)); // the unsaved temporary file goes with saver
    saver->tempPath.clear();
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
