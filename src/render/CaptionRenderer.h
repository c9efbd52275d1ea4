#pragma once
// The caption renderer of all three screens, written once with the screen as data: it draws two caption
// lines into the screen's frame bitmap (portrait on the vertical screen), shows the result in the main
// window's preview image, fills the landscape LED bitmap and hands it to the card link.

#include "app/Screens.h"
#include "app/Settings.h"
#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/GdiText.h"

#include <array>
#include <functional>

class Prompts;
class TLedThread;

inline constexpr const char* kScrollTooLongText = "此行字符过多，请减少一些重试！";
inline constexpr int kScrollLimitSingleColour = 1600;
inline constexpr int kScrollLimitOtherColours = 800;

// What the main window owns and the renderer draws into, per screen.
struct CaptionSurfaces {
    std::array<Bitmap, 3>& FrameBitmap;  // FrameBitmap_h/_s/_x: the last frame as drawn
    std::array<Bitmap, 3>& PreviewImage; // the content of Image1..Image3, sized W x H by the main window
    // "Preview image visible": true for a used screen after the first show and after every apply.
    const std::array<bool, 3>& PreviewVisible;
};

// Seams to the preview animations and the floating preview windows; unset members do nothing.
struct CaptionAnimationHooks {
    // Stop TimerEffectN and TimerEffectGuanggaoN of the screen, before anything is drawn.
    std::function<void(ScreenId)> stopAnimations;
    // A moving effect: start TimerEffectN with Tag 0 and 50 ms (it replays FrameBitmap of the screen).
    std::function<void(ScreenId)> startCaptionAnimation;
    // The floating preview window, when visible: fill black (moving effect), or stretch the frame's
    // rectangle (0, 0, width, height) onto its whole image (static frame).
    std::function<void(ScreenId)> clearPreviewWindow;
    std::function<void(ScreenId, const Bitmap& frame, int width, int height)> showPreviewWindow;
};

enum class CaptionOutcome {
    ScreenNotUsed, // nothing touched
    Refused,       // a scrolled line passed the limit: message shown, nothing handed over
    DrawnOnly,     // preview image hidden: frame drawn, nothing copied or handed over
    HandedOver,
};

class CaptionRenderer {
public:
    // Settings are the dialogs' working copies, read afresh at every call.
    CaptionRenderer(const ScreenSettings& screens, const EffectSettings& effects, CaptionSurfaces surfaces,
                    TLedThread& led, Prompts& prompts, TextEngine& text, CaptionAnimationHooks hooks = {});

    CaptionOutcome ShowCaption(ScreenId id, AnsiString line1, AnsiString line2);
    void ShowCaption_h(AnsiString line1, AnsiString line2) { ShowCaption(ScreenId::Horizontal, line1, line2); }
    void ShowCaption_s(AnsiString line1, AnsiString line2) { ShowCaption(ScreenId::Vertical, line1, line2); }
    void ShowCaption_x(AnsiString line1, AnsiString line2) { ShowCaption(ScreenId::Small, line1, line2); }
    // The three in the callers' order _h, _s, _x; two empty lines render blank frames.
    void ShowCaptions(const AnsiString& line1, const AnsiString& line2);

private:
    const ScreenSettings& screens_;
    const EffectSettings& effects_;
    CaptionSurfaces surfaces_;
    TLedThread& led_;
    Prompts& prompts_;
    TextEngine& text_;
    CaptionAnimationHooks hooks_;
};

// Quarter turns between the portrait and landscape pictures. Clockwise: the source's top edge becomes the
// result's right edge; counter-clockwise: the source's top edge becomes the result's left edge.
void turnClockwise(const Bitmap& source, Bitmap& result);
void turnCounterClockwise(const Bitmap& source, Bitmap& result);

// The full-width forms of vertical text: U+0021..U+007E moved to U+FF01..U+FF5E, spaces to U+3000.
AnsiString toFullWidth(const AnsiString& line);
// The punctuation that vertical text draws turned a quarter.
bool isTurnedPunctuation(const AnsiString& piece);
