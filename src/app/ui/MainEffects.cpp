#include "app/ConfigFile.h"
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionFiles.h"
#include "captions/TextFiles.h"
#include "cards/ui/FormParam.h"
#include "link/LedThread.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"
#include "render/PreviewAnimation.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormPreview.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <limits>

namespace {

// A double-click on a main preview image opens its floating window.
class PreviewOpener : public QObject {
public:
    PreviewOpener(TMainForm& form, ScreenId screen) : QObject(&form), form_(form), screen_(screen) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            form_.openPreview(screen_);
        return false;
    }

private:
    TMainForm& form_;
    ScreenId screen_;
};

} // namespace

void TMainForm::wireEffects()
{
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        TimerEffect[i].setInterval(kAnimationIntervalMs);
        TimerEffectGuanggao[i].setInterval(kAnimationIntervalMs);
        connect(&TimerEffect[i], &QTimer::timeout, this, [this, id] { effectTick(id, false); });
        connect(&TimerEffectGuanggao[i], &QTimer::timeout, this, [this, id] { effectTick(id, true); });
        previewForm(id).attach({configFilePath(AppDir), &PreviewImage[i], PreviewPanels[i],
                                [this, id] { return animationRunning(id); }});
        PreviewImages[i]->installEventFilter(new PreviewOpener(*this, id));
    }
    connect(MenuFont, &QAction::triggered, this, [this] { MenuFontEffectClick(); });
    connect(ButtonFont, &QToolButton::clicked, this, [this] { MenuFontEffectClick(); });
    Windows->FontForm->MainForm = this;
}

void TMainForm::renderCaptionsAgain() { gaib_text(); }

TPreviewForm& TMainForm::previewForm(ScreenId screen) const
{
    switch (screen) {
    case ScreenId::Vertical: return *Windows->S_Form;
    case ScreenId::Small: return *Windows->X_Form;
    case ScreenId::Horizontal: break;
    }
    return *Windows->H_Form;
}

void TMainForm::stopAnimations(ScreenId screen)
{
    TimerEffect[screenIndex(screen)].stop();
    TimerEffectGuanggao[screenIndex(screen)].stop();
}

void TMainForm::startCaptionAnimation(ScreenId screen)
{
    const int i = screenIndex(screen);
    TimerEffectTag[i] = 0;
    TimerEffect[i].start(kAnimationIntervalMs);
}

void TMainForm::startAdvertAnimation(ScreenId screen)
{
    const int i = screenIndex(screen);
    TimerEffectGuanggaoTag[i] = 0;
    TimerEffectGuanggao[i].start(kAnimationIntervalMs);
}

bool TMainForm::animationRunning(ScreenId screen) const
{
    return TimerEffect[screenIndex(screen)].isActive() || TimerEffectGuanggao[screenIndex(screen)].isActive();
}

void TMainForm::effectTick(ScreenId screen, bool advert)
{
    const int i = screenIndex(screen);
    QTimer& own = advert ? TimerEffectGuanggao[i] : TimerEffect[i];
    int& offset = advert ? TimerEffectGuanggaoTag[i] : TimerEffectTag[i];
    own.stop();
    own.setInterval(kAnimationIntervalMs);
    if (!advert)
        TimerEffectGuanggao[i].stop(); // one animation draws into a main image at a time

    AnimationParams params;
    if (advert) {
        const TTempForm& dialog = *Windows->TempForm;
        params = {dialog.ComboBoxEffect1->currentIndex(), dialog.UpDownSpeed1->value(), dialog.UpDownStay1->value()};
    } else {
        const ScreenEffect& e = Windows->FontForm->Effects.Screen[i];
        params = {e.Effect, e.Speed, e.RollStay};
    }
    Bitmap& image = PreviewImage[i];
    const AnimationTick tick = animationTick(FrameBitmap[i], image, screen == ScreenId::Vertical, params, offset);
    // Rows the cards' bits cannot reach stay dark in the moving preview as on the sign.
    cutPreviewToCards(image, screen == ScreenId::Vertical,
                      {std::numeric_limits<int>::max(), LedThread->SentLimits(screen).shortSide});
    ShowPreviewImage(screen);
    TPreviewForm& window = previewForm(screen);
    if (window.isVisible())
        window.drawStretched(image, {0, 0, image.width(), image.height()});
    if (tick.goOn)
        own.start(tick.intervalMs);
}

void TMainForm::openPreview(ScreenId screen)
{
    const int i = screenIndex(screen);
    TPreviewForm& window = previewForm(screen);
    if (window.isVisible()) {
        // Already open: only to the front, keeping its zoom.
        window.raise();
        window.activateWindow();
        return;
    }
    window.setImageSize(PreviewImages[i]->width(), PreviewImages[i]->height());
    window.show();
    PreviewPanels[i]->hide();
}

void TMainForm::MenuFontEffectClick()
{
    if (Connected) {
        Services.prompts.message("信息", "请先断开与字幕机的连接。", PromptIcon::Information);
        return;
    }
    TFontForm& dialog = *Windows->FontForm;
    dialog.FormActivate(Windows->ParamForm->Settings);
    dialog.move(geometry().center() - dialog.rect().center());
    if (Services.prompts.runModal(dialog) == QDialog::Accepted)
        gaib_text();
}

void TMainForm::gaib_text()
{
    TFontForm& dialog = *Windows->FontForm;
    dialog.StoreControls();
    ApplyColourLists();
    // Refilling the colour lists loses their choice; "预览" keeps the dialog open on it.
    for (int i = 0; i < 3; ++i)
        dialog.ColorBoxColor[i]->setCurrentIndex(dialog.Effects.Screen[i].Color - 1);

    const std::string& path = Caption.CaptionFilePath();
    const bool fileThere = !path.empty() && fileExists(path);
    const std::string ext = fileThere ? lowerExtension(path) : std::string();
    if (ext != ".lpf")
        DefaultEffectSettings = dialog.Effects;
    fillRowsOfKind();
    // A caption file that has vanished is not written again: its path may name a lyric or text file.
    if (fileThere && Caption.kind() == CaptionKind::Project)
        saveCaptionEdits();
    renderBlank();
}
