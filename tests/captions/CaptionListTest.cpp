/*
 * Checks the decisions behind the caption list: where a step lands, which rows to bring into view,
 * what a key does and where text is drawn. The functions under test take plain values and return
 * plain results, so the tests need no window. Selection and stepping work on zero-based row
 * indexes, while the number shown in a row starts at 1.
 */
#include "captions/CaptionList.h"

#include <gtest/gtest.h>

// A step is taken whole or not at all: from row 3 of 5, a step of 2 would reach 5 and is refused,
// not shortened to 4. Steps of 3 and 0 are refused even where the target row exists, and so is a
// step from -1, although -1 + 1 would land on row 0.
TEST(StepCaption, MovesWithinTheListWithoutWrapOrPartialSteps)
{
    struct Case {
        int index, count, step;
        std::optional<int> target;
    } cases[] = {
        {0, 5, +1, 1},          {3, 5, +1, 4},          {4, 5, +1, std::nullopt}, // last row
        {2, 5, +2, 4},          {3, 5, +2, std::nullopt},                         // last but one
        {1, 5, -1, 0},          {0, 5, -1, std::nullopt}, {2, 5, -2, 0},
        {1, 5, -2, std::nullopt}, {-1, 5, +1, std::nullopt},                      // nothing selected
        {0, 0, +1, std::nullopt}, {1, 5, 3, std::nullopt}, {1, 5, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto plan = planStep(c.index, c.count, c.step);
        // Reduced to the index, because the row to scroll to has a test of its own.
        EXPECT_EQ(plan ? std::optional<int>(plan->index) : std::nullopt, c.target)
            << c.index << " of " << c.count << " step " << c.step;
    }
}

TEST(StepCaption, KeepsRowsAheadInView)
{
    // Going down looks 8 rows ahead: the target is 1 and 1 + 8 = 9. From 15 the target is 16, and
    // 24 lies past the last row 19, so the target itself is used.
    EXPECT_EQ(planStep(0, 20, +1)->makeVisible, 9);
    EXPECT_EQ(planStep(15, 20, +1)->makeVisible, 16) << "no row 8 below";
    // Going up looks 7 rows back: 10 - 2 = 8 and 8 - 7 = 1. The look back needs a target above 7,
    // so a target of 7 stays 7.
    EXPECT_EQ(planStep(10, 20, -2)->makeVisible, 1);
    EXPECT_EQ(planStep(8, 20, -1)->makeVisible, 7) << "index 7 is not above 7";
}

TEST(CaptionSelection, RendersTheRowAndTheNextOne)
{
    const CaptionRows rows{{1, "one", "0"}, {2, "two", "1"}};
    EXPECT_EQ(selectedCaption(rows, 0).next, "two");
    EXPECT_EQ(selectedCaption(rows, 1).text, "two");
    EXPECT_EQ(selectedCaption(rows, 1).next, "") << "last row";
    EXPECT_EQ(captionStatusText(false, "x"), "未连接屏幕，请先点连接按钮。");
    EXPECT_EQ(captionStatusText(true, "字幕"), "【字幕】 字幕");
}

TEST(KeyFilter, DecisionTable)
{
    KeyContext base;
    // Copies base before changing it, so each case differs from the defaults in just the fields it
    // names.
    auto with = [&](auto change) {
        KeyContext c = base;
        change(c);
        return c;
    };
    // An empty decision means the key is left without an action. The jump setting is tested, not
    // used as a distance: 7 still moves two rows. Tab acts in play states 2 and 3 but not in 1 or
    // 4, and an open settings dialog overrides an enabled F1.
    struct Case {
        const char* name;
        FilterKey key;
        KeyContext context;
        KeyDecision decision;
    } cases[] = {
        {"page down", FilterKey::PageDown, base, {KeyAction::Step, 1, true}},
        {"page down, jump two", FilterKey::PageDown, with([](KeyContext& c) { c.jump = 2; }), {KeyAction::Step, 2, true}},
        {"page up", FilterKey::PageUp, base, {KeyAction::Step, -1, true}},
        {"page up, jump other", FilterKey::PageUp, with([](KeyContext& c) { c.jump = 7; }), {KeyAction::Step, -2, true}},
        {"page down in a message box", FilterKey::PageDown, with([](KeyContext& c) { c.inProgramMessageBox = true; }), {}},
        {"tab while playing", FilterKey::Tab, with([](KeyContext& c) { c.playState = 2; }), {KeyAction::NextFileAndPlay, 0, false}},
        {"tab while paused", FilterKey::Tab, with([](KeyContext& c) { c.playState = 3; }), {KeyAction::NextFileAndPlay, 0, false}},
        {"tab while stopped", FilterKey::Tab, with([](KeyContext& c) { c.playState = 1; }), {}},
        {"tab while recording", FilterKey::Tab, with([](KeyContext& c) { c.playState = 4; }), {}},
        {"f1 enabled", FilterKey::F1, with([](KeyContext& c) { c.playEnabled = true; }), {KeyAction::PlayFromStart, 0, false}},
        {"f1 in a settings dialog", FilterKey::F1,
         with([](KeyContext& c) { c.playEnabled = true; c.settingsDialogOpen = true; }), {}},
        {"f1 disabled", FilterKey::F1, base, {}},
        {"f2", FilterKey::F2, with([](KeyContext& c) { c.playFromHereEnabled = true; }), {KeyAction::PlayFromHere, 0, false}},
        {"f3", FilterKey::F3, with([](KeyContext& c) { c.pauseEnabled = true; }), {KeyAction::Pause, 0, false}},
        {"f3 disabled", FilterKey::F3, base, {}},
        {"f4", FilterKey::F4, with([](KeyContext& c) { c.stopEnabled = true; }), {KeyAction::Stop, 0, false}},
        {"other key", FilterKey::Other, base, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decideFilterKey(c.key, c.context), c.decision) << c.name;
    EXPECT_EQ(spaceStep(1), 1);
    EXPECT_EQ(spaceStep(2), 2);
}

TEST(KeyFilter, TabMovesToTheNextEntryAndWraps)
{
    EXPECT_EQ(nextPlaylistIndex(0, 3), 1);
    EXPECT_EQ(nextPlaylistIndex(2, 3), 0);
    // With no current entry the first one is next; an empty playlist has no next entry and gives
    // -1.
    EXPECT_EQ(nextPlaylistIndex(-1, 3), 0);
    EXPECT_EQ(nextPlaylistIndex(0, 0), -1);
}

TEST(CaptionRowDrawing, BandsBySourceLineOrLyricPosition)
{
    // Project and text rows are banded by their key, so rows cut from one line share a colour even
    // at indexes 0 and 1. Lyric keys are time tags, so those rows alternate by index. Selection
    // outranks both.
    const Rgb odd{234, 242, 242}, even{253, 253, 253}, selected{204, 204, 153};
    // Two rows cut from line 0, one from line 1.
    EXPECT_EQ(rowBackground(false, CaptionKind::Project, 0, {1, "a", "0"}), even);
    EXPECT_EQ(rowBackground(false, CaptionKind::Project, 1, {2, "b", "0"}), even);
    EXPECT_EQ(rowBackground(false, CaptionKind::Text, 2, {3, "c", "1"}), odd);
    EXPECT_EQ(rowBackground(false, CaptionKind::Lyric, 1, {2, "b", "[00:01.00]"}), odd);
    EXPECT_EQ(rowBackground(true, CaptionKind::Lyric, 1, {2, "b", ""}), selected);
}

TEST(CaptionRowDrawing, TextSpansByAlignment)
{
    // Row at x 10, number column 50, text column 520, text 100 pixels wide.
    EXPECT_EQ(numberSpan(10, 50), (TextSpan{14, 60, 14}));
    // The three numbers are the left and right clipping edges and the start of the text. The
    // column begins at 10 + 50 = 60, with a margin of 4: the left edge is 64, and the right edge
    // 60 + 520 = 580.
    EXPECT_EQ(captionSpan(1, 10, 50, 520, 100), (TextSpan{64, 580, 64}));
    // Centred between the edges: (64 + 576) / 2 = 320, less half of 100, gives 270. With a width
    // of 600 the start is 20, left of the clipping edge.
    EXPECT_EQ(captionSpan(2, 10, 50, 520, 100), (TextSpan{64, 576, 270}));
    EXPECT_EQ(captionSpan(2, 10, 50, 520, 600), (TextSpan{64, 576, 20})) << "clipped evenly on both sides";
    // Right-aligned text ends at the margin: 576 - 100 = 476.
    EXPECT_EQ(captionSpan(3, 10, 50, 520, 100), (TextSpan{60, 576, 476}));
    // An alignment outside 1 to 3 is drawn like 3.
    EXPECT_EQ(captionSpan(0, 10, 50, 520, 100), captionSpan(3, 10, 50, 520, 100));
    EXPECT_EQ(keySpan(10, 50, 480, 100), (TextSpan{544, 640, 544}));
    // Centred in the row height: 100 + (24 - 16) / 2 = 104.
    EXPECT_EQ(textTop(100, 24, 16), 104);
}
