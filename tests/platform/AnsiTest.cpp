#include "platform/Ansi.h"

#include <gtest/gtest.h>

TEST(Ansi, RoundTripsChineseAndAscii)
{
    const std::string utf8 = "宋体 ABC 字幕";
    auto gbk = utf8ToAnsi(utf8);
    ASSERT_TRUE(gbk.ok());
    EXPECT_EQ(gbk->size(), 13u); // 4 Chinese characters of 2 bytes, 5 ASCII bytes
    EXPECT_EQ(*ansiToUtf8(*gbk), utf8);
}

TEST(Ansi, InvalidBytesGiveAnErrorNotACrash)
{
    const std::string truncated = "\xCB\xCE\xCC"; // "宋" then a lone lead byte
    auto r = ansiToUtf8(truncated);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("byte 2"), std::string::npos) << r.error();
    EXPECT_EQ(ansiToUtf8Lossy(truncated), "宋\xEF\xBF\xBD");
    EXPECT_EQ(utf8ToAnsiLossy("a\xF0\x9F\x98\x80z"), "a?z"); // no GBK form for an emoji
}

TEST(Ansi, CharLengthFollowsLeadBytes)
{
    const AnsiString text = "a\xCB\xCE" "b\xCB";
    EXPECT_EQ(ansiCharLength(text, 0), 1);
    EXPECT_EQ(ansiCharLength(text, 1), 2);
    EXPECT_EQ(ansiCharLength(text, 3), 1);
    EXPECT_EQ(ansiCharLength(text, 4), 1); // a lead byte at the end stands alone
    EXPECT_EQ(ansiCharLength(text, 5), 0);
}
