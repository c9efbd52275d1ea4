/*
 * Exercises the lock that allows one running copy per user, and the rules for the folder its lock
 * file goes in. Two lock objects in one process already exclude each other, so most cases need no
 * second process; only the test with another user forks. A lock counts as held while its object
 * lives, so the first holder stays in scope while the second tries. Tests of the default folder
 * begin with a StartEnvironment, since that folder depends on process-wide environment variables.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string freshFolder()
{
    // The name depends only on the process id and an existing folder is accepted, so repeated
    // calls in one process return the same path.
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

// Failing to lock must stay distinct from AlreadyRunning, or a user with an unusable folder would
// be told that another copy is open. The error has to name the lock file; only the fixed prefix is
// compared because the user id follows it.
TEST(SingleInstance, AnUncreatableLockIsAnErrorNotASecondCopy)
{
    SingleInstanceLock lock("/nonexistent-folder/deeper");
    EXPECT_EQ(lock.acquire(), SingleInstanceLock::Outcome::Failed);
    EXPECT_NE(lock.error().find("RunOnlyOneTellura"), std::string::npos);
}

// The environment of one start: a home of the test's own and the runtime folder it names.
struct StartEnvironment {
    // Must stay declared before home, whose initialiser reads it.
    std::filesystem::path root = freshFolder() + "/env";
    std::filesystem::path home = root / "home";

    // Clears both XDG variables, so nothing from the session or from an earlier case decides the
    // folder. Creating home creates root as well.
    StartEnvironment()
    {
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // Locks declared after the environment are destroyed before it, so the tree goes only once
    // they are gone.
    ~StartEnvironment() { std::filesystem::remove_all(root); }
    // Only computes the path. The folder is not created here, so a successful acquire shows that
    // the lock makes it.
    std::string stateFolder() const { return (home / ".local/state/tellura").string(); }
};

// In each case the runtime folder is unset or unfit, and the lock must fall back to the state
// folder and still work there instead of failing.
TEST(SingleInstance, NoRuntimeFolderOfTheUsersOwnLocksInTheStateFolder)
{
    namespace fs = std::filesystem;
    using Runtime = std::optional<std::string>; // the XDG_RUNTIME_DIR to set, if any
    struct Case {
        const char* name;
        std::function<Runtime(const fs::path& root)> runtime;
    };
    const Case cases[] = {
        {"unset", [](const fs::path&) { return Runtime(); }},
        {"empty", [](const fs::path&) { return Runtime(""); }},
        {"missing", [](const fs::path& root) { return Runtime((root / "no-such-folder").string()); }},
        {"a plain file",
         [](const fs::path& root) {
             std::ofstream(root / "file") << "x";
             return Runtime((root / "file").string());
         }},
        {"a link to a folder of the user's",
         [](const fs::path& root) {
             // The target is the user's own with owner-only access, so the link is the only thing
             // that can rule this folder out.
             fs::create_directories(root / "target");
             fs::permissions(root / "target", fs::perms::owner_all);
             fs::create_directory_symlink(root / "target", root / "link");
             return Runtime((root / "link").string());
         }},
        {"a folder every user may write, the lock's name taken there by a link",
         [](const fs::path& root) {
             fs::create_directories(root / "shared");
             // Open to all with the sticky bit, like /tmp: others can create names here but not
             // remove the user's.
             fs::permissions(root / "shared", fs::perms::all | fs::perms::sticky_bit);
             fs::create_symlink("/etc/passwd", root / "shared" / ("RunOnlyOneTellura-" + std::to_string(geteuid())));
             return Runtime((root / "shared").string());
         }},
        {"another user's folder",
         [](const fs::path& root) {
             fs::create_directories(root / "theirs");
             fs::permissions(root / "theirs", fs::perms::owner_all);
             if (geteuid() != 0 || ::chown((root / "theirs").c_str(), 65534, 65534) != 0)
                 return Runtime(); // stands for itself only where the test may give a folder away
             return Runtime((root / "theirs").string());
         }},
    };
    for (const Case& c : cases) {
        StartEnvironment env;
        // No value leaves the variable unset, while an empty string is a value and gets set, so
        // the "unset" and "empty" rows differ.
        if (const auto runtime = c.runtime(env.root))
            ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
        EXPECT_EQ(SingleInstanceLock::defaultFolder(), env.stateFolder()) << c.name;
        SingleInstanceLock first;
        ASSERT_EQ(first.acquire(), SingleInstanceLock::Outcome::Acquired) << c.name << ": " << first.error();
        // The new state folder must be open to its owner alone, mode 0700. The mask drops special
        // bits such as setgid, which a parent folder may pass on.
        EXPECT_EQ(fs::status(env.stateFolder()).permissions() & fs::perms::all, fs::perms::owner_all) << c.name;
        SingleInstanceLock second;
        EXPECT_EQ(second.acquire(), SingleInstanceLock::Outcome::AlreadyRunning) << c.name;
    }
}

// Here the folder is given explicitly, so there is no fallback: acquire must fail, name the lock
// file in its error and leave whatever a link points at untouched.
TEST(SingleInstance, AFolderOrLockFileOthersCouldTakeOrRedirectIsRefused)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Makes the folder to lock in below root; "" where the case cannot be made here.
        std::function<std::string(const fs::path& root)> folder;
    };
    // For user id 1000 this is "RunOnlyOneTellura-1000". The links below must carry the exact
    // name, or the lock would create its own file beside them and succeed.
    const std::string lockName = "RunOnlyOneTellura-" + std::to_string(geteuid());
    const Case cases[] = {
        {"another user's folder",
         [](const fs::path& root) {
             fs::create_directories(root / "theirs");
             fs::permissions(root / "theirs", fs::perms::owner_all);
             if (geteuid() != 0 || ::chown((root / "theirs").c_str(), 65534, 65534) != 0)
                 return std::string();
             return (root / "theirs").string();
         }},
        {"a link in place of the folder",
         [](const fs::path& root) {
             fs::create_directories(root / "target");
             fs::permissions(root / "target", fs::perms::owner_all);
             fs::create_directory_symlink(root / "target", root / "link");
             return (root / "link").string();
         }},
        {"a link in place of the lock file, to a file not there yet",
         [&](const fs::path& root) {
             fs::create_directories(root / "own");
             // The target doesn't exist, so an open that followed the link with permission to
             // create would make a file there.
             fs::create_symlink(root / "target", root / "own" / lockName);
             return (root / "own").string();
         }},
        {"a link in place of the lock file, to a file of the user's",
         [&](const fs::path& root) {
             fs::create_directories(root / "own");
             std::ofstream(root / "target") << "the user's";
             fs::create_symlink(root / "target", root / "own" / lockName);
             return (root / "own").string();
         }},
    };
    for (const Case& c : cases) {
        StartEnvironment env;
        const std::string folder = c.folder(env.root);
        if (folder.empty())
            continue; // giving a folder away needs root
        SingleInstanceLock lock(folder);
        EXPECT_EQ(lock.acquire(), SingleInstanceLock::Outcome::Failed) << c.name;
        EXPECT_NE(lock.error().find(lockName), std::string::npos) << c.name << ": " << lock.error();
        EXPECT_FALSE(fs::exists(env.root / "theirs" / lockName)) << c.name << ": nothing made in their folder";
        EXPECT_FALSE(fs::exists(env.root / "target" / lockName)) << c.name << ": nothing made through the link";
        // The target is a regular file only in the last case, where its text must survive.
        // Elsewhere it is missing or, for the linked folder, a directory, and both satisfy the
        // check in the other branch.
        if (fs::is_regular_file(env.root / "target")) {
            std::ifstream in(env.root / "target");
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "the user's") << c.name << ": the link's target is left as it was";
        } else {
            EXPECT_FALSE(fs::exists(env.root / "target") && !fs::is_directory(env.root / "target"))
                << c.name << ": no file made at the link's target";
        }
    }
}

// A fit runtime folder is used as it stands, while a state home gets "tellura" appended. The
// runtime folder takes precedence, so it is unset before the state home is tried.
TEST(SingleInstance, AnOwnRuntimeFolderOrStateHomeIsUsed)
{
    StartEnvironment env;
    const auto runtime = env.root / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(SingleInstanceLock::defaultFolder(), runtime.string());

    ::unsetenv("XDG_RUNTIME_DIR");
    const auto state = env.root / "state";
    std::filesystem::create_directories(state);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    EXPECT_EQ(SingleInstanceLock::defaultFolder(), (state / "tellura").string());
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(SingleInstanceLock::defaultFolder(), env.stateFolder()) << "a relative XDG_STATE_HOME counts as unset";
}

TEST(SingleInstance, AnotherUsersCopyNeitherBlocksNorIsBlocked)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a second user id";
    StartEnvironment env;
    // Both name a folder every user may write, as a runtime folder no login manager made would be.
    const auto shared = env.root / "shared";
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    ::setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
    const auto theirHome = env.root / "their-home";
    std::filesystem::create_directories(theirHome);
    // The second user must own this home to be able to create a state folder in it.
    ASSERT_EQ(::chown(theirHome.c_str(), 65534, 65534), 0);

    SingleInstanceLock mine;
    ASSERT_EQ(mine.acquire(), SingleInstanceLock::Outcome::Acquired) << mine.error();

    // Another user starts while this copy runs, and then this user starts while that one runs.
    const pid_t child = fork();
    if (child == 0) {
        ::setenv("HOME", theirHome.c_str(), 1);
        // The group goes first: once setuid has given up root, setgid would be refused. Both exits
        // here use _exit so that the child neither runs the remaining tests nor destroys the
        // parent's environment folder.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        SingleInstanceLock theirs;
        if (theirs.acquire() != SingleInstanceLock::Outcome::Acquired)
            _exit(11);
        SingleInstanceLock again;
        _exit(again.acquire() == SingleInstanceLock::Outcome::AlreadyRunning ? 0 : 12);
    }
    // If waitpid fails, -1 stays and reads as exit code 255, not as success.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no second user, 11: blocked by the first user, 12: no lock at all";
    EXPECT_TRUE(std::filesystem::is_empty(shared)) << "nothing is made in the shared folder";
    // The child inherited the first lock through fork and has exited by now; that must not have
    // released it for this user.
    SingleInstanceLock again;
    EXPECT_EQ(again.acquire(), SingleInstanceLock::Outcome::AlreadyRunning);
}
