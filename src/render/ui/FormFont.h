#pragma once
#include "app/Settings.h"
#include "app/ui/Shell.h"

#include <QDialog>

// The text-effect dialog; holds the working EffectSettings that the renderers read.
class TFontForm : public QDialog {
public:
    TFontForm() { setupShell(this, "FontForm", "文字特效", {520, 420}); }
    EffectSettings Effects;
};
