#pragma once
// Network adapters as the kernel lists them under /sys/class/net.

#include <string>
#include <vector>

// Hardware address (12 upper-case hex digits) of every wired Ethernet interface with a non-zero address,
// in interface index order. Loopback, wireless and all-zero addresses are left out.
std::vector<std::string> ethernetAddresses(const std::string& sysfsNetRoot = "/sys/class/net");

// The host's local IPv4 addresses: up, not loopback, in the order the system lists them.
std::vector<std::string> localIpv4Addresses();
