#pragma once
// The renderers of all three screens, written once with the screen as data: they draw two lines into the
// screen's frame bitmap (portrait on the vertical screen), show the result in the main window's preview
// image and fill the landscape LED bitmap. Captions and temporary texts are handed to the card link;
// adverts are left in the LED bitmap for the offline senders.

#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/GdiText.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <array>
#include <functional>
#include <string>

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
    // An advert with a moving effect: start TimerEffectGuanggaoN with Tag 0 and 50 ms.
    std::function<void(ScreenId)> startAdvertAnimation;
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
    NotHandedOver, // previews (and an advert's LED bitmap) drawn, nothing handed over
};

// What an advert takes of the advert dialog's controls.
struct AdvertSettings {
    std::string face;            // the selected face (UTF-8); empty when none is selected
    std::string sizeText = "12"; // points, as the size box shows them
    bool bold = false;
    bool italic = false;
    int colourIndex = 0; // 0 red, 1 green, any other yellow
    bool oneRow = true;
    int effect = 1; // 0 static, 1 scroll, 2 to 5 moves
};

// The drawing colour of a text-effect colour (1 red, 2 green, any other yellow), as a screen of this colour
// kind draws it.
Rgb textColour(int32_t colour, int32_t colourKind);
// The size box's text as points: a whole number above 0, otherwise 12.
int advertPointSize(const std::string& sizeText);
// Points to pixels at the display's 96 dots per inch, rounded (12 points are 16 pixels).
int pointsToPixels(int points);

class CaptionRenderer {
public:
    // Settings are the dialogs' working copies, read afresh at every call.
    CaptionRenderer(const ScreenSettings& screens, const EffectSettings& effects, CaptionSurfaces surfaces,
                    TLedThread& led, Prompts& prompts, TextEngine& text, CaptionAnimationHooks hooks = {});

    CaptionOutcome ShowCaption(ScreenId id, std::string line1, std::string line2);
    void ShowCaption_h(std::string line1, std::string line2) { ShowCaption(ScreenId::Horizontal, line1, line2); }
    void ShowCaption_s(std::string line1, std::string line2) { ShowCaption(ScreenId::Vertical, line1, line2); }
    void ShowCaption_x(std::string line1, std::string line2) { ShowCaption(ScreenId::Small, line1, line2); }
    // The three in the callers' order _h, _s, _x; two empty lines render blank frames.
    void ShowCaptions(const std::string& line1, const std::string& line2);

    // A temporary text: the screen's text settings with the advert dialog's colour, no even spacing and no
    // full-width forms; a scrolled line is never refused. With a moving effect only the preview is
    // animated: the LED bitmap keeps its picture and nothing is handed over.
    CaptionOutcome ShowTempText(ScreenId id, std::string line1, std::string line2, int colourIndex);
    // An advert in the dialog's own font, never fitted; its frame and LED bitmap are left for the offline
    // senders and nothing is handed over.
    CaptionOutcome RenderAdvert(ScreenId id, std::string line1, std::string line2, const AdvertSettings& advert);

private:
    // What the output stage does after the layout, by kind of frame.
    struct OutputRules {
        bool advertAnimation; // a moving effect starts the advert timer instead of the caption timer
        bool ledWhenMoving;   // a moving frame still fills the LED bitmap
        bool previewWindow;   // the floating preview window follows
        bool handOver;
    };
    CaptionOutcome output(ScreenId id, int effect, OutputRules rules);
    CaptionOutcome showText(ScreenId id, const std::string& line1, const std::string& line2, bool temporary,
                            int colourIndex);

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
std::string toFullWidth(const std::string& line);
// The punctuation that vertical text draws turned a quarter.
bool isTurnedPunctuation(const std::string& piece);
