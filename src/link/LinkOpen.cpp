// Opening and closing the live link: greeting and leaving the cards, the frame sizes and colour modes,
// and the hand-shake with the worker at its stopping points.

#include "cards/CardNet.h"
#include "cards/CardParams.h"
#include "link/LedThread.h"
#include "platform/Prompts.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kGreetTries = 5, kGreetPolls = 100, kGreetPauseMs = 1;
constexpr int kFarewellTries = 2, kFarewellPolls = 50, kFarewellPauseMs = 1;
constexpr auto kPauseBeforeFarewell = std::chrono::milliseconds(100);

} // namespace

void TLedThread::RefreshLinkSettings()
{
    takeLinkSettings();
    Wake(); // a screen taken into use may have a frame waiting
}

void TLedThread::takeLinkSettings()
{
    if (!linkSettingsSource_)
        return;
    LinkSettings fresh = linkSettingsSource_();
    std::lock_guard lock(settingsLock_);
    settings_ = fresh;
}

TLedThread::LinkSettings TLedThread::linkSettings() const
{
    std::lock_guard lock(settingsLock_);
    return settings_;
}

bool TLedThread::ConnectCards()
{
    RefreshLinkSettings();
    const LinkSettings settings = linkSettings();
    // Every port before any card is greeted: a program that cannot own them all changes nothing.
    if (cardNet_) {
        std::array<bool, 3> openedHere{};
        for (ScreenId id : kAllScreens) {
            const int i = screenIndex(id);
            if (!settings.used[i] || cardNet_->tables().lines(id).empty() || cardNet_->EndpointActive(id))
                continue;
            if (Status opened = cardNet_->OpenEndpoint(id); !opened) {
                for (ScreenId other : kAllScreens)
                    if (openedHere[screenIndex(other)])
                        cardNet_->CloseEndpoint(other);
                tell(opened.error() + "，无法连接屏幕。");
                return false;
            }
            openedHere[i] = true;
        }
    }

    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        for (auto& flag : CardConnected[i])
            flag = 0;
        linkCards_[i] = cardNet_ ? cardNet_->tables().lines(id) : std::vector<std::string>{};
        if (linkCards_[i].size() > kMaxCards)
            linkCards_[i].resize(kMaxCards);
        if (!settings.used[i] || !cardNet_)
            continue;
        CardNet& net = *cardNet_;
        for (size_t card = 0; card < linkCards_[i].size(); ++card) {
            const std::string& line = linkCards_[i][card];
            const Mac mac = macFromListLine(line);
            if (Status opened = net.OpenEndpoint(id); !opened) {
                tell(opened.error());
                break;
            }
            if (!net.AwaitReply(id, ReplyCode::Connect, net.Packet.connect(mac), kGreetTries, kGreetPolls,
                                kGreetPauseMs)) {
                tell(macText(mac) + "->连接超时！");
                CardConnected[i][card] = 0;
                continue;
            }
            CardConnected[i][card] = 1;
            if (!net.AwaitReply(id, ReplyCode::SyncMode, net.Packet.syncMode(mac), kGreetTries, kGreetPolls,
                                kGreetPauseMs)) {
                tell(macText(mac) + "->切换同步模式失败！");
                CardConnected[i][card] = 0;
            }
        }
    }

    for (ScreenId id : kAllScreens) {
        Screen& s = screen(id);
        std::lock_guard lock(s.FrameLock);
        // A frame still pending was sized by its long side, its pixels' width, cut to what its card holds;
        // a parameter load since may have set the size fields to another size (and on the vertical screen
        // leaves its short side in FrameHeight until the next hand-over).
        const int base = s.FramePending          ? s.PendingFrame.width()
                         : id != ScreenId::Vertical ? s.FrameWidth
                                                    : s.FrameHeight;
        s.FrameBytes = base * framePlaneFactor(s.Scan);
        s.FullPackets = static_cast<uint16_t>(s.FrameBytes / static_cast<int>(kCardDataBytes));
        s.TailBytes = static_cast<uint16_t>(s.FrameBytes % static_cast<int>(kCardDataBytes));
        s.ColourMode = colourKindOf(settings.colourKind[screenIndex(id)]);
    }

    Resume();
    LinkPaused = false;
    BrightnessPending = true;
    Wake();
    return true;
}

void TLedThread::DisconnectCards()
{
    LinkPaused = true;
    Wake();
    std::this_thread::sleep_for(kPauseBeforeFarewell);
    {
        // The worker sends nothing more once it stands at a stopping point; a worker that never ran sends
        // nothing at all.
        std::unique_lock lock(wakeMutex_);
        if (worker_.joinable())
            stopSignal_.wait(lock, [this] { return atStop_ || terminated_ || finished_; });
    }
    Suspend();

    struct CloseAll {
        CardNet* net;
        ~CloseAll()
        {
            if (net)
                for (ScreenId id : kAllScreens)
                    net->CloseEndpoint(id);
        }
    } closeAll{cardNet_};
    if (!cardNet_)
        return;

    RefreshLinkSettings();
    const LinkSettings settings = linkSettings();
    CardNet& net = *cardNet_;
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        if (!settings.used[i])
            continue;
        const auto& lines = net.tables().lines(id);
        for (size_t card = 0; card < lines.size() && card < kMaxCards; ++card) {
            const Mac mac = macFromListLine(lines[card]);
            if (!net.OpenEndpoint(id))
                break;
            const bool play = playAfterDisconnect_ && playAfterDisconnect_();
            if (net.AwaitReply(id, ReplyCode::Disconnect, net.Packet.disconnect(mac, play), kFarewellTries,
                               kFarewellPolls, kFarewellPauseMs))
                CardConnected[i][card] = 0;
        }
    }
}
