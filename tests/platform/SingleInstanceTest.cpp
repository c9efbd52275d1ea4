#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <filesystem>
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
