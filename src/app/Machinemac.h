#pragma once
// The program talks to its cards over the local Ethernet, so it refuses to start without an adapter.

#include <string>

// The first wired Ethernet adapter's address as 12 hex digits, or empty when there is none.
// TELLURA_SYSFS_NET may name another sysfs root (for trying the program in a network namespace).
std::string GetMacAddress(const std::string& sysfsNetRoot = {});
