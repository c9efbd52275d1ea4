#pragma once
// One dialog for two commands: the offline advert ("设置脱机文字") and the temporary text ("发送临时信息");
// each command sets the title. Its controls are the advert settings for the whole run.

#include "platform/ui/Shell.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TTempForm : public QDialog {
public:
    TTempForm();

    // Face list from the installed faces (without the vertical-writing "@" variants), "宋体" selected when
    // offered; red chosen; both lines empty.
    void FormCreate(const std::vector<std::string>& faces);
    // Before every showing: the colour list by the horizontal screen's colour kind, the choice kept when
    // the new list has it.
    void FormShow();
    // "确定" is enabled exactly while line 1 or line 2 holds a visible character.
    void Edit1Change();
    void Edit2Change() { Edit1Change(); }
    // "预览": the adverts as the controls stand; the dialog stays open.
    void Button3Click();

    std::function<int()> HorizontalColourKind; // ScreenStyle1 of the working screen settings
    std::function<void()> OnPreview;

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
