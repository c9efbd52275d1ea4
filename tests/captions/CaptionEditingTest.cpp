/*
 * Checks the editing functions that work on plain lists of lines and rows, with no files involved.
 * Lines are the source text, and rows are what the list shows, each pointing back to its line by a
 * 0-based index. One line may give several rows or none, so an edit goes from the selected row to
 * its line, changes the line and then finds the row again.
 */
#include "captions/CaptionEditing.h"

#include <gtest/gtest.h>

namespace {


// An ideographic space becomes two plain spaces, and blanks and control bytes at both ends are
// cut. In the first case the two leading ones vanish and the one inside leaves two spaces.
TEST(ImportScript, IdeographicSpacesWidenInsideAndVanishAtTheEnds)
{
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"two leading, one inside", "　　第一幕　开场", "第一幕  开场"},
        {"trailing and control bytes", "\t尾声　　\r", "尾声"},
        {"blank around an inner space", " a　b ", "a  b"},
        {"next to characters GBK lacks", "가　😀", "가  😀"},
        {"only spaces", "　 　", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importScriptLine(c.in), c.out);
    }
    // Empty lines are kept, so three lines in give three lines out.
    EXPECT_EQ(importScript({"　x", "", "y "}), (CaptionLines{"x", "", "y"}));
}

TEST(SourceLineEdits, InsertGoesInFrontOfTheSelectedRowsLine)
{
    // Line 1 is cut into two rows.
    const CaptionRows rows{{1, "a", "0", 0}, {2, "bb", "1", 1}, {3, "bb", "1", 1}, {4, "c", "2", 2}};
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
    // An index past the end gives the same nullopt as deleting the last remaining line, but it
    // leaves the lines untouched.
    EXPECT_EQ(deleteSourceLine(lines, 5), std::nullopt);
    EXPECT_EQ(deleteSourceLine(lines, 0), std::nullopt); // nothing left
    EXPECT_TRUE(lines.empty());
}

TEST(LyricEdits, RowsAndTheirLinesChangeTogether)
{
    CaptionLines lines{"[00:01.00]one", "[00:02.00]two", "[00:03.00]three", "four", "[00:05.00]five"};
    CaptionRows rows = FillLrcRows(lines);

    // True means that the row was updated in place. False means either that the rows were rebuilt
    // or that there is no such row, so the selection may no longer fit.
    EXPECT_TRUE(replaceLyricLine(lines, rows, 3, "[00:10.00]Hello"));
    EXPECT_EQ(lines[3], "[00:10.00]Hello");
    EXPECT_EQ(rows[3], (CaptionRow{4, "Hello", "[00:10.00]", 3}));

    // A line made into a header tag gives no row any more: the rows are built again.
    EXPECT_FALSE(replaceLyricLine(lines, rows, 1, "[ti:two]"));
    EXPECT_EQ(lines[1], "[ti:two]");
    EXPECT_EQ(rows, FillLrcRows(lines));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_FALSE(replaceLyricLine(lines, rows, 9, "x")); // no such row
}

TEST(LyricEdits, LinesThatGiveNoRowAreSkipped)
{
    // As an import, a full-text edit or an insert may leave them.
    CaptionLines lines{"[ti:Song]", "", "[00:01.00]one", " [ar:x] ", "two"};
    CaptionRows rows = FillLrcRows(lines);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].line, 4);

    EXPECT_TRUE(replaceLyricLine(lines, rows, 1, recordingStamp(65) + rows[1].text));
    EXPECT_EQ(lines, (CaptionLines{"[ti:Song]", "", "[00:01.00]one", " [ar:x] ", "[01:05.00]two"}));
    EXPECT_EQ(rows[1].key, "[01:05.00]");

    // An inserted text that gives no row goes in front of the selected row's line, whose row comes next.
    const int at = insertSourceLine(lines, rows, 1, "");
    EXPECT_EQ(at, 4);
    rows = FillLrcRows(lines);
    EXPECT_EQ(rowOfSourceLine(rows, at), 1);
    EXPECT_EQ(deleteSourceLine(lines, rows[1].line), 4);
    EXPECT_EQ(lines.back(), "");
}

TEST(RecordingStamp, MinutesAndSecondsOfWholeSeconds)
{
    // 65 seconds are 1 minute and 5 seconds. Minutes are never turned into hours: 6005 is 100
    // times 60 plus 5, so the minutes grow to three digits.
    const struct {
        int64_t seconds;
        const char* stamp;
    } cases[] = {{0, "[00:00.00]"}, {65, "[01:05.00]"}, {599, "[09:59.00]"}, {6005, "[100:05.00]"}};
    for (const auto& c : cases)
        EXPECT_EQ(recordingStamp(c.seconds), c.stamp) << c.seconds;
}

} // namespace
