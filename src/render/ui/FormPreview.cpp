#include "render/ui/FormPreview.h"

#include "platform/IniFile.h"
#include "platform/ui/QtBitmap.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <limits>

void showBitmap(QLabel* label, const Bitmap& bitmap)
{
    if (bitmap.empty()) {
        label->clear();
        return;
    }
    label->setPixmap(QPixmap::fromImage(imageView(bitmap)));
}

namespace {

struct PreviewDesign {
    const char* objectName;
    const char* caption;
    QPoint at;
    QSize client;
    QPoint image;
    QRect enlarge, shrink;
    const char *keyX, *keyY, *keyZoom;
    int heightExtra;
};

const PreviewDesign kDesign[3] = {
    {"H_Form", "横屏预览", {0, 0}, {295, 90}, {8, 45}, {8, 8, 75, 25}, {102, 8, 75, 25}, "H_X", "H_Y", "H_fangda", 85},
    {"S_Form", "纵屏预览", {0, 400}, {283, 108}, {8, 67}, {8, 6, 57, 25}, {8, 37, 57, 25}, "S_X", "S_Y", "S_fangda",
     103},
    {"X_Form", "小屏预览", {0, 200}, {283, 82}, {8, 39}, {8, 8, 75, 25}, {102, 8, 75, 25}, "X_X", "X_Y", "X_fangda", 85},
};

constexpr const char* kSection = "Show";
constexpr int kWidthExtra = 36;

bool canDouble(int width, int height) { return width * 2 <= kMaxPreviewSide && height * 2 <= kMaxPreviewSide; }

} // namespace

TPreviewForm::TPreviewForm(ScreenId screen) : Screen(screen)
{
    const PreviewDesign& d = kDesign[screenIndex(screen)];
    setupShell(this, d.objectName, QString::fromUtf8(d.caption), d.client);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);
    setStyleSheet("TPreviewForm { background: palette(window); }");
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setStyleSheet("background: black;");
    Image1->move(d.image);
    Button1 = new QPushButton("放大", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(d.enlarge);
    Button2 = new QPushButton("缩小", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(d.shrink);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    setFixedSize(d.client);
    move(d.at);
}

void TPreviewForm::setImageSize(int width, int height)
{
    const PreviewDesign& d = kDesign[screenIndex(Screen)];
    Image1->resize(width, height);
    Picture.resize(width, height);
    showBitmap(Image1, Picture);
    setFixedSize(width + kWidthExtra, height + d.heightExtra);
}

void TPreviewForm::fillBlack()
{
    Picture.fill({});
    showBitmap(Image1, Picture);
}

void TPreviewForm::drawStretched(const Bitmap& source, PixelRect from)
{
    stretchCopy(source, from, Picture, {0, 0, Picture.width(), Picture.height()});
    showBitmap(Image1, Picture);
}

void TPreviewForm::copyMainImage()
{
    // An animation's next tick fills the window anyway, at whatever size it has then.
    if (main_.animating && main_.animating())
        return;
    if (main_.mainImage)
        drawStretched(*main_.mainImage, {0, 0, main_.mainImage->width(), main_.mainImage->height()});
}

void TPreviewForm::FormShow()
{
    const PreviewDesign& d = kDesign[screenIndex(Screen)];
    // A file that cannot be read gives the defaults, like a missing one.
    Result<IniFile> loaded = IniFile::load(main_.configPath);
    const IniFile ini = loaded ? *loaded : IniFile{};
    // The keys hold the client area's top-left, which is known and placed exactly before and after the
    // window manager has framed the window; the frame's is not, and a window placed by one and stored by
    // the other creeps by its title bar at every run. Without keys the window's frame stands at its
    // design place.
    constexpr int kAbsent = std::numeric_limits<int>::min();
    const int left = ini.readInteger(kSection, d.keyX, kAbsent), top = ini.readInteger(kSection, d.keyY, kAbsent);
    if (left != kAbsent && top != kAbsent)
        setGeometry(QRect({left, top}, size()));
    else
        move(left != kAbsent ? left : d.at.x(), top != kAbsent ? top : d.at.y());
    ZoomCount = ini.readInteger(kSection, d.keyZoom, 1);

    // The count is the number of doublings (or halvings) from the opener's base size, so the window
    // reopens at the size it was closed at.
    int width = Picture.width(), height = Picture.height();
    for (int n = 1; n < ZoomCount && canDouble(width, height); ++n)
        width *= 2, height *= 2;
    for (int n = 1; n > ZoomCount && (width > 0 || height > 0); --n)
        width /= 2, height /= 2;
    if (width != Picture.width() || height != Picture.height())
        setImageSize(width, height);
    copyMainImage();
}

void TPreviewForm::zoom(bool enlarge)
{
    int width = Picture.width(), height = Picture.height();
    if (enlarge) {
        if (!canDouble(width, height))
            return;
        width *= 2, height *= 2;
    } else {
        width /= 2, height /= 2;
    }
    setImageSize(width, height);
    ZoomCount += enlarge ? 1 : -1;
    copyMainImage();
}

void TPreviewForm::Button1Click() { zoom(true); }
void TPreviewForm::Button2Click() { zoom(false); }

void TPreviewForm::FormClose()
{
    if (main_.mainPanel)
        main_.mainPanel->show();
    const PreviewDesign& d = kDesign[screenIndex(Screen)];
    Result<IniFile> loaded = IniFile::load(main_.configPath);
    if (!loaded)
        return; // the window never reports: an unreadable file is left as it is
    IniFile ini = *loaded;
    ini.writeInteger(kSection, d.keyX, geometry().x());
    ini.writeInteger(kSection, d.keyY, geometry().y());
    ini.writeInteger(kSection, d.keyZoom, ZoomCount);
    (void)ini.save(main_.configPath);
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPreviewForm::closeEvent(QCloseEvent* event)
{
    // The application closes every window as it quits; only the operator's closing stores the place.
    if (!programEnding_)
        FormClose();
    event->accept();
}
