/*
 * Collects the host's network identity from two sources: sysfs text files for hardware addresses
 * and getifaddrs() for IPv4 addresses. Entries that do not qualify are skipped one by one. A
 * source that cannot be opened gives an empty list, not an error.
 */
#include "platform/Adapters.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing attribute simply fails the
// caller's test.
std::string readLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

constexpr const char* kEthernetType = "1"; // ARPHRD_ETHER

} // namespace

std::vector<std::string> ethernetAddresses(const std::string& sysfsNetRoot)
{
    struct Found {
        long index;
        std::string name;
        std::string address;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(sysfsNetRoot, ec)) {
        const fs::path dir = entry.path();
        if (dir.filename() == "lo" || readLine(dir / "type") != kEthernetType)
            continue;
        // Wireless cards usually report the Ethernet type too, so the type test alone would let
        // them in.
        if (fs::exists(dir / "wireless", ec) || fs::exists(dir / "phy80211", ec))
            continue;
        std::string hex;
        // Drops the separators and raises the case: "0a:1b" becomes "0A1B".
        for (char c : readLine(dir / "address"))
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (hex.size() != 12 || hex == std::string(12, '0'))
            continue;
        long index = 0;
        // stol throws on empty or non-numeric text; such an interface gets 0 and sorts ahead of
        // real indexes, which start at 1.
        try {
            index = std::stol(readLine(dir / "ifindex"));
        } catch (...) {
            index = 0;
        }
        found.push_back({index, dir.filename().string(), hex});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.index != b.index ? a.index < b.index : a.name < b.name; });
    std::vector<std::string> result;
    for (auto& f : found)
        result.push_back(std::move(f.address));
    return result;
}

std::vector<std::string> localIpv4Addresses()
{
    std::vector<std::string> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // ifa_addr is null for an interface without an address.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        // An address carried by two interfaces is listed once.
        if (std::find(result.begin(), result.end(), text) == result.end())
            result.emplace_back(text);
    }
    freeifaddrs(list);
    return result;
}
