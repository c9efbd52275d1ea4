#pragma once
// One dialog for two commands: the offline advert ("设置脱机文字") and the temporary text ("发送临时信息");
// each command sets the title. Its controls are the advert settings for the whole run.

#include "app/ui/Shell.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TTempForm : public QDialog {
public:
    TTempForm();

    QRadioButton *RadioButtonRow1A, *RadioButtonRow1B;
    QComboBox* ComboBox1;   // face
    QComboBox* ColorBox1;   // 0 red, 1 green, 2 yellow
    QComboBox* ComboBoxSize; // "8" to "50", editable
    QCheckBox *CheckBoxBold1, *CheckBoxItalic1;
    QComboBox* ComboBoxEffect1;
    QSpinBox *UpDownSpeed1, *UpDownStay1; // each with its own edit
    QLineEdit *Edit1, *Edit2;
    QCheckBox* CheckBoxPlay;
    QPushButton *Button1, *Button3, *Button2;
};

// The colour lists' entries with their colours; a single-colour screen offers red only.
void fillColourList(QComboBox* box, bool allColours);
