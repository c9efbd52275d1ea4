#include "captions/CaptionRows.h"

#include <gtest/gtest.h>

namespace {
AnsiString gbk(const char* utf8) { return utf8ToAnsiLossy(utf8); }
} // namespace

TEST(AutoParagraphs, CutOnCharacterBoundaries)
{
    // "宋" is CB CE: its trail byte lies in the lead-byte range, so a cut that judged bytes on their own
    // would split characters.
    struct Case {
        const char* name;
        AnsiString line;
        int paraLen;
        std::vector<AnsiString> rows;
    } cases[] = {
        {"eight letters", "abcdefgh", 2, {"abcd", "efgh"}},
        {"six characters", gbk("宋宋宋宋宋宋"), 2, {gbk("宋宋"), gbk("宋宋"), gbk("宋宋")}},
        {"lead byte at the cut", gbk("a宋体字"), 2, {gbk("a宋"), gbk("体字")}},
        {"exact fit", gbk("字幕"), 2, {gbk("字幕")}},
        {"shorter than the width", "ab", 5, {"ab"}},
        {"mixed widths", gbk("ab字幕cd机"), 3, {gbk("ab字幕"), gbk("cd机")}},
        {"lone lead byte at the end", "abcd\xCB", 2, {"abcd", "\xCB"}},
        {"length zero still ends", gbk("字幕a"), 0, {gbk("字"), gbk("幕"), "a"}},
        {"negative length still ends", "abc", -7, {"ab", "c"}},
        {"length one", gbk("a字b"), 1, {"a", gbk("字"), "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutParagraphs(c.line, c.paraLen), c.rows) << c.name;
}

TEST(ProjectRows, OneRowPerLineWithoutParagraphs)
{
    const CaptionLines lines{"first", "", gbk("第三行很长很长很长")};
    auto rows = FillLpfRows(lines, 0, 2);
    ASSERT_EQ(rows.size(), lines.size());
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k], (CaptionRow{int(k) + 1, lines[k], std::to_string(k), int(k)}));
}

TEST(ProjectRows, ParagraphRowsShareTheirLineKeyAndNumberOnwards)
{
    const CaptionLines lines{"abcdefgh", "", gbk("字幕")};
    const CaptionRows expected{{1, "abcd", "0", 0}, {2, "efgh", "0", 0}, {3, "", "1", 1}, {4, gbk("字幕"), "2", 2}};
    EXPECT_EQ(FillLpfRows(lines, 1, 2), expected);
    EXPECT_EQ(FillTxtRows(lines, 1, 2), expected);
    // Switching paragraphs off again re-cuts from the unchanged lines.
    EXPECT_EQ(FillTxtRows(lines, 0, 2).size(), 3u);
}

TEST(LyricRows, TimeTagsBecomeKeys)
{
    struct Case {
        const char* name;
        AnsiString line;
        bool row;
        AnsiString text;
        AnsiString key;
    } cases[] = {
        {"time tag", gbk("[00:12.50] 歌词 "), true, gbk("歌词"), "[00:12.50]"},
        {"plain line", gbk("  普通行 "), true, gbk("普通行"), ""},
        {"unclosed bracket", "[00:1 open ", true, "[00:1 open", ""},
        {"header tag", "[ar:artist]", false, "", ""},
        {"empty brackets", "[]text", false, "", ""},
        {"empty line", "", false, "", ""},
        // Judged trimmed, as the lyric reader keeps them: what the list shows is what the saved file gives.
        {"blank line", "   ", false, "", ""},
        {"blank before a time tag", " [00:01.00]x", true, "x", "[00:01.00]"},
        {"blank before a header tag", " [ti:x]", false, "", ""},
        {"two tags", "[00:01.00][00:02.00]both", true, "[00:02.00]both", "[00:01.00]"},
        {"tag only", "[01:00.00]", true, "", "[01:00.00]"},
        {"time tag beginning with 9", "[9:59.00]late", true, "late", "[9:59.00]"},
    };
    for (const auto& c : cases) {
        auto rows = FillLrcRows({c.line});
        ASSERT_EQ(rows.size(), c.row ? 1u : 0u) << c.name;
        if (c.row) {
            EXPECT_EQ(rows[0], (CaptionRow{1, c.text, c.key, 0})) << c.name;
        }
    }
    auto rows = FillLrcRows({"[ti:x]", "[00:01.00]a", "", "b"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].number, 2) << "numbers count rows, not lines";
    EXPECT_EQ(rows[1].line, 3) << "each row knows its line";
}

TEST(CaptionRowsBuild, BuilderFollowsTheFileKind)
{
    EffectSettings e;
    e.AutoPara = 1;
    e.ParaLen = 2;
    const CaptionLines lines{"[00:01.00]abcdefgh"};
    EXPECT_EQ(buildCaptionRows("/x/song.LRC", lines, e), (CaptionRows{{1, "abcdefgh", "[00:01.00]", 0}}));
    EXPECT_EQ(buildCaptionRows("/x/notes.txt", lines, e).size(), 5u);
    EXPECT_EQ(buildCaptionRows("/x/show.lpf", lines, e).size(), 5u);
    EXPECT_EQ(captionColumns(CaptionKind::Lyric).size(), 3u);
    EXPECT_EQ(captionColumns(CaptionKind::Project)[1].width, 520);
}
