/*
 * Joins the main window to the caption renderer, which is handed the window's bitmaps to draw on;
 * the preview bitmap then becomes the picture of a label. CreateRenderer has to run first: until
 * then ShowCaption does nothing, while ShowPreviewImage needs only the bitmaps.
 */
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "cards/ui/FormParam.h"
#include "platform/GdiText.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormFont.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

void TMainForm::CreateRenderer()
{
    CaptionRender = std::make_unique<CaptionRenderer>(Windows->ParamForm->Settings, Windows->FontForm->Effects,
                                                      CaptionSurfaces{FrameBitmap, PreviewImage, PreviewVisible},
                                                      *LedThread, Services.prompts, GdiText::shared());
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
    const Bitmap& image = PreviewImage[screenIndex(screen)];
    QLabel* label = PreviewImages[screenIndex(screen)];
    if (image.empty()) {
        label->clear();
        return;
    }
    // The bitmap's rows are packed RGB, which QImage reads directly.
    QImage view(image.bytes().data(), image.width(), image.height(), image.width() * 3, QImage::Format_RGB888);
    // The pixmap holds its own copy of the pixels, so the view may borrow the bitmap's memory for
    // this call.
    label->setPixmap(QPixmap::fromImage(view));
}
