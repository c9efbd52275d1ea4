// The link thread's parameter operations: frame descriptors, the parameter files and the loading of the
// block into one card.

#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <filesystem>

namespace {

// One budget of looks shared by the connect and the command that follows it.
constexpr int kExchangePolls = 100;
constexpr int kExchangePauseMs = 5;

std::string paramFileSuccess(ScreenId id) { return std::string(screenInfo(id).name) + "参数文件生成成功！"; }

} // namespace

void TLedThread::tell(const std::string& text) const
{
    if (prompts_)
        prompts_->message(kAppTitle, text, PromptIcon::None);
}

void TLedThread::setCardServices(CardNet* net, Prompts* prompts, std::function<bool()> playAfterDisconnect)
{
    cardNet_ = net;
    prompts_ = prompts;
    playAfterDisconnect_ = std::move(playAfterDisconnect);
}

CardSettings TLedThread::cardSettings() const
{
    return {CardName, CardIp, ColourOrder, PanelMode, SignalLevel, RatingText, CardTag, CardFixedSettings};
}

void TLedThread::UpdateFrameDescriptors(ScreenId id, const ScreenGeometry& panel)
{
    Screen& s = screen(id);
    std::lock_guard lock(s.FrameLock);
    bool vertical = id == ScreenId::Vertical;
    s.FrameWidth = vertical ? panel.ScreenHeight : panel.ScreenWidth;
    s.FrameHeight = vertical ? panel.ScreenWidth : panel.ScreenHeight;
    s.LedBitmap.resize(s.FrameWidth, s.FrameHeight);
    s.ColourMode = colourKindOf(panel.ScreenStyle);
    s.Scan = scanModeOf(panel.ScanStyle);
    s.RowsPerLine = scanRow(s.Scan).rowsPerLine;
}

CardParamsBlock TLedThread::BuildCardParams(ScreenId id, const ScreenGeometry& panel) const
{
    const Screen& s = screen(id);
    return buildCardParams(s.FrameWidth, s.FrameHeight, scanModeOf(panel.ScanStyle), s.ColourMode, panel.DataPol,
                           panel.OePol, cardSettings());
}

void TLedThread::WriteParamFile(ScreenId id, const ScreenGeometry& panel)
{
    UpdateFrameDescriptors(id, panel);
    CardParamsBlock block = BuildCardParams(id, panel);

    const std::string dir = ensureDataDirectory();
    std::string path = dir + "/cs" + screenInfo(id).suffix + ".bin";
    const Status written = writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
    tell(written ? paramFileSuccess(id) : dataFileFailure(written.error()));
}

std::string TLedThread::dataFileFailure(const std::string& detail) { return "创建文件失败！请重启软件！\n" + detail; }

std::string TLedThread::DataDirectory() const
{
    return ParamFileDirectory.empty() ? appDirectory() + "data" : ParamFileDirectory;
}

std::string TLedThread::ensureDataDirectory() const
{
    std::string dir = DataDirectory();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        std::filesystem::create_directory(dir, ec);
    return dir;
}

void TLedThread::LoadCardParams(ScreenId id, const std::optional<Mac>& mac, const ScreenGeometry& panel)
{
    UpdateFrameDescriptors(id, panel);
    if (!mac || !cardNet_)
        return;
    const CardParamsBlock block = BuildCardParams(id, panel);
    commandInConnection(id, *mac, ReplyCode::ParamsLoaded, [&] { return cardNet_->Packet.loadParams(*mac, block); },
                        "->加载超时！", "->加载成功！");
}

void TLedThread::commandInConnection(ScreenId id, const Mac& mac, int code, const std::function<size_t()>& build,
                                     const char* timeoutSuffix, const char* successSuffix)
{
    CardNet& net = *cardNet_;

    if (Status opened = net.OpenEndpoint(id); !opened) {
        tell(opened.error());
        return;
    }
    const std::string address = macText(mac);
    ScreenLink& link = net.link(id);

    link.arm(ReplyCode::Connect);
    net.BroadcastPacket(id, net.Packet.connect(mac));
    CardNet::Looks looks = net.LookForReply(id, kExchangePolls, kExchangePauseMs);
    if (!looks.acknowledged) {
        tell(address + "->连接超时！");
        net.CloseEndpoint(id);
        return;
    }

    link.arm(code);
    net.BroadcastPacket(id, build());
    if (!net.LookForReply(id, kExchangePolls, kExchangePauseMs, looks.count).acknowledged) {
        // The card said nothing more, so nothing more is sent to it.
        tell(address + timeoutSuffix);
        net.CloseEndpoint(id);
        return;
    }

    tell(address + successSuffix);
    link.arm(ReplyCode::Disconnect);
    net.BroadcastPacket(id, net.Packet.disconnect(mac, playAfterDisconnect_ && playAfterDisconnect_()));
    net.CloseEndpoint(id);
}
