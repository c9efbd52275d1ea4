#pragma once
// The text-effect dialog "文字特效": paragraphs, alignment and the stepping keys, and per screen the rows,
// font, colour, size, letter spacing and the cards' animation. Holds the working EffectSettings that the
// renderers, the row builders, the keys, the link and the offline writers read.
#include "platform/ui/Shell.h"
#include "render/ui/EffectsPreviewHost.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TFontForm : public QDialog {
public:
    TFontForm();
    EffectSettings Effects;
    EffectsPreviewHost* MainForm = nullptr; // "预览" applies through the main window

    // The controls of one screen's page; the names carry the screen's digit (RadioButtonRow1A ...).
    struct ScreenPage {
        QRadioButton *RadioButtonRowA, *RadioButtonRowB;
        QComboBox* ComboBoxFont;
        QCheckBox *CheckBoxBold, *CheckBoxItalic;
        QRadioButton *RadioButtonAutoSizeA, *RadioButtonAutoSizeB, *RadioButtonAutoSizeC;
        QLabel *LabelWidth, *LabelHeight;
        QSpinBox *UpDownWidth, *UpDownHeight; // each edit carries its own up-down arrows
        QCheckBox* CheckBox_zjj;              // CheckBox_zjj_h, _s, _x
        QComboBox* ComboBoxEffect;
        QLabel *LabelSpeed, *LabelStay;
        QSpinBox *UpDownSpeed, *UpDownStay;
    };

    QTabWidget* PageControl1;
    QRadioButton *RadioButtonParaA, *RadioButtonParaB;
    QLabel *LabelPara1, *LabelPara2;
    QSpinBox* UpDownPara;
    QRadioButton *RadioButtonAlignLeft, *RadioButtonAlignCenter, *RadioButtonAlignRight;
    QRadioButton *RadioButtonJump1, *RadioButtonJump2;
    std::array<ScreenPage, 3> Pages{};
    // ColorBoxColor1, ColorBoxColor2, ColorBoxColor3: a single-colour screen offers red only.
    std::array<QComboBox*, 3> ColorBoxColor{};
    QPushButton *Button1, *Button3, *Button2; // "确定", "预览", "取消"

    // The font lists take the faces in their order, leaving out the rotated vertical-writing ones ("@...").
    void FormCreate(const std::vector<std::string>& faceNames);
    // Shows the working copy; a single-colour screen's Color becomes 1 here, also when the dialog is then
    // cancelled.
    void FormActivate(const ScreenSettings& screens);
    // The controls into the working copy.
    void StoreControls();

    void RadioButtonParaAClick() { applyParagraphRule(); }
    void RadioButtonParaBClick() { applyParagraphRule(); }
    void RadioButtonAutoSizeClick(ScreenId screen);
    void RadioButtonAutoSize1AClick() { RadioButtonAutoSizeClick(ScreenId::Horizontal); }
    void RadioButtonAutoSize1BClick() { RadioButtonAutoSizeClick(ScreenId::Horizontal); }
    void RadioButtonAutoSize1CClick() { RadioButtonAutoSizeClick(ScreenId::Horizontal); }
    void RadioButtonAutoSize2AClick() { RadioButtonAutoSizeClick(ScreenId::Vertical); }
    void RadioButtonAutoSize2BClick() { RadioButtonAutoSizeClick(ScreenId::Vertical); }
    void RadioButtonAutoSize2CClick() { RadioButtonAutoSizeClick(ScreenId::Vertical); }
    void RadioButtonAutoSize3AClick() { RadioButtonAutoSizeClick(ScreenId::Small); }
    void RadioButtonAutoSize3BClick() { RadioButtonAutoSizeClick(ScreenId::Small); }
    void RadioButtonAutoSize3CClick() { RadioButtonAutoSizeClick(ScreenId::Small); }
    void ComboBoxEffectChange(ScreenId screen);
    void ComboBoxEffect1Change() { ComboBoxEffectChange(ScreenId::Horizontal); }
    void ComboBoxEffect2Change() { ComboBoxEffectChange(ScreenId::Vertical); }
    void ComboBoxEffect3Change() { ComboBoxEffectChange(ScreenId::Small); }
    void Button3Click();

private:
    void applyParagraphRule();
    QWidget* buildGeneralPage();
    QWidget* buildScreenPage(ScreenId screen);
};
