#include "cards/CardPacket.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

const Mac kMac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

// The expected datagram: given bytes at given offsets, zero everywhere else.
std::vector<uint8_t> expected(size_t length, const std::map<size_t, std::vector<uint8_t>>& runs)
{
    std::vector<uint8_t> bytes(length, 0);
    for (const auto& [at, run] : runs)
        std::copy(run.begin(), run.end(), bytes.begin() + at);
    return bytes;
}

std::vector<uint8_t> sent(const PacketBuffer& b, size_t n) { return {b.bytes.begin(), b.bytes.begin() + n}; }

const std::vector<uint8_t> kMacBytes(kMac.begin(), kMac.end());

} // namespace

TEST(CardPacket, ShortCommandsMatchTheirByteTables)
{
    struct Row {
        const char* name;
        std::function<size_t(PacketBuffer&)> build;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Row> rows{
        {"connect", [](PacketBuffer& b) { return b.connect(kMac); }, expected(20, {{0, {0xA1, 0xA1}}, {2, kMacBytes}})},
        {"disconnect yes", [](PacketBuffer& b) { return b.disconnect(kMac, true); },
         expected(20, {{0, {0xA2, 0xA2}}, {2, kMacBytes}, {8, {'y', 'e', 's'}}})},
        {"disconnect no", [](PacketBuffer& b) { return b.disconnect(kMac, false); },
         expected(20, {{0, {0xA2, 0xA2}}, {2, kMacBytes}, {8, {'n', 'o'}}})},
        {"no after yes keeps its zero byte",
         [](PacketBuffer& b) {
             b.disconnect(kMac, true);
             return b.disconnect(kMac, false);
         },
         expected(20, {{0, {0xA2, 0xA2}}, {2, kMacBytes}, {8, {'n', 'o', 0}}})},
        {"sync mode", [](PacketBuffer& b) { return b.syncMode(kMac); }, expected(20, {{0, {0x09, 0x09}}, {2, kMacBytes}})},
        {"offline mode", [](PacketBuffer& b) { return b.offlineMode(kMac); }, expected(20, {{0, {0x0A, 0x0A}}, {2, kMacBytes}})},
        {"brightness", [](PacketBuffer& b) { return b.brightness(kMac, 16); },
         expected(20, {{0, {0x18, 0x18}}, {2, kMacBytes}, {8, {16}}})},
        {"set role 1", [](PacketBuffer& b) { return b.setRole(kMac, 1); },
         expected(20, {{0, {0x19, 0x19}}, {2, kMacBytes}, {8, {1, 1}}})},
        {"set role 2", [](PacketBuffer& b) { return b.setRole(kMac, 2); },
         expected(20, {{0, {0x19, 0x19}}, {2, kMacBytes}, {8, {2, 2}}})},
        {"set role out of range is 0", [](PacketBuffer& b) { return b.setRole(kMac, 7); },
         expected(20, {{0, {0x19, 0x19}}, {2, kMacBytes}})},
        {"switch buffer", [](PacketBuffer& b) { return b.switchBuffer(kMac, 3, 10, 5, 0x0140, 0xFE); },
         expected(14, {{0, {0x04, 0x04}}, {2, kMacBytes}, {8, {3, 10, 5, 0x40, 0x01, 0xFE}}})},
    };
    for (const auto& row : rows) {
        PacketBuffer buffer;
        buffer.bytes.fill(0xCC); // whatever a previous command left
        size_t n = row.build(buffer);
        EXPECT_EQ(sent(buffer, n), row.bytes) << row.name;
    }
}

TEST(CardPacket, LoadParamsCarriesTheBlockAfterTheMac)
{
    PacketBuffer buffer;
    CardParamsBlock block{};
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(buffer.loadParams(kMac, block), 520u);
    EXPECT_EQ(buffer.bytes[0], 0x08);
    EXPECT_EQ(buffer.bytes[1], 0x08);
    EXPECT_TRUE(std::equal(kMac.begin(), kMac.end(), buffer.bytes.begin() + 2));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.bytes.begin() + 8));
}

TEST(CardPacket, FrameDataAndFlashWriteLayouts)
{
    PacketBuffer buffer;
    std::vector<uint8_t> data(1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);

    ASSERT_EQ(buffer.frameData(kMac, 0x0132, 768, data, 9), 1039u);
    // Page twice little-endian, length big-endian; a tail packet still carries the following bytes.
    EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.begin() + 8, buffer.bytes.begin() + 14),
              (std::vector<uint8_t>{0x32, 0x01, 0x32, 0x01, 0x03, 0x00}));
    EXPECT_EQ(buffer.bytes[14 + 1023], 0xFF);
    EXPECT_EQ(buffer.bytes[1038], 9);

    ASSERT_EQ(buffer.writeFlash(kMac, 0x0000B400, 10, data, 200), 1039u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.begin() + 8, buffer.bytes.begin() + 14),
              (std::vector<uint8_t>{0x00, 0xB4, 0x00, 0x00, 0x0A, 0x00}));
    EXPECT_EQ(buffer.bytes[14 + 9], 9);
    EXPECT_EQ(buffer.bytes[14 + 10], 0); // a short chunk's field is zero after its data
    EXPECT_EQ(buffer.bytes[1038], 200);
}

TEST(CardPacket, MacReadBackFromAListLine)
{
    struct Row {
        const char* line;
        Mac mac;
        const char* address;
    };
    const Row rows[] = {
        {"mac:00-1A-2B-3C-4D-5E 舞台屏->2A卡", kMac, "00-1A-2B-3C-4D-5E"},
        {"mac:ff-0a-zz-10-G1-01 x->U卡", {0xFF, 0x0A, 0, 0x10, 0, 0x01}, "ff-0a-zz-10-G1-01"},
        {"mac:12-34", {0x12, 0x34, 0, 0, 0, 0}, "12-34"},
        {"", {}, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(macFromListLine(row.line), row.mac) << row.line;
        EXPECT_EQ(addressTextOfLine(row.line), row.address) << row.line;
    }
    EXPECT_EQ(macText(kMac), "00-1A-2B-3C-4D-5E");
}
