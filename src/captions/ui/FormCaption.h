#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// One caption with its optional time tag; each caller sets the title.
class TCaptionForm : public QDialog {
public:
    TCaptionForm();

    QLineEdit* Edit1;  // the caption text
    QLineEdit* Edit2;  // a lyric time tag
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    void FormActivate();

protected:
    bool event(QEvent* event) override;
};
