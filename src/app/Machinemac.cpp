#include "app/Machinemac.h"

#include "platform/Adapters.h"

#include <cstdlib>

std::string GetMacAddress(const std::string& sysfsNetRoot)
{
    std::string root = sysfsNetRoot;
    if (root.empty()) {
        const char* env = std::getenv("TELLURA_SYSFS_NET");
        root = env && *env ? env : "/sys/class/net";
    }
    auto found = ethernetAddresses(root);
    return found.empty() ? std::string() : found.front();
}
