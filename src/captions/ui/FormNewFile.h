#pragma once
#include "platform/ui/Shell.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

// Asks which kind of caption file to create: the lyric file of the selected MP3 or a standalone file.
class TNewFileForm : public QDialog {
public:
    TNewFileForm();

    QRadioButton *RadioButton1, *RadioButton2;
    QRadioButton *RadioButtonType1, *RadioButtonType2, *RadioButtonType3;
    QPushButton *ButtonOk, *ButtonCancel;
    uint8_t ForCurrentMp3 = 0; // set by the caller before the dialog shows

    void FormShow();
    void UpdateTypeChoice();
};
