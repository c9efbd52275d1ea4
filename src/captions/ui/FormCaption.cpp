/*
 * A fixed-size dialog with two text fields side by side and an OK and a Cancel button that end it
 * through accept and reject. It holds no result of its own: whoever shows it fills and reads the
 * fields directly.
 */
#include "captions/ui/FormCaption.h"

#include "platform/ui/Shell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCaptionForm::TCaptionForm()
{
    setupShell(this, "CaptionForm", "添加字幕", {505, 120});
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setFixedWidth(329);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    Edit2->setFixedWidth(121);
    ButtonOk = new QPushButton("确定", this);
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton("取消", this);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* texts = new QHBoxLayout;
    texts->addWidget(Edit1);
    texts->addWidget(Edit2);
    texts->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(buttons);
    fixDialogSize(this, {505, 120});
}

void TCaptionForm::FormActivate() { Edit1->setFocus(); }

bool TCaptionForm::event(QEvent* event)
{
    // Runs at each activation of the window, not just the first showing, so a dialog that is used
    // again starts with the keyboard in Edit1 too.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}
