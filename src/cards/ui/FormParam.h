#pragma once
#include "app/Settings.h"
#include "app/ui/Shell.h"

#include <QDialog>

// The screen-parameter dialog; holds the working ScreenSettings that the renderers and the link read.
class TParamForm : public QDialog {
public:
    TParamForm() { setupShell(this, "ParamForm", "屏幕参数", {640, 480}); }
    ScreenSettings Settings;
};
