#include "cards/CardNet.h"

#include "cards/CardReply.h"
#include "platform/Adapters.h"

CardNet::CardNet(CardTables& tables, CardNetConfig config) : tables_(tables), config_(std::move(config))
{
    if (!config_.localAddresses)
        config_.localAddresses = [] { return localIpv4Addresses(); };
    if (!config_.pause)
        config_.pause = [this](ScreenLink& link, int ms) { PauseForReply(link, ms); };
}

CardNet::~CardNet()
{
    for (auto& e : endpoints_)
        e.close();
}

Status CardNet::OpenEndpoint(ScreenId id)
{
    auto& endpoint = endpoints_[screenIndex(id)];
    if (endpoint.active())
        return success();
    Status opened = endpoint.open(config_.localAddresses(), config_.hostPorts[screenIndex(id)],
                                  [this, id](std::span<const uint8_t> data, const std::string& peer,
                                             const std::string& local) { Dispatch(id, data, peer, local); });
    if (!opened)
        return Status::failure(std::string(screenInfo(id).name) + "：" + opened.error());
    return opened;
}

void CardNet::CloseEndpoint(ScreenId id) { endpoints_[screenIndex(id)].close(); }

int CardNet::BroadcastPacket(ScreenId id, size_t length)
{
    return BroadcastDatagram(id, Packet.first(std::min(length, Packet.bytes.size())));
}

int CardNet::BroadcastDatagram(ScreenId id, std::span<const uint8_t> datagram)
{
    return endpoints_[screenIndex(id)].send(datagram, config_.destination, config_.cardPorts[screenIndex(id)]);
}

Status CardNet::SendSearch(ScreenId id)
{
    link(id).ExpectedReply = ReplyCode::Search;
    Status opened = OpenEndpoint(id);
    if (!opened)
        return opened;
    BroadcastDatagram(id, kSearchDatagram);
    return success();
}

bool CardNet::AwaitReply(ScreenId id, int code, size_t length, int tries, int polls, int pauseMs)
{
    for (int t = 0; t < tries; ++t) {
        link(id).arm(code);
        BroadcastPacket(id, length);
        if (LookForReply(id, polls, pauseMs).acknowledged)
            return true;
    }
    return false;
}

void CardNet::HeldSockets::take()
{
    release();
    token_ = net_.endpoints_[screenIndex(id_)].hold();
}

void CardNet::HeldSockets::release()
{
    if (token_ != 0)
        net_.endpoints_[screenIndex(id_)].release(token_);
    token_ = 0;
}

CardNet::Looks CardNet::LookForReply(ScreenId id, int polls, int pauseMs, int start)
{
    ScreenLink& l = link(id);
    int count = start;
    for (;;) {
        if (l.Acknowledged)
            return {true, count};
        ++count;
        if (count >= polls)
            return {false, count};
        config_.pause(l, pauseMs);
    }
}

void CardNet::PauseForReply(ScreenLink& link, int ms)
{
    const auto i = static_cast<size_t>(&link - links_.data());
    if (i < links_.size() && endpoints_[i].readUntil(ms, [&link] { return link.Acknowledged.load(); }))
        return;
    link.waitAcknowledged(ms); // no sockets to read: only a direct acknowledgement ends the pause early
}

void CardNet::Dispatch(ScreenId id, std::span<const uint8_t> data, const std::string& peerIp,
                       const std::string& localIp)
{
    ScreenLink& own = link(id);
    switch (judgeReply(own.ExpectedReply, own.ExpectedSeq, ScreenLink_h().ExpectedSeq, data)) {
    case ReplyVerdict::Acknowledges:
        own.acknowledge();
        break;
    case ReplyVerdict::SearchReply: {
        auto record = cardRecordFromReply(data);
        if (!record)
            break;
        auto step = [this, id, record = *record, peerIp, localIp] {
            if (tables_.addSearchReply(id, record, peerIp, localIp) && config_.listChanged)
                config_.listChanged(id);
        };
        if (config_.post)
            config_.post(std::move(step));
        else
            step();
        break;
    }
    case ReplyVerdict::Ignored:
        break;
    }
}
