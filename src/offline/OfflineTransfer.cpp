#include "offline/OfflineTransfer.h"

#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "offline/OfflineFiles.h"
#include "offline/OfflinePacking.h"
#include "offline/OfflineReport.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kOfflineRetries = 20;
constexpr int kOfflineAckPolls = 25;
constexpr int kOfflinePauseMs = 1;

// Card memory of the offline data: the advert area, then the caption area up to 8 MiB.
constexpr uint32_t kAdvertAddress = 0x1000;
constexpr uint32_t kCaptionAddress = 0xB000;
constexpr uint64_t kCaptionAreaBytes = 0x7F5000;
constexpr size_t kAdvertFileBytes = 40960;
constexpr size_t kAdvertDataLimit = kAdvertFileBytes - kOfflineHeaderBytes; // 40946
constexpr size_t kChunk = kCardDataBytes;

struct CaptionTexts {
    const char* head;
    const char* tooLarge;
    const char* end;
};

CaptionTexts captionTexts(ScreenId id)
{
    switch (id) {
    case ScreenId::Horizontal:
        return {"发送横屏字幕:", "横屏数据过大，请减小一些文字后重试！", "所有横屏发送完毕"};
    case ScreenId::Vertical:
        return {"发送纵屏:", "纵屏数据过大，请减小一些文字后重试！", "所有纵屏发送完毕"};
    case ScreenId::Small:
        break;
    }
    return {"发送小屏:", "小屏数据过大，请减小一些文字后重试！", "所有小屏发送完毕"};
}

std::string advertHead(ScreenId id) { return std::string("发送") + screenInfo(id).name + "广告:"; }

std::string progressText(size_t total, size_t sent)
{
    return "总包数" + std::to_string(total) + "已发送" + std::to_string(sent);
}

bool readAt(int fd, uint8_t* into, size_t size, off_t offset)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, into + done, size - done, offset + static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void OfflineTransfer::setOfflineServices(OfflineReport* report, std::function<AdvertSettings()> advertSettings)
{
    offlineReport_ = report;
    advertSettings_ = std::move(advertSettings);
}

size_t OfflineTransfer::PackOfflineBits(ScreenId id)
{
    const FrameLimits limits = led_.SentLimits(id);
    const TLedThread::Screen& s = led_.screen(id);
    if (s.LedBitmap.width() <= limits.longSide && s.LedBitmap.height() <= limits.shortSide)
        return packOfflinePlanes(s.LedBitmap, s.ColourMode, OfflinePackArea);
    // The offline data hold what the sign shows live and what the preview shows.
    Bitmap cut = s.LedBitmap;
    cut.clearBeyond(limits.longSide, limits.shortSide);
    return packOfflinePlanes(cut, s.ColourMode, OfflinePackArea);
}

void OfflineTransfer::AppendOfflineRecord(ScreenId id)
{
    if (!OfflineFiles || !OfflineFiles->isOpen(id))
        return;
    led_.RefreshLinkSettings(); // the settings and frame bitmap this frame was drawn with
    const TLedThread::LinkSettings settings = led_.linkSettings();
    const int i = screenIndex(id);
    if (!settings.used[i])
        return;
    const size_t n = PackOfflineBits(id);
    OfflineFiles->append(id, offlineHeader(settings.effect[i], settings.speed[i], settings.pause[i], settings.extent[i]),
                         std::span<const uint8_t>(OfflinePackArea.data(), n));
}

bool OfflineTransfer::offlineStep(ScreenId id, size_t length, int code)
{
    return led_.cardNet()->AwaitReply(id, code, length, kOfflineRetries, kOfflineAckPolls, kOfflinePauseMs);
}

bool OfflineTransfer::offlineFlashChunk(ScreenId id, const Mac& mac, uint32_t address, uint16_t length,
                                   std::span<const uint8_t> data)
{
    CardNet& net = *led_.cardNet();
    // Every flash write is matched against the horizontal screen's sequence, whichever screen sends it.
    const uint8_t seq = net.PacketSeq.take();
    net.ScreenLink_h().ExpectedSeq = seq;
    const size_t bytes = net.Packet.writeFlash(mac, address, length, data, seq);
    return led_.cardNet()->AwaitReply(id, ReplyCode::DataWritten, bytes, kOfflineRetries, kOfflineAckPolls, kOfflinePauseMs);
}

bool OfflineTransfer::offlineGreet(ScreenId id, size_t card, const Mac& mac, CardNet::HeldSockets& held,
                              const std::function<void(const std::string&)>& fail,
                              const std::function<void()>& beforeStep)
{
    CardNet& net = *led_.cardNet();
    auto& flag = led_.CardConnected[screenIndex(id)][card];
    flag = 0;
    if (Status opened = net.OpenEndpoint(id); !opened) {
        fail(opened.error());
        return false;
    }
    held.take();
    net.Packet.connect(mac);
    beforeStep();
    if (!offlineStep(id, kShortCommandBytes, ReplyCode::Connect)) {
        fail(macText(mac) + "->连接超时！");
        return false;
    }
    flag = 1;
    net.Packet.offlineMode(mac);
    beforeStep();
    if (!offlineStep(id, kShortCommandBytes, ReplyCode::OfflineMode)) {
        fail(macText(mac) + "->切换脱机模式失败！");
        flag = 0;
        return false;
    }
    return true;
}

void OfflineTransfer::SendOfflineCaptions(ScreenId id)
{
    const int i = screenIndex(id);
    for (auto& flag : led_.CardConnected[i])
        flag = 0;
    led_.RefreshLinkSettings();
    if (!led_.linkSettings().used[i] || !led_.cardNet())
        return;
    CardNet& net = *led_.cardNet();
    const CaptionTexts texts = captionTexts(id);
    auto memo = [this](const std::string& line) {
        if (offlineReport_)
            offlineReport_->appendLine(line);
    };
    auto events = [this, &net, id] {
        if (offlineReport_)
            offlineReport_->processEvents();
        // Replies that came while window messages were handled are served as the listener would have
        // served them, before the next step is armed.
        net.ServeArrived(id);
    };

    const std::string path = led_.DataDirectory() + "/" + offlineFileName("zim", id);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        led_.tell("打开文件失败！请重启软件！");
        return;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        led_.tell("打开文件失败！请重启软件！");
        return;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > kCaptionAreaBytes) {
        memo(texts.tooLarge);
        return;
    }
    const size_t fullChunks = static_cast<size_t>(size / kChunk);
    const size_t tail = static_cast<size_t>(size % kChunk);
    std::array<uint8_t, kChunk> chunk{};

    // The list is read again before each card: search replies may add lines while events are processed.
    for (size_t card = 0; card < std::min(net.tables().lines(id).size(), static_cast<size_t>(kMaxCards)); ++card) {
        const std::string line = net.tables().lines(id)[card];
        const Mac mac = macFromListLine(line);
        const std::string address = macText(mac);
        memo(texts.head + addressTextOfLine(line));
        CardNet::HeldSockets held(net, id);
        if (!offlineGreet(id, card, mac, held, memo, events))
            continue;
        memo("");
        bool sent = true;
        for (size_t k = 0; k < fullChunks + (tail ? 1 : 0) && sent; ++k) {
            events();
            const bool last = k == fullChunks;
            if (!last && offlineReport_)
                offlineReport_->replaceLastLine(progressText(fullChunks, k + 1));
            const size_t length = last ? tail : kChunk;
            if (!readAt(fd, chunk.data(), length, static_cast<off_t>(k * kChunk))) {
                led_.tell("打开文件失败！请重启软件！");
                led_.CardConnected[i][card] = 0;
                return;
            }
            sent = offlineFlashChunk(id, mac, kCaptionAddress + static_cast<uint32_t>(k * kChunk),
                                     static_cast<uint16_t>(length), std::span<const uint8_t>(chunk.data(), length));
        }
        if (!sent) {
            memo(address + "->通讯超时");
            led_.CardConnected[i][card] = 0;
            continue;
        }
        net.Packet.disconnect(mac, led_.playsAfterDisconnect());
        events();
        if (!offlineStep(id, kShortCommandBytes, ReplyCode::Disconnect))
            memo(address + "->断开连接超时");
        else
            led_.CardConnected[i][card] = 0;
    }
    memo(texts.end);
}

void OfflineTransfer::SendOfflineAdvert(ScreenId id)
{
    const int i = screenIndex(id);
    for (auto& flag : led_.CardConnected[i])
        flag = 0;
    led_.RefreshLinkSettings();
    const TLedThread::LinkSettings settings = led_.linkSettings();
    if (!settings.used[i])
        return;
    auto memo = [this](const std::string& line) {
        if (offlineReport_)
            offlineReport_->appendLine(line);
    };
    const bool shown = offlineReport_ && offlineReport_->dialogVisible();
    auto report = [&](const std::string& text) {
        if (shown)
            memo(text);
        else
            led_.tell(text);
    };

    const TLedThread::Screen& s = led_.screen(id);
    const size_t n = offlinePackedBytes(s.LedBitmap, s.ColourMode);
    if (n > kAdvertDataLimit) {
        led_.tell("字符过多，请减少一些后重试");
        return;
    }
    PackOfflineBits(id);
    const AdvertSettings advert = advertSettings_ ? advertSettings_() : AdvertSettings{};
    const auto head = offlineHeader(advert.effect, advert.speed, advert.pause, settings.extent[i]).bytes();
    std::vector<uint8_t> file(head.begin(), head.end());
    file.insert(file.end(), OfflinePackArea.begin(), OfflinePackArea.begin() + static_cast<std::ptrdiff_t>(n));

    const std::string dir = led_.ensureDataDirectory();
    if (Status written = replaceFile(dir + "/" + offlineFileName("gg", id), file); !written) {
        led_.tell(written.error());
        return;
    }
    if (!led_.cardNet())
        return;
    CardNet& net = *led_.cardNet();

    // The first chunk carries the header and the first 1010 data bytes; the rest follows from 0x1400.
    const size_t firstData = kChunk - kOfflineHeaderBytes;
    const size_t fullChunks = n > firstData ? (n - firstData) / kChunk : 0;
    const size_t tail = n > firstData ? (n - firstData) % kChunk : 0;
    for (size_t card = 0; card < std::min(net.tables().lines(id).size(), static_cast<size_t>(kMaxCards)); ++card) {
        const std::string line = net.tables().lines(id)[card];
        const Mac mac = macFromListLine(line);
        const std::string address = macText(mac);
        memo(advertHead(id) + addressTextOfLine(line));
        CardNet::HeldSockets held(net, id);
        if (!offlineGreet(id, card, mac, held, report, [] {}))
            continue;
        auto slice = [&](size_t from, size_t length) {
            return std::span<const uint8_t>(file).subspan(from, std::min(length, file.size() - from));
        };
        bool sent = offlineFlashChunk(id, mac, kAdvertAddress, static_cast<uint16_t>(kChunk), slice(0, kChunk));
        if (sent && n > firstData) {
            memo("");
            for (size_t k = 0; k < fullChunks && sent; ++k) {
                if (offlineReport_ && offlineReport_->dialogVisible())
                    offlineReport_->replaceLastLine(progressText(n / kChunk, k + 1));
                sent = offlineFlashChunk(id, mac, kAdvertAddress + static_cast<uint32_t>(kChunk * (k + 1)),
                                         static_cast<uint16_t>(kChunk), slice(kChunk * (k + 1), kChunk));
            }
            if (sent && tail)
                sent = offlineFlashChunk(id, mac, kAdvertAddress + static_cast<uint32_t>(kChunk * (fullChunks + 1)),
                                         static_cast<uint16_t>(tail), slice(kChunk * (fullChunks + 1), tail));
        }
        if (!sent) {
            report(address + "->通讯超时");
            led_.CardConnected[i][card] = 0;
            continue;
        }
        net.Packet.disconnect(mac, led_.playsAfterDisconnect());
        if (offlineStep(id, kShortCommandBytes, ReplyCode::Disconnect))
            led_.CardConnected[i][card] = 0;
    }
}
