#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, AppDirFollowsWhereTheProgramMayWrite)
{
    const struct {
        const char* name;
        AppDirSources sources;
        const char* appDir;
    } cases[] = {
        {"writable program folder", {"", "/work/build/", true, "/x/data", "/home/op"}, "/work/build/"},
        {"read-only program folder", {"", "/usr/bin/", false, "", "/home/op"}, "/home/op/.local/share/tellura/"},
        {"read-only, XDG_DATA_HOME set", {"", "/usr/bin/", false, "/data/op", "/home/op"}, "/data/op/tellura/"},
        {"read-only, XDG_DATA_HOME with a slash", {"", "/usr/bin/", false, "/data/op/", "/home/op"},
         "/data/op/tellura/"},
        {"read-only, relative XDG_DATA_HOME", {"", "/usr/bin/", false, "data", "/home/op"},
         "/home/op/.local/share/tellura/"},
        {"TELLURA_HOME over a writable folder", {"/show", "/work/build/", true, "", "/home/op"}, "/show/"},
        {"TELLURA_HOME over a read-only folder", {"/show/", "/usr/bin/", false, "/data/op", "/home/op"}, "/show/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseAppDirectory(c.sources), c.appDir) << c.name;
}
