/*
 * Checks how caption lines become list rows: cut into paragraphs for project and text files, split
 * into time tag and text for lyrics. The source lines stay unchanged, and rows are built anew from
 * them when a setting changes. A row carries its running number, its text, a key and the index of
 * its line, which leads back from the list to the file.
 */
#include "captions/CaptionRows.h"

#include <gtest/gtest.h>

// Joined together, the pieces give back the line, even with a byte that belongs to no character.
TEST(AutoParagraphs, CutOnCharacterBoundaries)
{
    // A double-byte character takes two units of the width, whether GBK stores it in two bytes or lacks it.
    struct Case {
        const char* name;
        std::string line;
        // Counted in double-byte characters, so 2 allows four units. In "a宋体字" the first row takes
        // 1 + 2 = 3 units; the next character would make 5 and starts a new row.
        int paraLen;
        std::vector<std::string> rows;
    } cases[] = {
        {"eight letters", "abcdefgh", 2, {"abcd", "efgh"}},
        {"six characters", "宋宋宋宋宋宋", 2, {"宋宋", "宋宋", "宋宋"}},
        {"double-byte character at the cut", "a宋体字", 2, {"a宋", "体字"}},
        {"exact fit", "字幕", 2, {"字幕"}},
        {"shorter than the width", "ab", 5, {"ab"}},
        {"mixed widths", "ab字幕cd机", 3, {"ab字幕", "cd机"}},
        {"characters GBK lacks are double-byte", "가😀a가", 1, {"가", "😀", "a", "가"}},
        {"a byte that starts no character", "abcd\xCB", 2, {"abcd", "\xCB"}},
        {"length zero still ends", "字幕a", 0, {"字", "幕", "a"}},
        {"negative length still ends", "abc", -7, {"ab", "c"}},
        {"length one", "a字b", 1, {"a", "字", "b"}},
    };
    // Lengths 0 and -7 cut as length 1 would, two units a row, so the cutting moves forward
    // whatever the setting holds.
    for (const auto& c : cases)
        EXPECT_EQ(cutParagraphs(c.line, c.paraLen), c.rows) << c.name;
}

TEST(ProjectRows, OneRowPerLineWithoutParagraphs)
{
    const CaptionLines lines{"first", "", "第三行很长很长很长"};
    // The second argument switches paragraphs off, so the long line stays whole despite the length
    // of 2, and an empty line still gets its row.
    auto rows = FillLpfRows(lines, 0, 2);
    ASSERT_EQ(rows.size(), lines.size());
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k], (CaptionRow{int(k) + 1, lines[k], std::to_string(k), int(k)}));
}

TEST(ProjectRows, ParagraphRowsShareTheirLineKeyAndNumberOnwards)
{
    const CaptionLines lines{"abcdefgh", "", "字幕"};
    // The first line gives two rows with key 0, but the numbers run on, so number and line index
    // drift apart from there.
    const CaptionRows expected{{1, "abcd", "0", 0}, {2, "efgh", "0", 0}, {3, "", "1", 1}, {4, "字幕", "2", 2}};
    EXPECT_EQ(FillLpfRows(lines, 1, 2), expected);
    EXPECT_EQ(FillTxtRows(lines, 1, 2), expected);
    // Switching paragraphs off again re-cuts from the unchanged lines.
    EXPECT_EQ(FillTxtRows(lines, 0, 2).size(), 3u);
}

TEST(LyricRows, TimeTagsBecomeKeys)
{
    // A closed bracket that opens with a digit becomes the key; one that opens with a letter is a
    // header and gives no row. Just the first tag is taken, so a second one stays in the text.
    struct Case {
        const char* name;
        std::string line;
        bool row;
        std::string text;
        std::string key;
    } cases[] = {
        {"time tag", "[00:12.50] 歌词 ", true, "歌词", "[00:12.50]"},
        {"plain line", "  普通行 ", true, "普通行", ""},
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
        // Has to stop the test on a wrong count, because rows[0] is read next.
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
    // Paragraph cutting is switched on but does not touch lyrics. As text, the same line keeps its
    // ten tag characters: 18 units at four a row make 5 rows.
    EXPECT_EQ(buildCaptionRows("/x/song.LRC", lines, e), (CaptionRows{{1, "abcdefgh", "[00:01.00]", 0}}));
    EXPECT_EQ(buildCaptionRows("/x/notes.txt", lines, e).size(), 5u);
    EXPECT_EQ(buildCaptionRows("/x/show.lpf", lines, e).size(), 5u);
    EXPECT_EQ(captionColumns(CaptionKind::Lyric).size(), 3u);
    EXPECT_EQ(captionColumns(CaptionKind::Project)[1].width, 520);
}
