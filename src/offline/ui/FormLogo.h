#pragma once
// The offline-image dialog: one picture file per screen, sent in place of the offline advert.

#include "platform/ui/Shell.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Prompts;

class TLogoForm : public QDialog {
public:
    TLogoForm();

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QPushButton *Button1, *Button2; // "发送" (OK), "取消"
    // OpenPictureDialog1 is the prompts' file dialog.
    Prompts* Dialogs = nullptr;

    void FormShow();
    void Edit1Change();
    void Edit2Change();
    void SpeedButton1Click() { pickPicture(Edit1); }
    void SpeedButton2Click() { pickPicture(Edit2); }
    void SpeedButton3Click() { pickPicture(Edit3); }

    std::array<QLineEdit*, 3> edits() const { return {Edit1, Edit2, Edit3}; }
    std::array<QLabel*, 3> labels() const { return {Label1, Label2, Label3}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pickPicture(QLineEdit* edit);
    void updateSend();
};
