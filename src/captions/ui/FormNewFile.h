#pragma once
#include "app/ui/Shell.h"

#include <QDialog>

// Asks which kind of caption file to create.
class TNewFileForm : public QDialog {
public:
    TNewFileForm() { setupShell(this, "NewFileForm", "新建字幕", {231, 215}); }
};
