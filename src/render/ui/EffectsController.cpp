/*
 * Drives the moving previews of the three screens and applies the effect dialog. Each screen has a
 * caption timer and an advert timer, each with its own offset; both end in tick, which draws one
 * step from the frame into the main image, mirrors it in the floating window and restarts its
 * timer while the effect goes on. The frame and image bitmaps are references shared with the
 * owner, so they must outlive the controller. attach has to run before any tick or preview,
 * because the forms are reached through parts_.
 */
#include "render/ui/EffectsController.h"

#include "captions/CaptionDocument.h"
#include "captions/TextFiles.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"
#include "render/PreviewAnimation.h"
#include "render/ui/EffectsHost.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormPreview.h"
#include "render/ui/FormTemp.h"
#include "screens/LinkTexts.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>

#include <limits>

namespace {

// A double-click on a main preview image opens its floating window.
class PreviewOpener : public QObject {
public:
    // The image is the QObject parent and deletes the filter with itself, so nobody else keeps or
    // frees it.
    PreviewOpener(QObject* image, EffectsController& effects, ScreenId screen)
        : QObject(image), effects_(effects), screen_(screen)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            effects_.openPreview(screen_);
        // False lets the event go on to the image's normal handling.
        return false;
    }

private:
    EffectsController& effects_;
    ScreenId screen_;
};

} // namespace

EffectsController::EffectsController(std::array<Bitmap, 3>& frames, std::array<Bitmap, 3>& images,
                                     EffectsHost& host)
    : frames_(frames), images_(images), host_(host)
{
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        TimerEffect[i].setInterval(kAnimationIntervalMs);
        TimerEffectGuanggao[i].setInterval(kAnimationIntervalMs);
        // The timer is its own context object, so the connection ends with it. The captured id
        // fixes the screen, and the flag tells tick which timer and offset to use.
        QObject::connect(&TimerEffect[i], &QTimer::timeout, &TimerEffect[i], [this, id] { tick(id, false); });
        QObject::connect(&TimerEffectGuanggao[i], &QTimer::timeout, &TimerEffectGuanggao[i],
                         [this, id] { tick(id, true); });
    }
}

void EffectsController::attach(Parts parts)
{
    parts_ = std::move(parts);
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        previewForm(id).attach({parts_.configPath, &images_[i], parts_.panels[i],
                                [this, id] { return animationRunning(id); }});
        // Each call adds another filter per image, so attach is meant to run once; a second set
        // would handle every double-click twice.
        parts_.images[i]->installEventFilter(new PreviewOpener(parts_.images[i], *this, id));
    }
}

TPreviewForm& EffectsController::previewForm(ScreenId screen) const { return *parts_.windows[screenIndex(screen)]; }

void EffectsController::stopAnimations(ScreenId screen)
{
    TimerEffect[screenIndex(screen)].stop();
    TimerEffectGuanggao[screenIndex(screen)].stop();
}

void EffectsController::startCaptionAnimation(ScreenId screen)
{
    const int i = screenIndex(screen);
    // The offset goes back to 0 so that the new frame enters from its edge instead of going on
    // where the last run stopped.
    TimerEffectTag[i] = 0;
    TimerEffect[i].start(kAnimationIntervalMs);
}

void EffectsController::startAdvertAnimation(ScreenId screen)
{
    const int i = screenIndex(screen);
    TimerEffectGuanggaoTag[i] = 0;
    TimerEffectGuanggao[i].start(kAnimationIntervalMs);
}

bool EffectsController::animationRunning(ScreenId screen) const
{
    return TimerEffect[screenIndex(screen)].isActive() || TimerEffectGuanggao[screenIndex(screen)].isActive();
}

void EffectsController::tick(ScreenId screen, bool advert)
{
    const int i = screenIndex(screen);
    QTimer& own = advert ? TimerEffectGuanggao[i] : TimerEffect[i];
    int& offset = advert ? TimerEffectGuanggaoTag[i] : TimerEffectTag[i];
    // The timer stays stopped unless the step below asks to go on, which is how a finished move-in
    // or a static effect ends.
    own.stop();
    own.setInterval(kAnimationIntervalMs);
    if (!advert)
        TimerEffectGuanggao[i].stop(); // one animation draws into a main image at a time

    // Read afresh on each tick, so a changed speed, stay or effect shows at the next step without
    // a restart. Adverts follow the dialog's live controls, captions the stored effects.
    AnimationParams params;
    if (advert) {
        const TTempForm& dialog = *parts_.advertForm;
        params = {dialog.ComboBoxEffect1->currentIndex(), dialog.UpDownSpeed1->value(), dialog.UpDownStay1->value()};
    } else {
        const ScreenEffect& e = parts_.fontForm->Effects.Screen[i];
        params = {e.Effect, e.Speed, e.RollStay};
    }
    Bitmap& image = images_[i];
    const AnimationTick step = animationTick(frames_[i], image, screen == ScreenId::Vertical, params, offset);
    // Rows the cards' bits cannot reach stay dark in the moving preview as on the sign.
    cutPreviewToCards(image, screen == ScreenId::Vertical,
                      {std::numeric_limits<int>::max(), host_.sentShortSide(screen)});
    host_.showPreviewImage(screen);
    TPreviewForm& window = previewForm(screen);
    if (window.isVisible())
        window.drawStretched(image, {0, 0, image.width(), image.height()});
    if (step.goOn)
        own.start(step.intervalMs);
}

void EffectsController::openPreview(ScreenId screen)
{
    const int i = screenIndex(screen);
    TPreviewForm& window = previewForm(screen);
    if (window.isVisible()) {
        // Already open: only to the front, keeping its zoom.
        window.raise();
        window.activateWindow();
        return;
    }
    // The window takes the size of the main image on opening, and the main panel is hidden while
    // the window stands in for it.
    window.setImageSize(parts_.images[i]->width(), parts_.images[i]->height());
    window.show();
    parts_.panels[i]->hide();
}

void EffectsController::openEffectDialog()
{
    if (host_.connected()) {
        host_.prompts().message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    TFontForm& dialog = *parts_.fontForm;
    // Loads the dialog from the current screen settings before it is centred and run; only an
    // accepted dialog is applied.
    dialog.FormActivate(host_.screenSettings());
    dialog.move(host_.mainWindow().geometry().center() - dialog.rect().center());
    if (host_.prompts().runModal(dialog) == QDialog::Accepted)
        applyEffects();
}

void EffectsController::applyEffects()
{
    TFontForm& dialog = *parts_.fontForm;
    // Has to come first: the steps below read dialog.Effects, and the refilled lists would no
    // longer hold the choice.
    dialog.StoreControls();
    host_.applyColourLists();
    // Refilling the colour lists loses their choice; "预览" keeps the dialog open on it.
    for (int i = 0; i < 3; ++i)
        dialog.ColorBoxColor[i]->setCurrentIndex(dialog.Effects.Screen[i].Color - 1);

    const CaptionDocument& caption = host_.captionDocument();
    const std::string& path = caption.CaptionFilePath();
    const bool fileThere = !path.empty() && fileExists(path);
    const std::string ext = fileThere ? lowerExtension(path) : std::string();
    // With no file the extension is empty, so the effects become the defaults then too. Only an
    // existing .lpf file leaves the defaults as they are.
    if (ext != ".lpf")
        host_.setDefaultEffectSettings(dialog.Effects);
    // A caption file that has vanished is not written again: its path may name a lyric or text file.
    host_.recutCaptions(fileThere && caption.kind() == CaptionKind::Project);
}
