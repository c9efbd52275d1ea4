#pragma once
#include "app/ui/Shell.h"

#include <QDialog>

// The whole-script editor.
class TEditForm : public QDialog {
public:
    TEditForm() { setupShell(this, "EditForm", "剧本编辑", {798, 515}); }
};
