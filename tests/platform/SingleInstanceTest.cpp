#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string freshFolder()
{
    auto dir = std::filesystem::temp_directory_path() / ("tellura-lock-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace

TEST(SingleInstance, SecondHolderSeesTheFirst)
{
    const std::string folder = freshFolder();
    SingleInstanceLock first(folder);
    ASSERT_EQ(first.acquire(), SingleInstanceLock::Outcome::Acquired);
    {
        SingleInstanceLock second(folder);
        EXPECT_EQ(second.acquire(), SingleInstanceLock::Outcome::AlreadyRunning);
    }
    std::filesystem::remove_all(folder);
}

TEST(SingleInstance, AnUncreatableLockIsAnErrorNotASecondCopy)
{
    SingleInstanceLock lock("/nonexistent-folder/deeper");
    EXPECT_EQ(lock.acquire(), SingleInstanceLock::Outcome::Failed);
    EXPECT_NE(lock.error().find("RunOnlyOneTellura"), std::string::npos);
}

TEST(SingleInstance, AnotherUsersCopyNeitherBlocksNorIsBlocked)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a second user id";
    // A folder every user may write, as /tmp is, standing in for it when XDG_RUNTIME_DIR is not set.
    const std::filesystem::path shared = freshFolder() + "/shared";
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);

    ::unsetenv("XDG_RUNTIME_DIR");
    SingleInstanceLock mine(SingleInstanceLock::defaultFolder(shared.string()));
    ASSERT_EQ(mine.acquire(), SingleInstanceLock::Outcome::Acquired) << mine.error();

    // Another user starts while this copy runs, and then this user starts while that one runs.
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        SingleInstanceLock theirs(SingleInstanceLock::defaultFolder(shared.string()));
        if (theirs.acquire() != SingleInstanceLock::Outcome::Acquired)
            _exit(11);
        SingleInstanceLock again(SingleInstanceLock::defaultFolder(shared.string()));
        _exit(again.acquire() == SingleInstanceLock::Outcome::AlreadyRunning ? 0 : 12);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no second user, 11: blocked by the first user, 12: no lock at all";
    const auto entries = std::distance(std::filesystem::directory_iterator(shared), std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 2) << "one folder per user";
    std::filesystem::remove_all(freshFolder());
}
