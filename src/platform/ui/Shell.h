#pragma once
// Window shells: every window of the program is created once at start with its name, caption and size.

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

inline void setupShell(QWidget* window, const char* objectName, const QString& title, QSize client)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(title);
    window->resize(client);
}

// Windows laid out to open in the middle of the desktop: the primary screen, less its panels.
inline void centreOnDesktop(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// A control given its object name as it is created, so tests and handlers find it by that name.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
