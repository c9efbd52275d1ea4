#include "captions/CaptionEditing.h"

#include "platform/Ansi.h"

#include <gtest/gtest.h>

namespace {

AnsiString gbk(const std::string& utf8) { return utf8ToAnsiLossy(utf8); }

[[maybe_unused]] CaptionLines gbkLines(const std::vector<std::string>& utf8)
{
    CaptionLines lines;
    for (const std::string& l : utf8)
        lines.push_back(gbk(l));
    return lines;
}

TEST(ImportScript, IdeographicSpacesWidenInsideAndVanishAtTheEnds)
{
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"two leading, one inside", "　　第一幕　开场", "第一幕  开场"},
        {"trailing and control bytes", "\t尾声　　\r", "尾声"},
        {"blank around an inner space", " a　b ", "a  b"},
        // 啊 ends in the byte A1, 　 is A1 A1: a byte search would take the wrong pair.
        {"trail byte next to the space", "啊　啊", "啊  啊"},
        {"only spaces", "　 　", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importScriptLine(gbk(c.in)), gbk(c.out));
    }
    EXPECT_EQ(importScript({gbk("　x"), "", "y "}), (CaptionLines{"x", "", "y"}));
}

TEST(SourceLineEdits, InsertGoesInFrontOfTheSelectedRowsLine)
{
    // Line 1 is cut into two rows.
    const CaptionRows rows{{1, "a", "0"}, {2, "bb", "1"}, {3, "bb", "1"}, {4, "c", "2"}};
    const struct {
        const char* name;
        int selected;
        int at;
    } cases[] = {{"row 0", 0, 0}, {"second cut of line 1", 2, 1}, {"last row", 3, 2}, {"no rows", -1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptionLines lines{"a", "bbbb", "c"};
        EXPECT_EQ(insertSourceLine(lines, c.selected < 0 ? CaptionRows{} : rows, c.selected, "new"), c.at);
        EXPECT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[c.at], "new");
    }
    EXPECT_EQ(rowOfSourceLine(rows, 1), 1);
    EXPECT_EQ(rowOfSourceLine(rows, 7), -1);
    EXPECT_EQ(sourceLineOf({1, "x", "[00:01.00]"}), -1);
}

TEST(SourceLineEdits, DeleteSelectsTheLineThatTookItsPlace)
{
    CaptionLines lines{"a", "b", "c"};
    EXPECT_EQ(deleteSourceLine(lines, 1), 1);
    EXPECT_EQ(lines, (CaptionLines{"a", "c"}));
    EXPECT_EQ(deleteSourceLine(lines, 1), 0); // the last line: the one before it
    EXPECT_EQ(deleteSourceLine(lines, 5), std::nullopt);
    EXPECT_EQ(deleteSourceLine(lines, 0), std::nullopt); // nothing left
    EXPECT_TRUE(lines.empty());
}

TEST(LyricEdits, RowsAndTheirLinesChangeTogether)
{
    CaptionLines lines{"[00:01.00]one", "[00:02.00]two", "[00:03.00]three", "four", "[00:05.00]five"};
    CaptionRows rows = FillLrcRows(lines);

    deleteLyricRow(lines, rows, 2);
    EXPECT_EQ(lines, (CaptionLines{"[00:01.00]one", "[00:02.00]two", "four", "[00:05.00]five"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], (CaptionRow{3, "four", ""}));
    EXPECT_EQ(rows[3].number, 4);

    modifyLyricRow(lines, rows, 2, "Hello", "[00:10.00]");
    EXPECT_EQ(lines[2], "[00:10.00]Hello");
    EXPECT_EQ(rows[2], (CaptionRow{3, "Hello", "[00:10.00]"}));

    EXPECT_EQ(insertLyricRow(lines, rows, 1, "new"), 1);
    EXPECT_EQ(lines[1], "new");
    EXPECT_EQ(rows[1], (CaptionRow{2, "new", ""}));
    EXPECT_EQ(rows.back().number, 5);
    EXPECT_EQ(FillLrcRows(lines), rows);

    CaptionLines none;
    CaptionRows empty;
    EXPECT_EQ(insertLyricRow(none, empty, -1, "first"), 0);
    EXPECT_EQ(none, CaptionLines{"first"});
    EXPECT_EQ(empty, (CaptionRows{{1, "first", ""}}));
}

TEST(LyricEdits, LinesThatGiveNoRowAreSkipped)
{
    // As an import or a full-text edit may leave them.
    CaptionLines lines{"[ti:Song]", "", "[00:01.00]one", "two"};
    CaptionRows rows = FillLrcRows(lines);
    EXPECT_EQ(lyricLineOfRow(lines, 0), 2);
    EXPECT_EQ(lyricLineOfRow(lines, 2), -1);

    stampLyricRow(lines, rows, 1, recordingStamp(65));
    EXPECT_EQ(lines, (CaptionLines{"[ti:Song]", "", "[00:01.00]one", "[01:05.00]two"}));
    EXPECT_EQ(rows[1].key, "[01:05.00]");
    deleteLyricRow(lines, rows, 0);
    EXPECT_EQ(lines, (CaptionLines{"[ti:Song]", "", "[01:05.00]two"}));
    stampLyricRow(lines, rows, 4, "[00:00.00]"); // no such row
    EXPECT_EQ(rows.size(), 1u);
}

TEST(RecordingStamp, MinutesAndSecondsOfWholeSeconds)
{
    const struct {
        int64_t seconds;
        const char* stamp;
    } cases[] = {{0, "[00:00.00]"}, {65, "[01:05.00]"}, {599, "[09:59.00]"}, {6005, "[100:05.00]"}};
    for (const auto& c : cases)
        EXPECT_EQ(recordingStamp(c.seconds), c.stamp) << c.seconds;
}

} // namespace
