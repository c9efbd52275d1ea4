// The about box and the main window's small commands: help file, communication monitor, focus after a
// playlist click, the status bar's progress bar and the global hot key.

#include "app/Branding.h"
#include "app/ui/FormAbout.h"
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "app/ui/jiance.h"
#include "platform/Prompts.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/QtAnsi.h"
#include "platform/ui/ShellOpen.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// Calls a handler for some kinds of event of one object and lets every event through.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::initializer_list<QEvent::Type> types, std::function<void()> handler)
        : QObject(watched), types_(types), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        for (QEvent::Type t : types_)
            if (event->type() == t)
                handler_();
        return false;
    }

private:
    std::vector<QEvent::Type> types_;
    std::function<void()> handler_;
};

} // namespace

void TMainForm::wireAboutHandlers()
{
    connect(MenuAbout, &QAction::triggered, this, &TMainForm::MenuAboutClick);
    connect(MenuHelpDoc, &QAction::triggered, this, &TMainForm::MenuHelpDocClick);
    connect(N7, &QAction::triggered, this, &TMainForm::N7Click);
    new EventHook(ListViewFileList->viewport(), {QEvent::MouseButtonRelease}, [this] { ListViewFileListClick(); });
    new EventHook(StatusPanels[1], {QEvent::Paint, QEvent::Move, QEvent::Resize}, [this] { StatusBar1DrawPanel(); });
    StatusBar1DrawPanel();
    if (hotKey_)
        connect(hotKey_, &GlobalHotKey::activated, this, &TMainForm::WMHotKey);
}

void TMainForm::MenuAboutClick()
{
    if (!Windows || !Windows->AboutForm)
        return;
    TAboutForm& about = *Windows->AboutForm;
    about.Panel1->setText(ansiToQString(decipherBrandText(BrandBanner)));
    about.Label2->setText(ansiToQString(decipherBrandText(BrandAddress)));
    about.LinkAddress = decipherBrandText(BrandLink);
    about.move(frameGeometry().center() - about.rect().center());
    Services.prompts.runModal(about);
}

void TMainForm::LabelSoftNameClick() { shellOpen(ansiToUtf8Lossy(decipherBrandText(BrandLink))); }

void TMainForm::MenuHelpDocClick() { shellOpen(AppDir + "Tellura使用说明.CHM"); }

void TMainForm::N7Click()
{
    if (!Windows || !Windows->jianceForm)
        return;
    TjianceForm& monitor = *Windows->jianceForm;
    monitor.show();
    monitor.raise();
    monitor.activateWindow();
}

void TMainForm::ListViewFileListClick() { ListView1->setFocus(); }

void TMainForm::StatusBar1DrawPanel()
{
    if (!ProgressBarStatus)
        return;
    QStatusBar* bar = statusBar();
    if (ProgressBarStatus->parentWidget() != bar)
        ProgressBarStatus->setParent(bar);
    const QRect panel = StatusPanels[1]->geometry();
    ProgressBarStatus->setGeometry(panel.left(), panel.top(), panel.width() - 20, panel.height());
    ProgressBarStatus->hide();
}

