#include "link/ui/LinkController.h"

#include "link/LedThread.h"

#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace {

constexpr int kBrightestLevel = 16;

} // namespace

LinkController::LinkController(const std::unique_ptr<TLedThread>& link, Prompts& prompts, LinkHost& host)
    : link_(link), prompts_(prompts), host_(host)
{
}

void LinkController::toggle()
{
    if (Connected == 1) {
        link_->DisconnectCards();
        Connected = 0;
        // Connected is already 0, so stopping does not come back here.
        host_.stopPlayback();
        host_.setLinkStatus(kNotConnected);
    } else {
        if (host_.offlineBlocksConnect())
            return;
        if (!link_->ConnectCards()) {
            host_.refreshControls();
            return;
        }
        Connected = 1;
        const std::string shown = host_.showSelectedCaption();
        host_.setLinkStatus(kShownCaption + QString::fromStdString(shown));
    }
    host_.refreshControls();
}

void LinkController::raiseBrightness(QAbstractButton& button)
{
    if (Connected == 0) {
        prompts_.message("信息", "请先连接字幕机再发送亮度命令。", PromptIcon::Information);
        return;
    }
    // A level out of range (only a hand-edited settings file gives one) starts again from 0.
    LightLevel = LightLevel >= 0 && LightLevel < kBrightestLevel ? LightLevel + 1 : 0;
    button.setText(QString("调亮(%1)").arg(LightLevel));
    host_.setLinkStatus("发送亮度命令完毕");
    // The worker reads the level from its settings copy once it sees the flag.
    link_->RefreshLinkSettings();
    link_->RaiseBrightness();
}

void LinkController::sayReset() { sayCommandSent("发送复位命令完毕"); }

void LinkController::sayCommandSent(const QString& done) { host_.setLinkStatus(Connected == 1 ? done : kNotConnected); }

void LinkController::tellSizesBeyondCards(const ScreenSettings& working)
{
    std::string told;
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        if (working.ScreenKind[i] == 0)
            continue;
        const std::string beyond =
            link_->SizeBeyondCards(id, working.Screen[i].ScreenWidth, working.Screen[i].ScreenHeight);
        if (!beyond.empty())
            told += (told.empty() ? "" : "\n") + beyond;
    }
    if (!told.empty())
        prompts_.message("信息", told, PromptIcon::Information);
}

void LinkController::attachCards(CardNet& net, const std::function<void(std::function<void()>)>& post)
{
    link_->setCardServices(&net, &prompts_, [this] { return host_.advertPlayChecked(); });
    link_->setLinkSettingsSource([this] { return host_.linkSettings(); });
    QPointer<LinkController> self(this);
    link_->setMonitor([self, post](std::string line) {
        post([self, line = std::move(line)] {
            if (self)
                self->appendMonitorLine(line);
        });
    });
}

void LinkController::appendMonitorLine(const std::string& line)
{
    if (QPlainTextEdit* monitor = host_.shownMonitor())
        monitor->appendPlainText(QString::fromStdString(line));
}
