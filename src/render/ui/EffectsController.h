#pragma once
// The text-effect dialog and its apply, the preview animations of the three main images and the floating
// preview windows.

#include "platform/Bitmap.h"
#include "screens/Screens.h"

#include <QTimer>

#include <array>
#include <string>

class EffectsHost;
class QLabel;
class QWidget;
class TFontForm;
class TPreviewForm;
class TTempForm;

class EffectsController {
public:
    // frames are the screens' frame bitmaps the animations replay, images the main preview images they
    // draw into.
    EffectsController(std::array<Bitmap, 3>& frames, std::array<Bitmap, 3>& images, EffectsHost& host);

    // The dialogs, the floating windows and the main window's preview widgets, once they all exist.
    struct Parts {
        TFontForm* fontForm = nullptr;
        TTempForm* advertForm = nullptr; // its effect, speed and pause drive the advert animations
        std::array<TPreviewForm*, 3> windows{};
        std::array<QLabel*, 3> images{};
        std::array<QWidget*, 3> panels{};
        std::string configPath; // where the windows keep their place and zoom
    };
    // Gives the windows their main side and makes a double-click on a main image open its window.
    void attach(Parts parts);

    // TimerEffect replays a caption or temporary text, TimerEffectGuanggao an advert, from the frame into
    // the main image and the open preview window; the Tag is the offset into the frame.
    std::array<QTimer, 3> TimerEffect, TimerEffectGuanggao;
    std::array<int, 3> TimerEffectTag{}, TimerEffectGuanggaoTag{};

    void tick(ScreenId screen, bool advert);
    // For every renderer of a screen: stop both animations before drawing; start one from offset 0 once
    // the frame is drawn and the main image cleared.
    void stopAnimations(ScreenId screen);
    void startCaptionAnimation(ScreenId screen);
    void startAdvertAnimation(ScreenId screen);
    bool animationRunning(ScreenId screen) const;

    TPreviewForm& previewForm(ScreenId screen) const;
    void openPreview(ScreenId screen);

    // The text-effect command: refused while connected, else the dialog, applied on "确定".
    void openEffectDialog();
    // The dialog's controls into the working effects, then the captions cut and shown again with them.
    void applyEffects();

private:
    std::array<Bitmap, 3>& frames_;
    std::array<Bitmap, 3>& images_;
    EffectsHost& host_;
    Parts parts_;
};
