#pragma once
// Window shells: every window of the program is created once at start with its name, caption and size.

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <QWindow>

inline void setupShell(QWidget* window, const char* objectName, const QString& title, QSize client)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(title);
    window->resize(client);
}

// A dialog border: the designed client size (or what its controls cannot do without), not resizable.
inline void fixDialogSize(QWidget* window, QSize client)
{
    window->setFixedSize(client.expandedTo(window->minimumSizeHint()));
}

// Windows laid out to open in the middle of the desktop: the primary screen, less its panels.
inline void centreOnDesktop(QWidget* window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// The bar that stays on top of every window sits on the desktop's bottom edge, horizontally centred, so
// that it covers none of the boxes the program centres on its windows.
inline void placeOnDesktopBottom(QWidget* window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window manager has framed the window its frame is not known: allow for a title bar.
    int frameHeight = window->frameGeometry().height();
    if (frameHeight <= window->height())
        frameHeight = window->height() + window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QRect desktop = screen->availableGeometry();
    window->move(desktop.center().x() - window->width() / 2, desktop.bottom() + 1 - frameHeight);
}

// A box or dialog belongs to the window it is opened from: the window manager keeps it above that window
// (it is transient for it), and it opens centred on it.
inline void ownBy(QWidget& box, QWidget* owner)
{
    if (!owner || owner == &box)
        return;
    QWidget* top = owner->window();
    box.winId(); // the native window the transient parent is set on
    if (QWindow* handle = box.windowHandle(); handle && top->windowHandle())
        handle->setTransientParent(top->windowHandle());
    box.move(top->geometry().center() - box.rect().center());
}

// A control given its object name as it is created, so tests and handlers find it by that name.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
