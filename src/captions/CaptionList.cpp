/*
 * Decides, without touching a window, how the caption list steps, which action a key asks for, and
 * where and in what colour a row is drawn. The functions keep no state: the caller passes in the
 * selection, button states and measurements and carries out the result. decideFilterKey takes its
 * step from jumpStep, whose sizes of 1 and 2 are the ones planStep accepts.
 */
#include "captions/CaptionList.h"
#include "screens/LinkTexts.h"

#include <cstdlib>

std::optional<StepPlan> planStep(int selectedIndex, int rowCount, int step)
{
    if (selectedIndex < 0 || selectedIndex >= rowCount || step == 0 || std::abs(step) > 2)
        return std::nullopt;
    int target = selectedIndex + step;
    if (target < 0 || target >= rowCount)
        return std::nullopt;
    // Keep a few rows of what comes next in view.
    int visible = target;
    // Of 20 rows, a step of 2 from row 5 selects 7 and shows 15; a step of 1 from 11 selects 12
    // and shows just that, as 20 is no row. Going back to 9 shows 2.
    if (step > 0 && target + 8 < rowCount)
        visible = target + 8;
    else if (step < 0 && target > 7)
        visible = target - 7;
    return StepPlan{target, visible};
}

int jumpStep(int jump, bool forward)
{
    int size = jump == 1 ? 1 : 2;
    return forward ? size : -size;
}

SelectedCaption selectedCaption(const CaptionRows& rows, int index)
{
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return {};
    SelectedCaption s{rows[index].text, {}};
    if (index + 1 < static_cast<int>(rows.size()))
        s.next = rows[index + 1].text;
    return s;
}

std::string captionStatusText(bool connected, const std::string& text)
{
    if (!connected)
        return kNotConnected;
    return kShownCaption + text;
}

KeyDecision decideFilterKey(FilterKey key, const KeyContext& c)
{
    if (c.inProgramMessageBox)
        return {};
    switch (key) {
    // Page keys are swallowed whether or not the step turns out to be possible; Tab and the
    // function keys act but stay unhandled.
    case FilterKey::PageDown: return {KeyAction::Step, jumpStep(c.jump, true), true};
    case FilterKey::PageUp: return {KeyAction::Step, jumpStep(c.jump, false), true};
    case FilterKey::Tab:
        if (c.playState == 2 || c.playState == 3)
            return {KeyAction::NextFileAndPlay, 0, false};
        return {};
    case FilterKey::F1:
        if (c.playEnabled && !c.settingsDialogOpen)
            return {KeyAction::PlayFromStart, 0, false};
        return {};
    case FilterKey::F2: return c.playFromHereEnabled ? KeyDecision{KeyAction::PlayFromHere, 0, false} : KeyDecision{};
    case FilterKey::F3: return c.pauseEnabled ? KeyDecision{KeyAction::Pause, 0, false} : KeyDecision{};
    case FilterKey::F4: return c.stopEnabled ? KeyDecision{KeyAction::Stop, 0, false} : KeyDecision{};
    case FilterKey::Other: break;
    }
    return {};
}

int nextPlaylistIndex(int current, int count)
{
    if (count <= 0)
        return -1;
    // With three entries, 0 gives 1 and 2 gives 0; -1 and indexes out of range also give 0.
    return current + 1 < count && current >= -1 ? current + 1 : 0;
}

Rgb rowBackground(bool selected, CaptionKind kind, int position, const CaptionRow& row)
{
    if (selected)
        return {204, 204, 153};
    long band = position;
    if (kind != CaptionKind::Lyric)
        band = std::strtol(row.key.c_str(), nullptr, 10);
    return band % 2 != 0 ? Rgb{234, 242, 242} : Rgb{253, 253, 253};
}

TextSpan numberSpan(int rectLeft, int column0Width)
{
    return {rectLeft + 4, rectLeft + column0Width, rectLeft + 4};
}

TextSpan captionSpan(int align, int rectLeft, int column0Width, int column1Width, int textWidth)
{
    int start = rectLeft + column0Width;
    int end = start + column1Width;
    if (align == 1)
        return {start + 4, end, start + 4};
    if (align == 2) {
        TextSpan s{start + 4, end - 4, 0};
        // With rectLeft 0, columns of 50 and 480 and a 100 pixel text, the clip is 54 to 526 and x
        // is 240; a text wider than the clip loses both ends.
        s.x = s.clipLeft + (s.clipRight - s.clipLeft - textWidth) / 2;
        return s;
    }
    return {start, end - 4, end - 4 - textWidth};
}

TextSpan keySpan(int rectLeft, int column0Width, int column1Width, int column2Width)
{
    int start = rectLeft + column0Width + column1Width;
    return {start + 4, start + column2Width, start + 4};
}
