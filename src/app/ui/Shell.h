#pragma once
// Window shells: every window of the program is created once at start with its name, caption and size.

#include <QSize>
#include <QString>
#include <QWidget>

inline void setupShell(QWidget* window, const char* objectName, const QString& title, QSize client)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(title);
    window->resize(client);
}

// A control given its object name as it is created, so tests and handlers find it by that name.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
