#pragma once
#include "app/Settings.h"
#include "app/ui/Shell.h"

#include <QDialog>

#include <array>

class QComboBox;

// The text-effect dialog; holds the working EffectSettings that the renderers read.
class TFontForm : public QDialog {
public:
    TFontForm();
    EffectSettings Effects;
    // ColorBoxColor1, ColorBoxColor2, ColorBoxColor3: a single-colour screen offers red only.
    std::array<QComboBox*, 3> ColorBoxColor{};
};
