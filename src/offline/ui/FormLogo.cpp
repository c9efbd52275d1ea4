#include "offline/ui/FormLogo.h"

#include "platform/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kPictureFilter = "位图文件 (*.bmp);;所有文件 (*)";

// Blanks and control characters at either end do not count.
bool holdsText(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return true;
    return false;
}

} // namespace

TLogoForm::TLogoForm()
{
    setupShell(this, "LogoForm", "设置控制卡Logo", {480, 240});
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("设置脱机图像", this);
    auto* grid = new QGridLayout(group);
    const char* texts[] = {"横屏脱机图像：", "纵屏脱机图像：", "小屏脱机图像："};
    QLabel** labelFields[] = {&Label1, &Label2, &Label3};
    QLineEdit** editFields[] = {&Edit1, &Edit2, &Edit3};
    QToolButton** buttonFields[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3};
    for (int i = 0; i < 3; ++i) {
        *labelFields[i] = new QLabel(QString::fromUtf8(texts[i]), group);
        (*labelFields[i])->setObjectName(QString("Label%1").arg(i + 1));
        *editFields[i] = new QLineEdit(group);
        (*editFields[i])->setObjectName(QString("Edit%1").arg(i + 1));
        *buttonFields[i] = new QToolButton(group);
        (*buttonFields[i])->setObjectName(QString("SpeedButton%1").arg(i + 1));
        (*buttonFields[i])->setText("...");
        grid->addWidget(*labelFields[i], i, 0);
        grid->addWidget(*editFields[i], i, 1);
        grid->addWidget(*buttonFields[i], i, 2);
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton("发送", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("取消", this);
    Button2->setObjectName("Button2");
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    fixDialogSize(this, {480, 240});
}

void TLogoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TLogoForm::FormShow()
{
    for (QLineEdit* e : edits())
        e->clear();
    Button1->setEnabled(false);
}

void TLogoForm::Edit1Change() { updateSend(); }
void TLogoForm::Edit2Change() { updateSend(); }

void TLogoForm::updateSend()
{
    bool any = false;
    for (QLineEdit* e : edits())
        any = any || holdsText(e->text());
    Button1->setEnabled(any);
}

void TLogoForm::pickPicture(QLineEdit* edit)
{
    if (!Dialogs)
        return;
    if (auto path = Dialogs->openFile("", kPictureFilter, ""))
        edit->setText(QString::fromStdString(*path));
}
