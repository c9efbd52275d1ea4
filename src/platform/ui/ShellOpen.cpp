#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

bool shellOpen(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
