/*
 * Offers two choices, what the new caption file is for and which format it has, where the format
 * matters only for a standalone file. The caller sets ForCurrentMp3, calls FormShow to bring the
 * buttons into line with it, runs the dialog and then reads the radio buttons. FormShow is not
 * tied to Qt's show event, so leaving out that call would show the choices of the previous use.
 */
#include "captions/ui/FormNewFile.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton* radio(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TNewFileForm::TNewFileForm()
{
    setupShell(this, "NewFileForm", "新建字幕", {231, 215});
    setFixedSize(231, 215);
    auto* layout = new QVBoxLayout(this);
    RadioButton1 = radio(this, "RadioButton1", "给当前MP3配上字幕文件");
    RadioButton2 = radio(this, "RadioButton2", "新建一个独立的字幕文件");
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* types = new QVBoxLayout(panel);
    types->setContentsMargins(20, 0, 0, 0);
    RadioButtonType1 = radio(panel, "RadioButtonType1", "TXT格式(文本文件)");
    RadioButtonType2 = radio(panel, "RadioButtonType2", "LRC格式(歌词文件)");
    RadioButtonType3 = radio(panel, "RadioButtonType3", "LPF格式(字幕文件)");
    types->addWidget(RadioButtonType1);
    types->addWidget(RadioButtonType2);
    types->addWidget(RadioButtonType3);
    layout->addWidget(panel);
    // The two groups are independent choices.
    auto* kind = new QButtonGroup(this);
    kind->addButton(RadioButton1);
    kind->addButton(RadioButton2);
    auto* type = new QButtonGroup(this);
    type->addButton(RadioButtonType1);
    type->addButton(RadioButtonType2);
    type->addButton(RadioButtonType3);

    auto* buttons = new QHBoxLayout;
    ButtonOk = new QPushButton("确定", this);
    ButtonOk->setObjectName("ButtonOk");
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton("取消", this);
    ButtonCancel->setObjectName("ButtonCancel");
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(RadioButton1, &QRadioButton::toggled, this, &TNewFileForm::UpdateTypeChoice);
    connect(RadioButton2, &QRadioButton::toggled, this, &TNewFileForm::UpdateTypeChoice);
}

void TNewFileForm::FormShow()
{
    // Without a suitable MP3 the first choice is disabled and the standalone one preselected; with
    // one, the first choice is the default.
    RadioButton1->setEnabled(ForCurrentMp3 != 0);
    (ForCurrentMp3 ? RadioButton1 : RadioButton2)->setChecked(true);
    RadioButtonType1->setChecked(true);
    // toggled is emitted only when a button changes, so when the preselected button was already
    // checked from an earlier use, this call alone updates the format buttons.
    UpdateTypeChoice();
}

void TNewFileForm::UpdateTypeChoice()
{
    // Reads the present state instead of the signal's argument, so it does not matter which button
    // fired or that one switch fires both.
    const bool standalone = !RadioButton1->isChecked();
    for (QRadioButton* b : {RadioButtonType1, RadioButtonType2, RadioButtonType3})
        b->setEnabled(standalone);
}
