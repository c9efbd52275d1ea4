#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "cards/ui/FormParam.h"
#include "platform/GdiText.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormPreview.h"

#include <QLabel>

void TMainForm::CreateRenderer()
{
    CaptionAnimationHooks hooks;
    hooks.stopAnimations = [this](ScreenId id) { stopAnimations(id); };
    hooks.startCaptionAnimation = [this](ScreenId id) { startCaptionAnimation(id); };
    hooks.startAdvertAnimation = [this](ScreenId id) { startAdvertAnimation(id); };
    hooks.clearPreviewWindow = [this](ScreenId id) {
        if (TPreviewForm& window = previewForm(id); window.isVisible())
            window.fillBlack();
    };
    hooks.showPreviewWindow = [this](ScreenId id, const Bitmap& frame, int width, int height) {
        if (TPreviewForm& window = previewForm(id); window.isVisible())
            window.drawStretched(frame, {0, 0, width, height});
    };
    CaptionRender = std::make_unique<CaptionRenderer>(Windows->ParamForm->Settings, Windows->FontForm->Effects,
                                                      CaptionSurfaces{FrameBitmap, PreviewImage, PreviewVisible},
                                                      *LedThread, Services.prompts, GdiText::shared(),
                                                      std::move(hooks));
}

void TMainForm::ShowCaption(ScreenId screen, const std::string& current, const std::string& next)
{
    if (!CaptionRender)
        return;
    CaptionRender->ShowCaption(screen, current, next);
    ShowPreviewImage(screen);
}

void TMainForm::ShowPreviewImage(ScreenId screen)
{
    showBitmap(PreviewImages[screenIndex(screen)], PreviewImage[screenIndex(screen)]);
}
