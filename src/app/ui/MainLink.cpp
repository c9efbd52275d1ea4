// The main window's side of the live link: the connect toggle, the card services LedThread works with,
// and the monitor lines that the worker hands to the UI thread.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "app/ui/jiance.h"
#include "cards/ui/FormParam.h"
#include "offline/ui/FormJindu.h"
#include "platform/Prompts.h"
#include "platform/ui/QtAnsi.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

void TMainForm::wireCardLink(CardNetConfig config)
{
    if (!LedThread || !Windows)
        return;
    if (!Windows->CardNetwork) { // the first wiring: the toggle's controls
        connect(MenuSent, &QAction::triggered, this, &TMainForm::MenuSentClick);
        connect(ButtonSent, &QToolButton::clicked, this, &TMainForm::MenuSentClick);
    }
    if (!config.post)
        config.post = [](std::function<void()> step) {
            QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
        };
    if (!config.listChanged)
        config.listChanged = [this](ScreenId id) { Windows->ParamForm->refreshCardList(id); };
    auto post = config.post;
    LedThread->setCardServices(nullptr, nullptr, {});
    Windows->CardNetwork = std::make_unique<CardNet>(Windows->ParamForm->Cards, std::move(config));
    LedThread->setCardServices(Windows->CardNetwork.get(), &Services.prompts,
                               [this] { return Windows->TempForm->CheckBoxPlay->isChecked(); });
    LedThread->setLinkSettingsSource([this] { return linkSettings(); });
    QPointer<TMainForm> self(this);
    LedThread->setMonitor([self, post](std::string line) {
        post([self, line = std::move(line)] {
            if (self)
                self->appendMonitorLine(line);
        });
    });
}

TLedThread::LinkSettings TMainForm::linkSettings() const
{
    TLedThread::LinkSettings s;
    const ScreenSettings& screens = Windows->ParamForm->Settings;
    const EffectSettings& effects = Windows->FontForm->Effects;
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        const ScreenGeometry& g = screens.Screen[i];
        s.used[i] = screens.ScreenKind[i] != 0;
        s.colourKind[i] = g.ScreenStyle;
        // The vertical screen's long side is its height, in the frame bitmap and in the settings.
        s.extent[i] = id == ScreenId::Vertical ? std::max(FrameBitmap[i].height(), g.ScreenHeight)
                                               : std::max(FrameBitmap[i].width(), g.ScreenWidth);
        s.effect[i] = effects.Screen[i].Effect;
        s.speed[i] = effects.Screen[i].Speed;
        s.pause[i] = effects.Screen[i].RollStay;
    }
    s.lightLevel = LightLevel;
    return s;
}

void TMainForm::appendMonitorLine(const std::string& line)
{
    TjianceForm* monitor = Windows ? Windows->jianceForm.get() : nullptr;
    if (monitor && monitor->isVisible())
        monitor->Memo1->appendPlainText(QString::fromStdString(line));
}

void TMainForm::MenuSentClick()
{
    if (Connected == 1) {
        LedThread->DisconnectCards();
        Connected = 0;
        // Connected is already 0, so stopping does not come back here.
        if (PlayState == 2 || PlayState == 3)
            CButtonStopClick();
        setStatusText(2, "未连接屏幕，请先点连接按钮。");
    } else {
        // The offline senders use the link's packet buffer and sequence byte while they run.
        if (Windows && Windows->tuojiForm && Windows->tuojiForm->commandRunning()) {
            Services.prompts.message("信息", kOfflineRunning, PromptIcon::Information);
            return;
        }
        if (!LedThread->ConnectCards()) {
            RefreshControls();
            return;
        }
        Connected = 1;
        if (selectedCaptionIndex() < 0 && ListView1->topLevelItemCount() > 0)
            ListView1->topLevelItem(0)->setSelected(true); // the list's selection event renders it
        const int row = selectedCaptionIndex();
        if (row >= 0)
            ListView1SelectItem(ListView1->topLevelItem(row), true);
        setStatusText(2, "【字幕】 " + (row >= 0 ? QString::fromStdString(captionRow(row).text) : QString()));
    }
    RefreshControls();
}
