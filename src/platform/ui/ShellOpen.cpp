#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

bool shellOpen(const std::string& target)
{
    const QString text = QString::fromStdString(target);
    // A path stays a path even when it holds '#' or '?'; anything else is read as an address is typed.
    const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    return QDesktopServices::openUrl(url);
}
