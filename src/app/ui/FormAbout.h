#pragma once
#include "app/ui/Shell.h"

#include <QDialog>

// The about box; its texts come with the branding.
class TAboutForm : public QDialog {
public:
    TAboutForm() { setupShell(this, "AboutForm", "关于", {360, 220}); }
};
