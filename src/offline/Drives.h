#pragma once
// The removable drives: mounted file systems whose block device (or the disk it is a partition of) the
// kernel reports as removable. Listed by mount path, in the order of the mount table.

#include <string>
#include <vector>

struct DriveSources {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysBlock = "/sys/block";
};

std::vector<std::string> removableDrives(const DriveSources& sources = {});
