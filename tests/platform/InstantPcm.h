#pragma once
// A sound device that takes every sample at once and says nothing is queued, as ALSA's "null" does; it
// can be made to fail.

#include "platform/AudioLib.h"

#include <atomic>

struct InstantPcm : PcmDevice {
    std::atomic<long> taken{0};
    std::atomic<bool> failing{false};
    bool open() override { return true; }
    long write(const int16_t*, long count, std::string& error) override
    {
        if (failing) {
            error = "No such device";
            return -19;
        }
        taken += count;
        return count;
    }
    long delay() override { return 0; }
    void drop() override {}
    void close() override {}
};
