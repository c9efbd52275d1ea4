// The main window's side of the playlist: what the playlist controller asks of it, and the wiring of the
// playlist's commands.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "offline/ui/FormJindu.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

// Carries out what the playlist controller asks of the window, such as loading, closing and
// creating caption files, and connects the playlist's menu items and buttons. Each command passes
// through guardedHandler, so a failure ends as text in the status panel. Caption holds the one
// open document, and the list has to be shown again whenever it is replaced.
void TMainForm::loadCaptionFile(CaptionKind kind, const std::string& path) { captions.load(kind, path); }

void TMainForm::showCaptionColumns(CaptionKind kind) { setCaptionColumns(kind); }

void TMainForm::unloadCaptionFile()
{
    // The document is emptied before the rows are shown; the other way round, the list would keep
    // the rows of the closed file.
    Caption = {};
    showCaptionRows();
}

Result<CaptionDocument> TMainForm::createCaptionFile(const std::string& path)
{
    // The open document is not touched here. A failure travels back in the Result, and a new
    // document takes effect only when openCreatedCaptionFile receives it.
    return CaptionDocument::create(path, workingScreen(), workingEffects());
}

void TMainForm::openCreatedCaptionFile(CaptionDocument made)
{
    Caption = std::move(made);
    showCaptionRows();
}

// Changing to page 1 also raises the page handler, TabSheet2Show, which disconnects the link and
// stops the play timers. If the page is already shown, Qt sends no change and none of that
// happens.
void TMainForm::showCaptionPage() { PageControl1->setCurrentIndex(1); }

void TMainForm::focusCaptionList()
{
    // Making the first row current gives the arrow keys a starting point and selects it, which
    // runs the row's selection handler. An empty list still takes the focus.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    ListView1->setFocus();
}

bool TMainForm::offlineDialogShown() { return Windows->tuojiForm->isVisible(); }
void TMainForm::showBlankCaptions() { renderBlank(); }
TNewFileForm& TMainForm::newFileForm() { return *Windows->NewFileForm; }

// The returned callable holds the window and the handler, so it can be connected to a signal or
// called on the spot, as the page switch does.
std::function<void()> TMainForm::guardedHandler(void (TMainForm::*handler)())
{
    // No exception may leave a handler: report it in the outcome panel and go on.
    return [this, handler] {
        try {
            (this->*handler)();
        } catch (const std::exception& e) {
            setStatusText(2, QString::fromUtf8(e.what()));
        }
    };
}

void TMainForm::wirePlaylistHandlers()
{
    playlist.attach(*ListViewFileList);

    auto guarded = [this](void (TMainForm::*handler)()) { return guardedHandler(handler); };
    // A menu item and a button for the same command share one handler, so a change to the command
    // reaches both.
    connect(MPopUp, &QAction::triggered, this, guarded(&TMainForm::MPopUpClick));
    connect(MPopDown, &QAction::triggered, this, guarded(&TMainForm::MPopDownClick));
    connect(MenuNew, &QAction::triggered, this, guarded(&TMainForm::MenuNewClick));
    connect(MenuOpen, &QAction::triggered, this, guarded(&TMainForm::MenuOpenClick));
    connect(MenuSave, &QAction::triggered, this, guarded(&TMainForm::MenuSaveClick));
    connect(MenuSaveAs, &QAction::triggered, this, guarded(&TMainForm::MenuSaveAsClick));
    connect(ButtonNew, &QToolButton::clicked, this, guarded(&TMainForm::MenuNewClick));
    connect(ButtonOpen, &QToolButton::clicked, this, guarded(&TMainForm::MenuOpenClick));
    connect(ButtonSave, &QToolButton::clicked, this, guarded(&TMainForm::MenuSaveClick));
    connect(ButtonSaveAs, &QToolButton::clicked, this, guarded(&TMainForm::MenuSaveAsClick));
    connect(CButtonAdd, &QToolButton::clicked, this, guarded(&TMainForm::CButtonAddClick));
    connect(CButtonDel, &QToolButton::clicked, this, guarded(&TMainForm::CButtonDelClick));
    connect(CButtonNew, &QToolButton::clicked, this, guarded(&TMainForm::CButtonNewClick));

    // Pending caption edits are settled before another entry replaces their file.
    connectSelection(ListViewFileList, &TMainForm::ListViewFileListSelectItem, &TMainForm::mayLeaveEntry);
}
