#pragma once
#include "platform/ui/Shell.h"

#include <QDialog>

// A countdown box that nothing shows; kept because every window is created at start.
class TWaitForm : public QDialog {
public:
    TWaitForm() { setupShell(this, "WaitForm", "请稍候", {240, 80}); }
};
