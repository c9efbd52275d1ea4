#include "render/ui/FormPreview.h"

namespace {

struct PreviewDesign {
    const char* objectName;
    const char* caption;
    QPoint at;
    QSize client;
};

constexpr PreviewDesign kDesign[3] = {
    {"H_Form", "横屏预览", {0, 0}, {295, 90}},
    {"S_Form", "纵屏预览", {0, 400}, {283, 108}},
    {"X_Form", "小屏预览", {0, 200}, {283, 82}},
};

} // namespace

TPreviewForm::TPreviewForm(ScreenId screen) : Screen(screen)
{
    const PreviewDesign& d = kDesign[screenIndex(screen)];
    setupShell(this, d.objectName, QString::fromUtf8(d.caption), d.client);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    move(d.at);
}
