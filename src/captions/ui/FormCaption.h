#pragma once
#include "app/ui/Shell.h"

#include <QDialog>

// One caption with its optional time tag; each caller sets the title.
class TCaptionForm : public QDialog {
public:
    TCaptionForm() { setupShell(this, "CaptionForm", "添加字幕", {505, 120}); }
};
