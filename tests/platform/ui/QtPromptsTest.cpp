/*
 * Opens a message box and a dialog with each of two windows active, and checks that both belong to
 * the main window and open centred on it. The prompts block in their own event loop, so a
 * zero-delay timer queued before each call runs inside it, reads the box's parent and position,
 * then closes it.
 */
#include "platform/ui/QtPrompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>

TEST(QtPrompts, BoxesAndDialogsBelongToTheWindowTheyOpenFromAndOpenCentredOnIt)
{
    QWidget main;
    main.setGeometry(40, 30, 600, 400);
    main.show();
    // Far enough away to tell: a box centred on this bar would be about 485 off, against limits of
    // 30 and 8.
    QWidget bar(nullptr, Qt::Tool);
    bar.setGeometry(0, 500, 300, 50);
    bar.show();
    QtPrompts qtPrompts;
    Prompts& prompts = qtPrompts;
    qtPrompts.mainWindow = [&] { return &main; };
    for (QWidget* active : {&main, &bar}) {
        SCOPED_TRACE(active == &main ? "from the main window" : "from the control bar");
        QApplication::setActiveWindow(active);
        QWindow* transient = nullptr;
        QPoint centre;
        auto look = [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            transient = box->windowHandle()->transientParent();
            centre = box->geometry().center();
            box->close();
        };
        QTimer::singleShot(0, look);
        prompts.message("信息", "请先断开与字幕机的连接。", PromptIcon::Information);
        EXPECT_EQ(transient, main.windowHandle());
        EXPECT_LE((centre - main.geometry().center()).manhattanLength(), 30);

        QDialog dialog;
        dialog.resize(200, 100);
        QTimer::singleShot(0, look);
        prompts.runModal(dialog);
        EXPECT_EQ(transient, main.windowHandle());
        EXPECT_LE((centre - main.geometry().center()).manhattanLength(), 8);
    }
}
