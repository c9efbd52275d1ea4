#pragma once
// The caption list's plain rules: stepping, the keys that step and drive playback, what a selected row
// renders, and how a row is drawn. The list view and the key filter only apply these decisions.

#include "platform/Bitmap.h"
#include "captions/CaptionRows.h"
#include "platform/Bitmap.h"

#include <optional>
#include <string>

// Where a step of +1, +2, -1 or -2 from the selected row lands; nothing when no row is selected, the
// step would leave the list (no wrap-around, no partial step) or the step is another value.
struct StepPlan {
    int index;        // the row to select (and give the focus mark)
    int makeVisible;  // the row to scroll into view
};
std::optional<StepPlan> planStep(int selectedIndex, int rowCount, int step);

// +1/-1 with Jump 1, +2/-2 with any other Jump.
int jumpStep(int jump, bool forward);

// The texts a selected row renders: its own and the next row's (empty after the last row).
struct SelectedCaption {
    std::string text;
    std::string next;
};
SelectedCaption selectedCaption(const CaptionRows& rows, int index);

// The status bar's third panel after a selection (UTF-8).
std::string captionStatusText(bool connected, const std::string& text);

// The application-wide key filter's decision for one key-down message.
enum class FilterKey { PageUp, PageDown, Tab, F1, F2, F3, F4, Other };
enum class KeyAction { None, Step, NextFileAndPlay, PlayFromStart, PlayFromHere, Pause, Stop };
struct KeyContext {
    int jump = 1;
    int playState = 0;              // 2 playing, 3 paused
    bool settingsDialogOpen = false;
    bool inProgramMessageBox = false; // the program's own message and input boxes keep their keys
    bool playEnabled = false;       // "从头播放 F1"
    bool playFromHereEnabled = false; // "继续播放 F2"
    bool pauseEnabled = false;      // "暂停 F3"
    bool stopEnabled = false;       // "停止 F4"
};
struct KeyDecision {
    KeyAction action = KeyAction::None;
    int step = 0;          // for KeyAction::Step
    bool handled = false;  // the key goes no further
    bool operator==(const KeyDecision&) const = default;
};
KeyDecision decideFilterKey(FilterKey key, const KeyContext& context);

// Space in the caption list steps like Page Down; the key then takes its normal course.
inline int spaceStep(int jump) { return jumpStep(jump, true); }

// The entry after `current` for the Tab key, the first one after the last; -1 for an empty list.
int nextPlaylistIndex(int current, int count);

// Drawing one row.
// Rows cut from one source line share a band; lyric rows band by position.
Rgb rowBackground(bool selected, CaptionKind kind, int position, const CaptionRow& row);

// The horizontal clip and drawing position of a text inside its row (pixels, absolute).
struct TextSpan {
    int clipLeft, clipRight, x;
    bool operator==(const TextSpan&) const = default;
};
TextSpan numberSpan(int rectLeft, int column0Width);
// align 1 left, 2 centred, any other value right.
TextSpan captionSpan(int align, int rectLeft, int column0Width, int column1Width, int textWidth);
TextSpan keySpan(int rectLeft, int column0Width, int column1Width, int column2Width);
// Top of every text in a row: centred by the height of "A".
inline int textTop(int rectTop, int rectHeight, int letterHeight) { return rectTop + (rectHeight - letterHeight) / 2; }
