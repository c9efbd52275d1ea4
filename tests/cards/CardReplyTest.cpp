#include "cards/CardReply.h"
#include "cards/CardTables.h"
#include "platform/Ansi.h"

#include "cards/ReplyBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t drop)
{
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(drop), bytes.end());
    return bytes;
}

CardRecord recordOf(const Mac& mac, std::vector<uint8_t> name, uint8_t length, uint8_t type)
{
    CardRecord r{};
    r[0] = r[1] = 0x07;
    std::copy(mac.begin(), mac.end(), r.begin() + 2);
    r[17] = type;
    r[124] = length;
    std::copy(name.begin(), name.end(), r.begin() + 125);
    return r;
}

std::vector<uint8_t> gbkBytes(const char* text)
{
    AnsiString s = utf8ToAnsiLossy(text);
    return {s.begin(), s.end()};
}

const Mac kMac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

} // namespace

TEST(ReplyDispatch, JudgesEveryCodeByTextAndSequence)
{
    constexpr int own = 0x21, flash = 0x42;
    using V = ReplyVerdict;
    struct Row {
        const char* name;
        int code;
        std::vector<uint8_t> data;
        V verdict;
    };
    const std::vector<Row> rows{
        {"search takes every datagram", 0, {1, 2, 3}, V::SearchReply},
        {"connect", 1, replyOf("连接成功"), V::Acknowledges},
        {"connect with trailing bytes", 1, replyOf("连接成功", 0x99), V::Acknowledges},
        {"connect reply while disconnecting", 2, replyOf("连接成功"), V::Ignored},
        {"disconnect", 2, replyOf("已经断开"), V::Acknowledges},
        {"disconnect truncated", 2, cut(replyOf("已经断开"), 1), V::Ignored},
        {"flash with horizontal sequence", 3, replyOf("写入flash成功", flash), V::Acknowledges},
        {"flash with own sequence", 3, replyOf("写入flash成功", own), V::Ignored},
        {"flash without its sequence byte", 3, replyOf("写入flash成功"), V::Ignored},
        {"sram with own sequence", 3, replyOf("写入sram成功", own), V::Acknowledges},
        {"sram with wrong sequence", 3, replyOf("写入sram成功", own + 1), V::Ignored},
        {"sram without its sequence byte", 3, replyOf("写入sram成功"), V::Ignored},
        {"switch with own sequence", 4, replyOf("交换成功", own), V::Acknowledges},
        {"switch with wrong sequence", 4, replyOf("交换成功", flash), V::Ignored},
        {"switch truncated", 4, replyOf("交换成功"), V::Ignored},
        {"params loaded", 8, replyOf("写flash成功"), V::Acknowledges},
        {"params: wrong text", 8, replyOf("写入flash成功", flash), V::Ignored},
        {"sync mode", 9, replyOf("控制卡同步模式"), V::Acknowledges},
        {"sync mode: offline text", 9, replyOf("控制卡脱机模式"), V::Ignored},
        {"offline mode", 10, replyOf("控制卡脱机模式"), V::Acknowledges},
        {"offline mode: sync text", 10, replyOf("控制卡同步模式"), V::Ignored},
        {"role set", 25, replyOf("设置成功"), V::Acknowledges},
        {"role set truncated", 25, cut(replyOf("设置成功"), 3), V::Ignored},
        {"brightness awaits nothing", 254, replyOf("连接成功"), V::Ignored},
        {"unknown code", 7, replyOf("连接成功"), V::Ignored},
        {"empty datagram", 1, {}, V::Ignored},
        {"header only", 4, {0, 0}, V::Ignored},
    };
    for (const auto& row : rows)
        EXPECT_EQ(judgeReply(row.code, own, flash, row.data), row.verdict) << row.name;

    // A zero byte inside the text's range makes it differ.
    auto zeroed = replyOf("连接成功");
    zeroed[5] = 0;
    EXPECT_EQ(judgeReply(1, 0, 0, zeroed), V::Ignored);
}

TEST(SearchReply, RecordNeedsTheWhole520Bytes)
{
    std::vector<uint8_t> data(519, 1);
    EXPECT_FALSE(cardRecordFromReply(data));
    data.resize(600, 2);
    auto record = cardRecordFromReply(data);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[519], 2);
}

TEST(SearchReply, ListLineFromTheRecord)
{
    std::vector<uint8_t> thirty(30, 'a');
    struct Row {
        const char* name;
        CardRecord record;
        std::string line;
    };
    const Row rows[] = {
        {"example", recordOf(kMac, gbkBytes("舞台屏"), 6, 8), "mac:00-1A-2B-3C-4D-5E 舞台屏->2A卡"},
        {"length 30 gives 21 bytes", recordOf(kMac, thirty, 30, 1), "mac:00-1A-2B-3C-4D-5E " + std::string(21, 'a') + "->A卡"},
        {"zero byte ends the name", recordOf(kMac, {'a', 'b', 0, 'c'}, 4, 13), "mac:00-1A-2B-3C-4D-5E ab->H卡"},
        {"length 0", recordOf(kMac, {'a'}, 0, 8), "mac:00-1A-2B-3C-4D-5E ->2A卡"},
        {"type 0", recordOf(kMac, {'x'}, 1, 0), "mac:00-1A-2B-3C-4D-5E x->U卡"},
        {"type 14", recordOf(kMac, {'x'}, 1, 14), "mac:00-1A-2B-3C-4D-5E x->U卡"},
        {"type 10", recordOf(kMac, {'x'}, 1, 10), "mac:00-1A-2B-3C-4D-5E x->2A-7150卡"},
        {"line breaks cannot reach the settings file", recordOf(kMac, {'a', '\r', '\n', 'b'}, 4, 8),
         "mac:00-1A-2B-3C-4D-5E a??b->2A卡"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(cardListLine(row.record), row.line) << row.name;
}

TEST(CardTables, SearchRepliesAreFilteredAndBounded)
{
    CardTables tables;
    const auto id = ScreenId::Vertical;
    CardRecord a = recordOf(kMac, {'a'}, 1, 8);
    CardRecord renamed = recordOf(kMac, {'b'}, 1, 8);

    EXPECT_FALSE(tables.addSearchReply(id, a, "192.168.1.5", "192.168.1.5")) << "from this host";
    EXPECT_TRUE(tables.addSearchReply(id, a, "192.168.1.9", "192.168.1.5"));
    EXPECT_FALSE(tables.addSearchReply(id, a, "192.168.1.9", "10.0.0.2")) << "same line through another binding";
    EXPECT_TRUE(tables.addSearchReply(id, renamed, "192.168.1.9", "192.168.1.5")) << "a renamed card is new";
    ASSERT_EQ(tables.lines(id).size(), 2u);
    EXPECT_EQ(tables.table(id)[1], renamed);
    EXPECT_TRUE(tables.lines(ScreenId::Horizontal).empty());

    for (int i = 2; i < 100; ++i) {
        Mac mac{0, 0, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        ASSERT_TRUE(tables.addSearchReply(id, recordOf(mac, {'c'}, 1, 8), "1.1.1.1", "2.2.2.2"));
    }
    EXPECT_FALSE(tables.addSearchReply(id, recordOf({9, 9, 9, 9, 9, 9}, {'d'}, 1, 8), "1.1.1.1", "2.2.2.2"))
        << "the 101st card";
    EXPECT_EQ(tables.lines(id).size(), 100u);

    // Clearing the list keeps the table; the next search fills it again from slot 0.
    tables.clearList(id);
    EXPECT_TRUE(tables.addSearchReply(id, renamed, "1.1.1.1", "2.2.2.2"));
    EXPECT_EQ(tables.table(id)[0], renamed);
}
