// The main window's two pages' show handlers and the wiring of the caption editing commands.

#include "app/ui/FormMain.h"

#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

void TMainForm::TabSheet1Show()
{
    if (Connected)
        MenuSentClick();
    settleCaptionEdits(true);
}

void TMainForm::TabSheet2Show()
{
    if (Connected)
        MenuSentClick();
    // A file gap or caption step running out now would play again and reopen the link behind the
    // operator's edits.
    TimerPlayNext.stop();
    TimerAutoPlay.stop();
    RefreshControls();
}

void TMainForm::wireEditingHandlers()
{
    const std::pair<QToolButton*, void (TMainForm::*)()> buttons[] = {
        {EButtonInput, &TMainForm::EButtonInputClick},   {EButtonEdit, &TMainForm::EButtonEditClick},
        {EButtonInsert, &TMainForm::EButtonInsertClick}, {EButtonModify, &TMainForm::EButtonModifyClick},
        {EButtonDelete, &TMainForm::EButtonDeleteClick}, {EButtonSave, &TMainForm::EButtonSaveClick},
        {EButtonRecordStart, &TMainForm::EButtonRecordStartClick},
        {EButtonRecordStop, &TMainForm::EButtonRecordStopClick},
    };
    for (auto [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, guardedHandler(handler));
    connect(ListView1, &QTreeWidget::clicked, this, guardedHandler(&TMainForm::ListView1Click));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        guardedHandler(page == 0 ? &TMainForm::TabSheet1Show : &TMainForm::TabSheet2Show)();
    });
}
