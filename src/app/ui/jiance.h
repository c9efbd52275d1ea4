#pragma once
#include "platform/ui/Shell.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

// The communication monitor: the link worker's timeout lines, appended only while it is visible.
class TjianceForm : public QWidget {
public:
    TjianceForm()
    {
        setupShell(this, "jianceForm", "jianceForm", {408, 274});
        setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        Memo1 = new QPlainTextEdit(this);
        Memo1->setObjectName("Memo1");
        Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Memo1);
    }
    QPlainTextEdit* Memo1;
};
