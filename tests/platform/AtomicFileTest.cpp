/*
 * Checks that a save through AtomicFile or writeFileAtomically leaves either the complete new
 * content or the old file untouched. Faults come from two directions: the file system, through
 * links, permissions, small disks and size limits, and the system calls, through this binary's own
 * pwrite and fsync. The fault settings are global, so a test that arms them resets them before its
 * next assertion. Cases that need root are skipped or staged differently without it.
 */
#include "platform/AtomicFile.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// This binary's own pwrite and fsync, to give the save what a disk or a signal can: an interrupted or
// short write, a failed sync. They pass through unless a test arms them.
namespace syscallfaults {
int pwriteInterruptions = 0; // the next calls fail with EINTR
size_t pwriteAtMost = 0;     // a write passes at most this many bytes (0: all)
int fsyncError = 0;
} // namespace syscallfaults

// Defined in the executable, this pwrite is found before the C library's. It reaches the kernel
// through syscall(), since a call to pwrite would come back here. Each interruption uses up one
// count and writes nothing; the size cap makes a short write, whose smaller return value the
// caller has to notice.
extern "C" ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    if (syscallfaults::pwriteInterruptions > 0) {
        --syscallfaults::pwriteInterruptions;
        errno = EINTR;
        return -1;
    }
    if (syscallfaults::pwriteAtMost != 0)
        count = std::min(count, syscallfaults::pwriteAtMost);
    return syscall(SYS_pwrite64, fd, buf, count, offset);
}

extern "C" int fsync(int fd)
{
    // Stays armed until it is reset, unlike the interruptions, so repeated calls fail too.
    if (syscallfaults::fsyncError != 0) {
        errno = syscallfaults::fsyncError;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;
using namespace filefaults;

// A fresh folder for the running test, named after the process and the test. Two at once in one
// test would share the path, and the second would wipe the first.
struct Folder {
    fs::path path = fs::temp_directory_path() /
                    ("tellura-save-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder()
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder()
    {
        std::error_code ec;
        // A test may have taken the write right from the folder, which would keep its files from
        // being deleted. Errors go to ec because a destructor must not throw.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

const std::string kOld = "old caption\r\n";
const std::string kNew(20000, 'n'); // more than the small disk has room for

} // namespace

TEST(AtomicFile, EveryTargetEndsWithTheNewBytesOrTheOldWhole)
{
    struct Case {
        const char* name;
        // Prepares folder/"show.lrc" with the old bytes; false skips the case (it needs root).
        std::function<bool(const fs::path& folder, std::unique_ptr<SmallDisk>& disk)> setUp;
        const char* reason; // nullptr: the save succeeds
    };
    const fs::path target = "show.lrc";
    const Case cases[] = {
        {"plain file", [&](const fs::path& f, auto&) { put(f / target, kOld); return true; }, nullptr},
        {"symbolic link to a file",
         [&](const fs::path& f, auto&) {
             put(f / "real.lrc", kOld);
             fs::create_symlink("real.lrc", f / target);
             return true;
         },
         nullptr},
        {"a user file <name>.tmp beside it",
         [&](const fs::path& f, auto&) {
             put(f / target, kOld);
             put(f / "show.lrc.tmp", "mine");
             return true;
         },
         nullptr},
        {"read-only folder",
         [&](const fs::path& f, std::unique_ptr<SmallDisk>& disk) {
             if (geteuid() != 0) {
                 // The old file has to be there before the folder loses its write right.
                 put(f / target, kOld);
                 fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
                 return true;
             }
             disk = std::make_unique<SmallDisk>(f, 1 << 20); // root writes into any folder; not on a read-only disk
             if (!disk->mounted())
                 return false;
             put(f / target, kOld);
             return disk->makeReadOnly();
         },
         "磁盘是只读的"},
        {"full disk",
         [&](const fs::path& f, std::unique_ptr<SmallDisk>& disk) {
             // 16384 bytes have room for the 13 old ones but not for the 20000 new ones.
             disk = std::make_unique<SmallDisk>(f, 16384);
             if (!disk->mounted())
                 return false;
             put(f / target, kOld);
             return true;
         },
         "磁盘空间不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        // Declared after folder, so it is destroyed before the folder it was set up in is removed.
        std::unique_ptr<SmallDisk> disk;
        if (!c.setUp(folder.path, disk)) {
            std::cout << "skipped without root: " << c.name << "\n";
            continue;
        }
        const auto before = namesIn(folder.path);
        struct stat old {};
        ::stat((folder.path / target).c_str(), &old);

        const Status saved = writeFileAtomically((folder.path / target).string(), kNew);

        EXPECT_EQ(contents(folder.path / target), c.reason ? kOld : kNew);
        EXPECT_EQ(namesIn(folder.path), before) << "a temporary file was left or a file replaced";
        if (fs::exists(folder.path / "show.lrc.tmp")) {
            EXPECT_EQ(contents(folder.path / "show.lrc.tmp"), "mine");
        }
        if (c.reason == nullptr) {
            EXPECT_TRUE(saved.ok()) << saved.error();
            struct stat now {};
            ::stat((folder.path / target).c_str(), &now);
            EXPECT_EQ(now.st_mode, old.st_mode) << "permissions kept";
            EXPECT_EQ(fs::is_symlink(folder.path / target), std::string(c.name).starts_with("symbolic"));
        } else {
            ASSERT_FALSE(saved.ok());
            // Without root the read-only case is made with permissions and not with a read-only
            // disk, so the system gives another reason.
            const std::string reason = geteuid() == 0 ? c.reason : "没有权限";
            EXPECT_EQ(saved.error(), "无法写入 " + (folder.path / target).string() + "：" + reason);
        }
    }
}

TEST(AtomicFile, PiecesAtOffsetsBecomeTheFileOnlyAtCommit)
{
    Folder folder;
    const fs::path target = folder.path / "zim_h.bin";
    put(target, "earlier");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        // Leaving the block without commit() must discard what was appended and remove the
        // temporary file.
        AtomicFile dropped(target.string());
        ASSERT_TRUE(dropped.open().ok());
        EXPECT_TRUE(dropped.append("never committed"));
    }
    EXPECT_EQ(contents(target), "earlier");
    EXPECT_EQ(namesIn(folder.path), std::set<std::string>{"zim_h.bin"});

    AtomicFile file(target.string(), 0600);
    ASSERT_TRUE(file.open().ok());
    const uint8_t tail[] = {'c', 'd'};
    const uint8_t head[] = {'a', 'b'};
    // The end is written before the beginning, so the offset decides and not the order of the
    // calls.
    EXPECT_TRUE(file.writeAt(2, tail));
    EXPECT_TRUE(file.writeAt(0, head));
    ASSERT_TRUE(file.commit().ok());
    EXPECT_EQ(contents(target), "abcd");
    // The mode 0600 given to the constructor wins over the 0640 the file had before.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "a file of secrets gets its own mode";

    AtomicFile failed(target.string());
    ASSERT_TRUE(failed.open().ok());
    // A fault reported from outside makes commit() fail although the file was opened without
    // error.
    failed.fail(EFBIG);
    EXPECT_FALSE(failed.commit().ok());
    EXPECT_EQ(contents(target), "abcd");
}

TEST(AtomicFile, AMissingFolderIsSaidInChineseAnUncommonFaultInTheSystemsWords)
{
    EXPECT_EQ(writeFileAtomically("/nonexistent-folder/a.lrc", "x").error(), "无法写入 /nonexistent-folder/a.lrc：文件夹不存在");

    Folder folder;
    const fs::path target = folder.path / "a.lrc";
    put(target, kOld);
    // Set after the 13 old bytes are written, because they would already exceed it.
    FileSizeLimit limit(4);
    EXPECT_EQ(writeFileAtomically(target.string(), kNew).error(),
              "无法写入 " + target.string() + "：" + std::strerror(EFBIG));
    EXPECT_EQ(contents(target), kOld);
}

TEST(AtomicFile, OnlyLinksOfTheUserOrTheSystemAreFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    struct Case {
        const char* name;
        std::vector<uid_t> chain; // owners of the links from the saved name to the file, in order
        bool followed;
    };
    // Uid 0 is the user running the test, as the check above ensures. One foreign link in the
    // chain, first or last, is enough for a refusal.
    const Case cases[] = {
        {"the user's own link", {0}, true},
        {"another user's link", {65534}, false},
        {"the user's link to another user's link", {0, 65534}, false},
        {"another user's link to the user's link", {65534, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const fs::path file = folder.path / "operator.lrc";
        put(file, kOld);
        fs::path next = file;
        // Built from the file outwards, last link first. For {0, 65534}, link1 points to the file
        // and belongs to 65534, link0 points to link1 and belongs to 0, and the save is given
        // link0. Comparing before the decrement ends the loop without using a wrapped k.
        for (size_t k = c.chain.size(); k-- > 0;) {
            const fs::path link = folder.path / ("link" + std::to_string(k) + ".lrc");
            fs::create_symlink(next.filename(), link);
            // lchown changes the link itself; chown would follow it to the file.
            ASSERT_EQ(::lchown(link.c_str(), c.chain[k], c.chain[k]), 0);
            next = link;
        }
        const auto before = namesIn(folder.path);

        const Status saved = writeFileAtomically(next.string(), kNew);

        EXPECT_EQ(contents(file), c.followed ? kNew : kOld);
        EXPECT_EQ(namesIn(folder.path), before);
        EXPECT_TRUE(fs::is_symlink(next));
        if (c.followed)
            EXPECT_TRUE(saved.ok()) << saved.error();
        else
            EXPECT_EQ(saved.error(), "无法写入 " + next.string() + "：它是另一个用户建立的链接，没有保存");
    }
}

TEST(AtomicFile, TheNextSaveRemovesWhatAnInterruptedOneLeft)
{
    Folder folder;
    const fs::path target = folder.path / "show.lrc";
    put(target, kOld);
    // What a save killed between naming its temporary file and renaming it leaves, beside files that only
    // look alike: another file's, a user's, a name of another length, a folder.
    const std::string leftover = ".show.lrc.tellura-Ab3dE9";
    put(folder.path / leftover, kNew);
    put(folder.path / ".other.lrc.tellura-Ab3dE9", "x");
    put(folder.path / "show.lrc.Ab3dE9", "mine");
    put(folder.path / ".show.lrc.tellura-Ab3dE", "x");
    fs::create_directory(folder.path / ".show.lrc.tellura-dir123");
    std::set<std::string> kept = {"show.lrc", ".other.lrc.tellura-Ab3dE9", "show.lrc.Ab3dE9",
                                  ".show.lrc.tellura-Ab3dE", ".show.lrc.tellura-dir123"};
    if (geteuid() == 0) { // another user's file of that name is not this user's save
        put(folder.path / ".show.lrc.tellura-Theirs", "x");
        ASSERT_EQ(::chown((folder.path / ".show.lrc.tellura-Theirs").c_str(), 65534, 65534), 0);
        kept.insert(".show.lrc.tellura-Theirs");
    }

    ASSERT_TRUE(writeFileAtomically(target.string(), "new").ok());
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(namesIn(folder.path), kept);
}

TEST(AtomicFile, InterruptedAndShortWritesAreResumedAFailedSyncOrCommitIsAFailure)
{
    Folder folder;
    const fs::path target = folder.path / "a.lrc";
    put(target, kOld);
    {
        // Three calls fail before a byte is written, then at most 7 bytes pass per call, so the
        // 20000 bytes take at least 2858 writes, each continuing where the last one stopped.
        syscallfaults::pwriteInterruptions = 3;
        syscallfaults::pwriteAtMost = 7;
        const Status saved = writeFileAtomically(target.string(), kNew);
        // Reset before ASSERT_TRUE, which leaves the test on failure and would hand the faults on
        // to later tests.
        syscallfaults::pwriteInterruptions = 0;
        syscallfaults::pwriteAtMost = 0;
        ASSERT_TRUE(saved.ok()) << saved.error();
        EXPECT_EQ(contents(target), kNew);
    }
    {
        syscallfaults::fsyncError = EIO;
        // The two texts change places here: the target holds kNew from the block above, and kOld
        // is the one that must not arrive.
        const Status saved = writeFileAtomically(target.string(), kOld);
        syscallfaults::fsyncError = 0;
        EXPECT_EQ(saved.error(), "无法写入 " + target.string() + "：" + std::strerror(EIO));
        EXPECT_EQ(contents(target), kNew);
    }
    {
        // The stick pulled between the last write and the rename.
        const fs::path stick = folder.path / "stick";
        fs::create_directories(stick);
        AtomicFile file((stick / "b.lrc").string());
        ASSERT_TRUE(file.open().ok());
        ASSERT_TRUE(file.append(kOld));
        fs::remove_all(stick);
        EXPECT_EQ(file.commit().error(), "无法写入 " + (stick / "b.lrc").string() + "：文件夹不存在");
    }
}
