/*
 * Builds throwaway folder trees in the shape of Linux's /sys/class/net and checks which address
 * GetMacAddress picks from them. makeSysfs writes one folder per FakeInterface, and the table test
 * probes each tree and then deletes it. The adapter wanted is wired Ethernet with a non-zero
 * address; the lower ifindex wins, and no match gives an empty string.
 */
#include "app/Machinemac.h"
#include "platform/Adapters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct FakeInterface {
    std::string name;
    std::string type;
    std::string address;
    int index;
    bool wireless = false;
};

fs::path makeSysfs(const std::string& tag, const std::vector<FakeInterface>& interfaces)
{
    // The process id keeps parallel runs apart, the tag the cases of one run.
    fs::path root = fs::temp_directory_path() / ("tellura-sysfs-" + std::to_string(getpid()) + tag);
    fs::remove_all(root);
    for (const auto& i : interfaces) {
        fs::create_directories(root / i.name);
        std::ofstream(root / i.name / "type") << i.type << "\n";
        std::ofstream(root / i.name / "address") << i.address << "\n";
        std::ofstream(root / i.name / "ifindex") << i.index << "\n";
        // A wireless adapter has type 1 like a wired one; this subfolder alone tells them apart.
        if (i.wireless)
            fs::create_directories(root / i.name / "wireless");
    }
    return root;
}

} // namespace

TEST(AdapterProbe, FindsTheFirstWiredEthernetAdapter)
{
    const FakeInterface lo{"lo", "772", "00:00:00:00:00:00", 1};
    struct Case {
        const char* name;
        std::vector<FakeInterface> interfaces;
        // Twelve capital hex digits without the colons.
        std::string expected;
    } cases[] = {
        {"only loopback", {lo}, ""},
        {"ethernet with an all-zero address", {lo, {"eth0", "1", "00:00:00:00:00:00", 2}}, ""},
        {"wireless plus ethernet",
         {lo, {"wlan0", "1", "a0:b1:c2:d3:e4:f5", 2, true}, {"eth0", "1", "02:fc:00:00:00:01", 3}},
         "02FC00000001"},
        {"two ethernet adapters by index",
         {{"eth1", "1", "02:00:00:00:00:02", 5}, {"eth0", "1", "02:00:00:00:00:01", 4}},
         "020000000001"},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::path root = makeSysfs(std::to_string(n++), c.interfaces);
        EXPECT_EQ(GetMacAddress(root.string()), c.expected) << c.name;
        fs::remove_all(root);
    }
}

TEST(AdapterProbe, MissingRootMeansNoAdapter)
{
    EXPECT_EQ(GetMacAddress("/nonexistent-sysfs"), "");
}
