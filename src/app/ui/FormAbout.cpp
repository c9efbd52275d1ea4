#include "app/ui/FormAbout.h"

#include "platform/GdiText.h"
#include "platform/ui/Shell.h"
#include "platform/ui/ShellOpen.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

QFont faceFont(const char* face, int pixels, bool bold = false)
{
    QFont font(QString::fromStdString(GdiText::shared().familyFor(face)));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A sign of LED dots showing a "T".
QPixmap drawLogo()
{
    QPixmap logo(96, 96);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(3, 3, 90, 90), 10, 10);
    const char* rows[] = {"#######", "#######", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  "};
    p.setPen(Qt::NoPen);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            p.setBrush(rows[y][x] == '#' ? QColor(230, 30, 30) : QColor(55, 25, 25));
            p.drawEllipse(QPointF(18 + x * 10, 16 + y * 10), 4, 4);
        }
    p.setBrush(QColor(40, 200, 60));
    for (int x = 0; x < 7; ++x)
        p.drawEllipse(QPointF(18 + x * 10, 84), 3, 3);
    return logo;
}

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(faceFont("宋体", 14, bold));
    setTextColour(label, colour);
    return label;
}

} // namespace

TAboutForm::TAboutForm()
{
    setupShell(this, "AboutForm", "关于", {332, 226});
    setFixedSize(332, 226);
    setFont(faceFont("宋体", 12));

    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(9, 8, 313, 49);
    Panel1->setAutoFillBackground(true);
    QPalette banner = Panel1->palette();
    banner.setColor(QPalette::Window, Qt::black);
    banner.setColor(QPalette::WindowText, Qt::red);
    Panel1->setPalette(banner);
    Panel1->setFont(faceFont("黑体", 32));
    Panel1->setAlignment(Qt::AlignCenter);
    // Right-to-left reading order; the centring stays as it is.
    Panel1->setLayoutDirection(Qt::RightToLeft);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(14, 66, 96, 96);
    Image1->setPixmap(drawLogo());

    const QColor blue(0, 0, 255), navy(0, 0, 128);
    Label3 = textLabel(this, "Label3", "版本：5.0", blue);
    Label3->move(124, 74);
    Label5 = textLabel(this, "Label5", "网址：", blue);
    Label5->move(124, 102);
    Label2 = textLabel(this, "Label2", "", blue);
    Label2->setGeometry(166, 102, 160, 16);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    Label1 = textLabel(this, "Label1", "我们愿与您携手合作,共创辉煌！", navy, true);
    Label1->setGeometry(116, 134, 212, 18);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 174, 316, 2);

    Button1 = new QPushButton("确定", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(128, 188, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::Label2MouseEnter()
{
    QFont font = Label2->font();
    font.setUnderline(true);
    Label2->setFont(font);
}

void TAboutForm::Label2MouseLeave()
{
    QFont font = Label2->font();
    font.setUnderline(false);
    Label2->setFont(font);
}

void TAboutForm::Label2Click() { shellOpen(ansiToUtf8Lossy(LinkAddress)); }

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2) {
        switch (event->type()) {
        case QEvent::Enter: Label2MouseEnter(); break;
        case QEvent::Leave: Label2MouseLeave(); break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                Label2->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                Label2Click();
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
