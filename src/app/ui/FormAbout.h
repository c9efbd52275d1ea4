#pragma once
#include "platform/Ansi.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the supplier's banner and address, deciphered by the main window each time it is shown.
class TAboutForm : public QDialog {
public:
    TAboutForm();

    QLabel* Panel1;
    QLabel* Image1;
    QLabel *Label3, *Label5, *Label2, *Label1;
    QFrame* Bevel1;
    QPushButton* Button1;

    AnsiString LinkAddress; // opened by a click on the address

    void Label2MouseEnter();
    void Label2MouseLeave();
    void Label2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
