#include "link/ui/LinkController.h"

#include "link/LedThread.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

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
        host_.setLinkStatus("未连接屏幕，请先点连接按钮。");
    } else {
        if (host_.offlineBlocksConnect())
            return;
        if (!link_->ConnectCards()) {
            host_.refreshControls();
            return;
        }
        Connected = 1;
        const std::string shown = host_.showSelectedCaption();
        host_.setLinkStatus("【字幕】 " + QString::fromStdString(shown));
    }
    host_.refreshControls();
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
