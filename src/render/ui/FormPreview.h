#pragma once
// The floating preview window of one screen (TH_Form "横屏预览", TS_Form "纵屏预览", TX_Form "小屏预览");
// the three windows differ only in their table row. Each keeps its place and zoom in Config.ini, section
// Show, which it reads when shown and writes when the operator closes it.
#include "platform/Bitmap.h"
#include "platform/ui/Shell.h"
#include "render/PreviewAnimation.h"
#include "screens/Screens.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

// Shows a bitmap in a label, or nothing for an empty one.
void showBitmap(QLabel* label, const Bitmap& bitmap);

// Doubling stops where a side would pass this, so no zoom can ask for an image the machine cannot hold.
inline constexpr int kMaxPreviewSide = 4096;

class TPreviewForm : public QWidget {
public:
    explicit TPreviewForm(ScreenId screen);
    const ScreenId Screen;

    QLabel* Image1;
    Bitmap Picture; // Image1's bitmap, always the image's size
    QPushButton *Button1, *Button2; // "放大", "缩小"
    int ZoomCount = 1;

    // What the window needs of the main window: the settings file, the screen's main image and panel, and
    // whether an animation of the screen fills this window on its next tick.
    struct MainSide {
        std::string configPath;
        const Bitmap* mainImage = nullptr;
        QWidget* mainPanel = nullptr;
        std::function<bool()> animating;
    };
    void attach(MainSide main) { main_ = std::move(main); }

    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();
    // From now on a close is the program's, not the operator's, and stores nothing.
    void programEnds() { programEnding_ = true; }

    // Image1 and its bitmap take this size (black), and the window follows by the size rule.
    void setImageSize(int width, int height);
    // For the renderers and animations; they test isVisible() first.
    void fillBlack();
    void drawStretched(const Bitmap& source, PixelRect from);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void zoom(bool enlarge);
    void copyMainImage();
    MainSide main_;
    bool programEnding_ = false;
};
using TH_Form = TPreviewForm;
using TS_Form = TPreviewForm;
using TX_Form = TPreviewForm;
