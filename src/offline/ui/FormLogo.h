#pragma once
#include "app/ui/Shell.h"

#include <QDialog>

// The offline-image dialog.
class TLogoForm : public QDialog {
public:
    TLogoForm() { setupShell(this, "LogoForm", "设置控制卡Logo", {480, 240}); }
};
