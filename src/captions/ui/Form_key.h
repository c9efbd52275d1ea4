#pragma once
#include "captions/ui/ControlBarHost.h"
#include "platform/ui/Shell.h"

#include <QFont>
#include <QToolButton>
#include <QWidget>

// The manual control bar: connect or disconnect, previous and next caption, always on top.
class Tkey_Form : public QWidget {
public:
    Tkey_Form()
    {
        setupShell(this, "key_Form", "手动播放控制", {1018, 76});
        // Clicking the bar must not take the keyboard from the window the operator steps captions in.
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        QFont font("Tahoma");
        font.setBold(true);
        font.setPixelSize(20);
        auto make = [&](const char* name, const char* caption, QRect at) {
            auto* b = new QToolButton(this);
            b->setObjectName(name);
            b->setText(QString::fromUtf8(caption));
            b->setFont(font);
            b->setGeometry(at);
            // Speed buttons: a click leaves the keyboard focus where it was, so Space and Enter go on
            // stepping captions instead of pressing the button again.
            b->setFocusPolicy(Qt::NoFocus);
            return b;
        };
        CButtonNew = make("CButtonNew", "连接或断开", {24, 3, 129, 69});
        CButtonAdd = make("CButtonAdd", "上一条", {184, 5, 385, 68});
        CButtonDel = make("CButtonDel", "下一条", {599, 4, 386, 68});
        setFixedSize(1018, 76);
        placeOnDesktopBottom(this);
    }
    QToolButton* CButtonNew;
    QToolButton* CButtonAdd;
    QToolButton* CButtonDel;

    // Set once every window exists.
    ControlBarHost* MainForm = nullptr;
    void CButtonNewClick();
    void CButtonAddClick();
    void CButtonDelClick();

private:
    void step(bool forward);
};
