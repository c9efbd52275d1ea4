#pragma once
// The floating preview window of one screen; the three windows differ only in their table row.
#include "app/Screens.h"
#include "app/ui/Shell.h"

#include <QDialog>

class TPreviewForm : public QDialog {
public:
    explicit TPreviewForm(ScreenId screen);
    const ScreenId Screen;
};
using TH_Form = TPreviewForm;
using TS_Form = TPreviewForm;
using TX_Form = TPreviewForm;
