#pragma once
#include "app/ui/Shell.h"

#include <QWidget>

// The offline-data dialog, shown without being modal; the main window is disabled while it is visible.
class TtuojiForm : public QWidget {
public:
    TtuojiForm()
    {
        setupShell(this, "tuojiForm", "产生脱机数据及发送", {520, 400});
        setWindowFlags(Qt::Window);
    }
};
