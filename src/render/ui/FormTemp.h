#pragma once
#include "app/ui/Shell.h"

#include <QDialog>

// One dialog for two commands: the offline advert and the temporary text; each sets its title.
class TTempForm : public QDialog {
public:
    TTempForm() { setupShell(this, "TempForm", "编辑广告信息", {520, 360}); }
};
