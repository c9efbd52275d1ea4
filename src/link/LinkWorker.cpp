// The link worker: brightness to every card, and each screen's newest frame encoded once and streamed
// to every card of the screen in acknowledged packets, followed by the buffer switch on every card that
// took the whole frame.

#include "cards/CardNet.h"
#include "link/LedThread.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

namespace {

constexpr int kSendTries = 20;
constexpr int kSendLooks = 25;
constexpr int kLookPauseMs = 1;
constexpr int kBrightnessRepeats = 2;
constexpr auto kBrightnessPause = std::chrono::milliseconds(10);
constexpr uint16_t kRedStartPage = 0;
constexpr uint16_t kGreenStartPage = 50;
constexpr uint16_t kPagesPerPacket = kCardDataBytes / 256;
// How long the worker watches for an announced frame; drawing one takes well under this.
constexpr auto kComingFrameWatch = std::chrono::milliseconds(2);

int reconnectLooks(ScreenId id) { return id == ScreenId::Horizontal ? 25 : 50; }

const char* switchTimeoutText(ScreenId id)
{
    return id == ScreenId::Horizontal ? "发送切换缓冲超时" : "交换缓冲超时";
}

} // namespace

void TLedThread::Execute()
{
    try {
        while (standWhilePaused()) {
            if (BrightnessPending.exchange(false))
                brightnessPass();
            const LinkSettings settings = linkSettings();
            for (ScreenId id : kAllScreens)
                if (!Terminated() && settings.used[screenIndex(id)] && screen(id).FramePending)
                    framePass(id);
            if (!idleUntilWork())
                break;
        }
    } catch (...) {
        // Nothing may leave the thread body; the link stops sending and the closing must not wait for it.
    }
    {
        std::lock_guard lock(wakeMutex_);
        finished_ = true;
    }
    stopSignal_.notify_all();
}

bool TLedThread::standWhilePaused()
{
    std::unique_lock lock(wakeMutex_);
    if (terminated_)
        return false;
    if (!LinkPaused && !suspended_)
        return true;
    atStop_ = true;
    stopSignal_.notify_all();
    wakeSignal_.wait(lock, [this] { return terminated_ || (!LinkPaused && !suspended_); });
    atStop_ = false;
    return !terminated_;
}

void TLedThread::FrameComing()
{
    if (suspended_ || terminated_ || !worker_.joinable() || OfflineBuildMode)
        return;
    frameComing_ = true;
    Wake();
}

bool TLedThread::workWaiting() const
{
    if (terminated_ || LinkPaused || suspended_ || BrightnessPending)
        return true;
    const LinkSettings settings = linkSettings();
    for (ScreenId id : kAllScreens)
        if (settings.used[screenIndex(id)] && screen(id).FramePending)
            return true;
    return false;
}

void TLedThread::watchForComingFrame()
{
    const auto end = std::chrono::steady_clock::now() + kComingFrameWatch;
    while (std::chrono::steady_clock::now() < end && !workWaiting())
        std::this_thread::yield();
}

bool TLedThread::idleUntilWork()
{
    if (frameComing_.exchange(false)) {
        watchForComingFrame();
        return !terminated_;
    }
    std::unique_lock lock(wakeMutex_);
    wakeSignal_.wait(lock, [this] { return frameComing_ || workWaiting(); });
    return !terminated_;
}

void TLedThread::monitorLine(ScreenId id, const std::string& cardLine, const std::string& text)
{
    if (monitor_)
        monitor_(std::string(screenInfo(id).name) + addressTextOfLine(cardLine) + text);
}

void TLedThread::brightnessPass()
{
    if (!cardNet_)
        return;
    CardNet& net = *cardNet_;
    const int level = linkSettings().lightLevel;
    for (ScreenId id : kAllScreens) {
        for (const std::string& line : linkCards_[screenIndex(id)]) {
            const size_t length = net.Packet.brightness(macFromListLine(line), level);
            for (int r = 0; r < kBrightnessRepeats; ++r) {
                net.link(id).ExpectedReply = ReplyCode::None;
                net.BroadcastPacket(id, length);
                std::this_thread::sleep_for(kBrightnessPause);
            }
        }
    }
}

TLedThread::Sent TLedThread::acknowledgedSend(ScreenId id, int code, size_t length, uint8_t seq)
{
    CardNet& net = *cardNet_;
    ScreenLink& link = net.link(id);
    link.ExpectedSeq = seq;
    for (int t = 0; t < kSendTries; ++t) {
        if (Terminated())
            return Sent::Stopped;
        link.arm(code);
        net.BroadcastPacket(id, length);
        if (net.LookForReply(id, kSendLooks, kLookPauseMs).acknowledged)
            return Sent::Acknowledged;
    }
    return Sent::Failed;
}

// One plane of the taken frame to one card; false when the card dropped out or the worker is stopping.
bool TLedThread::sendPlane(ScreenId id, size_t card, const std::string& line, bool green, int frameBytes,
                           int fullPackets, int tailBytes, CardNet::HeldSockets& held)
{
    CardNet& net = *cardNet_;
    const int i = screenIndex(id);
    const Mac mac = macFromListLine(line);
    const PlaneArea& area = Planes[i];
    const size_t planeStart = green ? kPlaneBytes : 0;
    // The data field from offset on: bytes past the area's end go out as zero.
    auto slice = [&](size_t offset) {
        const size_t at = std::min(planeStart + offset, area.bytes.size());
        return std::span<const uint8_t>(area.bytes.data() + at, std::min(kCardDataBytes, area.bytes.size() - at));
    };
    const std::string colour = green ? "绿色" : "红色";

    uint16_t page = green ? kGreenStartPage : kRedStartPage;
    for (int p = 0; p < fullPackets; ++p) {
        if (!CardConnected[i][card])
            return false;
        const uint8_t seq = net.PacketSeq.take();
        const size_t length = net.Packet.frameData(mac, page, static_cast<uint16_t>(kCardDataBytes),
                                                   slice(static_cast<size_t>(p) * kCardDataBytes), seq);
        const Sent sent = acknowledgedSend(id, ReplyCode::DataWritten, length, seq);
        if (sent == Sent::Stopped)
            return false;
        if (sent == Sent::Failed) {
            monitorLine(id, line, "发送" + colour + "第" + std::to_string(p) + "个数据包超时");
            CardConnected[i][card] = 0;
            return false;
        }
        page = static_cast<uint16_t>(page + kPagesPerPacket);
        if (LinkPaused || suspended_ || terminated_) {
            // Whatever comes while the worker stands is the listener's to serve, as at any other stop.
            held.release();
            const bool goOn = standWhilePaused();
            held.take();
            if (!goOn)
                return false;
        }
    }
    if (tailBytes != 0 && CardConnected[i][card]) {
        const uint8_t seq = net.PacketSeq.take();
        const size_t length = net.Packet.frameData(mac, page, static_cast<uint16_t>(tailBytes),
                                                   slice(static_cast<size_t>(frameBytes - tailBytes)), seq);
        const Sent sent = acknowledgedSend(id, ReplyCode::DataWritten, length, seq);
        if (sent == Sent::Stopped)
            return false;
        if (sent == Sent::Failed) {
            monitorLine(id, line, "发送" + colour + "最后一个数据包超时");
            CardConnected[i][card] = 0;
        }
    }
    return CardConnected[i][card] != 0;
}

void TLedThread::framePass(ScreenId id)
{
    if (!cardNet_)
        return;
    CardNet& net = *cardNet_;
    const int i = screenIndex(id);
    Screen& s = screen(id);
    Bitmap& frame = takenFrame_[i];
    int frameBytes, fullPackets, tailBytes, rowsPerLine;
    std::array<uint8_t, 4> sizeWords;
    ColourKind mode;
    {
        std::lock_guard lock(s.FrameLock);
        s.FramePending = false;
        std::swap(frame, s.PendingFrame);
        frameBytes = s.FrameBytes;
        fullPackets = s.FullPackets;
        tailBytes = s.TailBytes;
        sizeWords = s.SizeWords;
        rowsPerLine = s.RowsPerLine;
        mode = s.ColourMode;
    }
    // The packets never reach past the area, whatever the sizes say.
    frameBytes = std::clamp(frameBytes, 0, mode == ColourKind::Single ? kPlaneAreaBytes : kPlaneBytes);
    fullPackets = std::min(fullPackets, frameBytes / static_cast<int>(kCardDataBytes));
    tailBytes = std::min(tailBytes, frameBytes - fullPackets * static_cast<int>(kCardDataBytes));

    PlaneArea& area = Planes[i];
    std::copy(sizeWords.begin(), sizeWords.end(), area.red());
    encodeSyncPlanes(frame, rowsPerLine, mode, area);

    // The pass's own copy: a closing and opening while it stands mid-frame may list other cards.
    const std::vector<std::string> cards = linkCards_[i];
    // The frame's exchanges keep the sockets from the listener from the first wait to the last.
    CardNet::HeldSockets held(net, id);
    // Only a card that took every packet of this frame gets its switch: an opening while the pass stood
    // mid-frame sets every connection flag again, also that of a card that missed part of the frame.
    std::vector<bool> tookWhole(cards.size(), false);
    for (size_t card = 0; card < cards.size(); ++card) {
        if (Terminated())
            return;
        const Mac mac = macFromListLine(cards[card]);
        if (!CardConnected[i][card]) {
            ScreenLink& link = net.link(id);
            link.arm(ReplyCode::Connect);
            net.BroadcastPacket(id, net.Packet.connect(mac));
            if (!net.LookForReply(id, reconnectLooks(id), kLookPauseMs).acknowledged) {
                monitorLine(id, cards[card], "建立连接超时");
                continue;
            }
            CardConnected[i][card] = 1;
            BrightnessPending = true;
        }
        if (!sendPlane(id, card, cards[card], false, frameBytes, fullPackets, tailBytes, held))
            continue;
        tookWhole[card] = mode == ColourKind::Single ||
                          sendPlane(id, card, cards[card], true, frameBytes, fullPackets, tailBytes, held);
    }

    for (size_t card = 0; card < cards.size(); ++card) {
        if (Terminated())
            return;
        if (!tookWhole[card] || !CardConnected[i][card])
            continue;
        const LinkSettings settings = linkSettings();
        // A frame cut at the hand-over is shown only as long as it was sent.
        const int extent = std::min(settings.extent[i], frame.width());
        const uint8_t seq = net.PacketSeq.take();
        const size_t length = net.Packet.switchBuffer(macFromListLine(cards[card]), settings.effect[i] & 0xFF,
                                                      settings.speed[i] & 0xFF, settings.pause[i] & 0xFF,
                                                      static_cast<uint16_t>(extent), seq);
        if (acknowledgedSend(id, ReplyCode::Switched, length, seq) == Sent::Failed) {
            monitorLine(id, cards[card], switchTimeoutText(id));
            CardConnected[i][card] = 0;
        }
    }
}
