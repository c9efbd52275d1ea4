// The main window's side of the live link: the card network it builds for LedThread, and what the link
// controller reads of the window.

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
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

// Builds the card network behind the live link and answers what the link needs from the window:
// screen settings, the selected caption and the visible monitor. wireCardLink may run again with
// another configuration; each run replaces the network and attaches the new one to the worker's
// controller. It does nothing until both LedThread and Windows exist.
void TMainForm::wireCardLink(CardNetConfig config)
{
    if (!LedThread || !Windows)
        return;
    if (!Windows->CardNetwork) { // the first wiring: the toggle's controls
        // A second connection would run the toggle twice per click, and the second run would undo
        // the first.
        connect(MenuSent, &QAction::triggered, this, &TMainForm::MenuSentClick);
        connect(ButtonSent, &QToolButton::clicked, this, &TMainForm::MenuSentClick);
    }
    // A caller may bring its own way of posting. The default queues the step on the application
    // object's thread, so it runs later from the event loop and never inside the call that posted
    // it.
    if (!config.post)
        config.post = [](std::function<void()> step) {
            QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
        };
    if (!config.listChanged)
        config.listChanged = [this](ScreenId id) { Windows->ParamForm->refreshCardList(id); };
    // Copied now because config is moved into the new network below, while the link controller
    // needs the same function afterwards.
    auto post = config.post;
    // The worker drops its card services first, since the assignment below destroys the previous
    // network.
    LedThread->setCardServices(nullptr, nullptr, {});
    Windows->CardNetwork = std::make_unique<CardNet>(Windows->ParamForm->Cards, std::move(config));
    liveLink.attachCards(*Windows->CardNetwork, post);
}

// Collects a snapshot by value, so later changes in the dialogs do not reach settings already
// handed out. The extent is the larger of the frame bitmap and the configured size: a bitmap 256
// wide with a set width of 320 gives 320.
TLedThread::LinkSettings TMainForm::linkSettings() const
{
    TLedThread::LinkSettings s;
    const ScreenSettings& screens = Windows->ParamForm->Settings;
    const EffectSettings& effects = Windows->FontForm->Effects;
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        const ScreenGeometry& g = screens.Screen[i];
        // A kind of 0 marks a screen that is not in use.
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

bool TMainForm::offlineBlocksConnect()
{
    if (!Windows || !Windows->tuojiForm || !Windows->tuojiForm->commandRunning())
        return false;
    Services.prompts.message("信息", kOfflineRunning, PromptIcon::Information);
    return true;
}

void TMainForm::stopPlayback()
{
    // Other states are left alone; state 4, for one, is a recording, which FormClose ends in its
    // own way.
    if (PlayState == 2 || PlayState == 3)
        CButtonStopClick();
}

std::string TMainForm::showSelectedCaption()
{
    if (selectedCaptionIndex() < 0 && ListView1->topLevelItemCount() > 0)
        ListView1->topLevelItem(0)->setSelected(true); // the list's selection event renders it
    // Read again because the line above may have selected a row. An empty list still gives a
    // negative index, and the result is then an empty text.
    const int row = selectedCaptionIndex();
    if (row < 0)
        return {};
    // Selecting a row that is already selected raises no event, so the handler is called directly
    // to render it.
    ListView1SelectItem(ListView1->topLevelItem(row), true);
    return captionRow(row).text;
}

void TMainForm::setLinkStatus(const QString& text) { setStatusText(2, text); }

bool TMainForm::advertPlayChecked() { return Windows->TempForm->CheckBoxPlay->isChecked(); }

QPlainTextEdit* TMainForm::shownMonitor()
{
    TjianceForm* monitor = Windows ? Windows->jianceForm.get() : nullptr;
    // Null stands for a monitor that is absent or hidden, so callers must test the result.
    return monitor && monitor->isVisible() ? monitor->Memo1 : nullptr;
}
