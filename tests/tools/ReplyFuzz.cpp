// libFuzzer target: any datagram, under every awaited reply code, through the screens' dispatchers and the
// search-reply steps. Built and run briefly by scripts/test when clang is installed.

#include "cards/CardNet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CardTables tables;
    static CardNet net(tables, [] {
        CardNetConfig config;
        config.localAddresses = [] { return std::vector<std::string>{}; };
        return config;
    }());
    static const int codes[] = {0, 1, 2, 3, 4, 8, 9, 10, 25, 254, 77};
    if (size == 0)
        return 0;
    // The first byte picks the code and the sequence bytes; the rest is the datagram.
    ScreenId id = kAllScreens[data[0] % 3];
    net.link(id).ExpectedReply = codes[data[0] % (sizeof codes / sizeof *codes)];
    net.link(id).ExpectedSeq = data[0];
    net.ScreenLink_h().ExpectedSeq = data[0] ^ 0x5A;
    net.link(id).Acknowledged = false;
    net.Dispatch(id, std::span<const uint8_t>(data + 1, size - 1), "10.0.0.2", data[0] & 1 ? "10.0.0.2" : "10.0.0.1");
    if (tables.lines(id).size() == size_t(kMaxCards))
        tables.clearList(id);
    return 0;
}
