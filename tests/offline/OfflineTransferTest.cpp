// Caption and advert files written into the flash of simulated cards on loopback.

#include "FileFaults.h"
#include "OfflineTestSupport.h"
#include "link/LinkRig.h"
#include "offline/OfflineReport.h"
#include "offline/OfflineTransfer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace offlinetest;
using linktest::cardLine;
using linktest::cardMac;

namespace {

struct OfflineRig : linktest::LinkRig {
    TempDir dir;
    OfflineMemoLines memo;
    OfflineTransfer::AdvertSettings advert{1, 8, 2};
    OfflineTransfer offline{*led};

    explicit OfflineRig(bool programWaits = false) : LinkRig(programWaits)
    {
        led->ParamFileDirectory = dir.path.string();
        offline.setOfflineServices(&memo, [this] { return advert; });
        for (ScreenId id : kAllScreens)
            led->screen(id).ColourMode = ColourKind::Single;
        EXPECT_TRUE(sim->start());
    }

    std::vector<uint8_t> captionFile(ScreenId id, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + i / 1024);
        writeBytes(dir.path / ("zim" + std::string(screenInfo(id).suffix) + ".bin"), bytes);
        return bytes;
    }

    std::vector<uint8_t> flash(int card, size_t from, size_t size)
    {
        auto f = sim->card(card).flash;
        if (f.size() < from + size)
            return {};
        return {f.begin() + static_cast<std::ptrdiff_t>(from), f.begin() + static_cast<std::ptrdiff_t>(from + size)};
    }

    // (address, length, sequence byte) of each flash write a card got, attempts included.
    struct Write {
        uint32_t address;
        uint16_t length;
        uint8_t seq;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes(uint8_t last)
    {
        std::vector<Write> out;
        for (const auto& d : datagramsTo(last, 0xA3)) {
            EXPECT_EQ(d.size(), 1039u);
            out.push_back({u32At(d, 8), static_cast<uint16_t>(d[12] | d[13] << 8), d[1038]});
        }
        return out;
    }
};

std::string head(uint8_t last) { return "发送横屏字幕:" + macText(cardMac(last)); }

} // namespace

TEST(OfflineCaptionTransfer, WholeFileReachesEveryAnsweringCardAndASilentOneIsReported)
{
    // Also with the program's own waits, which keep the sockets from the listener through each card's steps.
    for (bool programWaits : {false, true}) {
        SCOPED_TRACE(programWaits ? "the program's waits" : "the listener's acknowledgements");
        OfflineRig rig(programWaits);
        rig.addCard(ScreenId::Horizontal, 1);
        rig.addCard(ScreenId::Horizontal, 2, {.silent = true});
        rig.addCard(ScreenId::Horizontal, 3);
        rig.play = false;
        rig.net->PacketSeq.set(254);
        const auto file = rig.captionFile(ScreenId::Horizontal, 2500); // two full chunks and 452 bytes

        rig.offline.SendOfflineCaptions_h();

        EXPECT_EQ(rig.flash(0, 0xB000, 2500), file);
        EXPECT_EQ(rig.flash(2, 0xB000, 2500), file);
        EXPECT_TRUE(rig.sim->card(0).offlineMode);
        EXPECT_EQ(rig.sim->card(0).playAfterDisconnect, false);
        EXPECT_EQ(rig.memo.lines,
                  (std::vector<std::string>{head(1), "总包数2已发送2", head(2), "00-1A-2B-3C-4D-02->连接超时！", head(3),
                                            "总包数2已发送2", "所有横屏发送完毕"}));
        // One sequence byte per chunk, on from card to card, 255 followed by 0.
        using W = OfflineRig::Write;
        EXPECT_EQ(rig.writes(1), (std::vector<W>{{0xB000, 1024, 254}, {0xB400, 1024, 255}, {0xB800, 452, 0}}));
        EXPECT_EQ(rig.writes(3), (std::vector<W>{{0xB000, 1024, 1}, {0xB400, 1024, 2}, {0xB800, 452, 3}}));
        EXPECT_EQ(rig.datagramsTo(2, 0xA1).size(), 20u);
        for (size_t card = 0; card < 3; ++card)
            EXPECT_EQ(rig.led->CardConnected_h()[card], 0) << card;
    }
}

TEST(OfflineCaptionTransfer, AFailedStepEndsThatCardOnly)
{
    struct Row {
        const char* name;
        std::set<uint8_t> dropped;
        std::string failure; // "" = no failure line
        uint8_t flag;
        size_t disconnects;
        size_t distinctChunks;
    } rows[] = {
        {"offline mode unanswered", {0x0A}, "->切换脱机模式失败！", 0, 0, 0},
        {"chunk unanswered", {0xA3}, "->通讯超时", 0, 0, 1},
        {"disconnect unanswered", {0xA2}, "->断开连接超时", 1, 20, 2},
    };
    for (const Row& r : rows) {
        OfflineRig rig;
        rig.addCard(ScreenId::Horizontal, 1, {.dropCommands = r.dropped});
        rig.addCard(ScreenId::Horizontal, 2);
        const auto file = rig.captionFile(ScreenId::Horizontal, 2048); // two full chunks, no short one
        rig.offline.SendOfflineCaptions_h();

        std::set<uint8_t> seqs;
        for (const auto& w : rig.writes(1))
            seqs.insert(w.seq);
        EXPECT_EQ(seqs.size(), r.distinctChunks) << r.name;
        EXPECT_EQ(rig.datagramsTo(1, 0xA2).size(), r.disconnects) << r.name;
        EXPECT_EQ(rig.led->CardConnected_h()[0], r.flag) << r.name;
        EXPECT_EQ(rig.flash(1, 0xB000, 2048), file) << r.name; // the next card is served from the start
        const auto& lines = rig.memo.lines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "00-1A-2B-3C-4D-01" + r.failure), lines.end()) << r.name;
        EXPECT_EQ(lines.back(), "所有横屏发送完毕") << r.name;
    }
}

TEST(OfflineCaptionTransfer, OtherScreensMatchTheirFlashRepliesWithTheHorizontalSequence)
{
    OfflineRig rig;
    rig.settings.used = {false, true, true};
    rig.addCard(ScreenId::Vertical, 5);
    const auto file = rig.captionFile(ScreenId::Vertical, 700); // shorter than one chunk
    rig.offline.SendOfflineCaptions_s();
    EXPECT_EQ(rig.flash(0, 0xB000, 700), file);
    EXPECT_EQ(rig.writes(5), (std::vector<OfflineRig::Write>{{0xB000, 700, 0}}));
    EXPECT_EQ(rig.memo.lines, (std::vector<std::string>{"发送纵屏:00-1A-2B-3C-4D-05", "", "所有纵屏发送完毕"}));
    EXPECT_EQ(rig.net->ScreenLink_h().ExpectedSeq, 0);
}

TEST(OfflineCaptionTransfer, RefusalsBeforeAnyCardIsContacted)
{
    OfflineRig rig;
    rig.settings.used = {true, false, true};
    rig.addCard(ScreenId::Horizontal, 1, {.silent = true});
    rig.led->CardConnected_s()[3] = 1;

    // Not in use: only the flags are cleared.
    rig.offline.SendOfflineCaptions_s();
    EXPECT_EQ(rig.led->CardConnected_s()[3], 0);
    EXPECT_TRUE(rig.memo.lines.empty());

    // No file.
    rig.offline.SendOfflineCaptions_x();
    EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{"打开文件失败！请重启软件！"});

    // One byte over the caption area; the area's exact size is taken.
    const fs::path file = rig.dir.path / "zim_h.bin";
    writeBytes(file, {});
    fs::resize_file(file, 0x7F5000 + 1);
    rig.offline.SendOfflineCaptions_h();
    EXPECT_EQ(rig.memo.lines, std::vector<std::string>{"横屏数据过大，请减小一些文字后重试！"});
    EXPECT_TRUE(rig.sim->received().empty());
    fs::resize_file(file, 0x7F5000);
    rig.net->tables().clearList(ScreenId::Horizontal);
    rig.offline.SendOfflineCaptions_h();
    EXPECT_EQ(rig.memo.lines.back(), "所有横屏发送完毕");
}

TEST(OfflineAdvertTransfer, FileAndChunksBySize)
{
    struct Row {
        int width, height; // single colour: n = height x width / 8
        std::vector<uint32_t> addresses;
        std::vector<uint16_t> lengths;
        std::vector<std::string> memo;
    } rows[] = {
        {80, 101, {0x1000}, {1024}, {"发送横屏广告:00-1A-2B-3C-4D-01"}},                       // 1010
        {8, 1011, {0x1000, 0x1400}, {1024, 1}, {"发送横屏广告:00-1A-2B-3C-4D-01", ""}}, // 1011
        {16, 1017, {0x1000, 0x1400}, {1024, 1024}, {"发送横屏广告:00-1A-2B-3C-4D-01", "总包数1已发送1"}}, // 2034
    };
    for (const Row& r : rows) {
        OfflineRig rig;
        rig.addCard(ScreenId::Horizontal, 1);
        rig.settings.extent[0] = 300;
        rig.led->LedBitmap_h().resize(r.width, r.height, {255, 0, 0});
        rig.led->LedBitmap_h().setPixel(0, 0, {});
        rig.offline.SendOfflineAdvert_h();

        const auto file = readBytes(rig.dir.path / "gg_h.bin");
        const size_t n = size_t(r.width / 8) * r.height;
        ASSERT_EQ(file.size(), 14 + n) << r.width;
        EXPECT_EQ((std::vector<uint8_t>(file.begin(), file.begin() + 14)),
                  (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 2, 0x2C, 0x01, 0x38}))
            << r.width;
        EXPECT_EQ(file[14], 0xFE);
        std::vector<uint32_t> addresses;
        std::vector<uint16_t> lengths;
        for (const auto& w : rig.writes(1))
            addresses.push_back(w.address), lengths.push_back(w.length);
        EXPECT_EQ(addresses, r.addresses) << r.width;
        EXPECT_EQ(lengths, r.lengths) << r.width;
        EXPECT_EQ(rig.flash(0, 0x1000, file.size()), file) << r.width;
        EXPECT_EQ(rig.memo.lines, r.memo) << r.width;
        EXPECT_EQ(rig.led->CardConnected_h()[0], 0);
        EXPECT_TRUE(rig.prompts.records.empty());
    }
}

TEST(OfflineAdvertTransfer, LargestAdvertFillsTheAreaAndOneByteMoreIsRefused)
{
    OfflineRig rig;
    rig.addCard(ScreenId::Horizontal, 1);
    rig.led->LedBitmap_h().resize(8, 40946, {255, 0, 0});
    rig.offline.SendOfflineAdvert_h();
    const auto file = readBytes(rig.dir.path / "gg_h.bin");
    ASSERT_EQ(file.size(), 40960u);
    const auto w = rig.writes(1);
    ASSERT_EQ(w.size(), 40u);
    EXPECT_EQ(w.back().address, 0xAC00u);
    EXPECT_EQ(w.back().length, 1024);
    EXPECT_EQ(rig.flash(0, 0x1000, 40960), file);
    EXPECT_EQ(rig.memo.lines.back(), "总包数39已发送39");

    rig.sim->clearReceived();
    rig.led->LedBitmap_h().resize(8, 40947);
    rig.offline.SendOfflineAdvert_h();
    EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{"字符过多，请减少一些后重试"});
    EXPECT_EQ(readBytes(rig.dir.path / "gg_h.bin"), file);
    EXPECT_TRUE(rig.sim->received().empty());

    // A file that cannot be written whole is a failure too: the old one stays and nothing is sent.
    rig.prompts.records.clear();
    rig.led->LedBitmap_h().resize(8, 4000);
    {
        filefaults::FileSizeLimit limit(1000);
        rig.offline.SendOfflineAdvert_h();
    }
    EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{"创建文件失败！请重启软件！\n无法写入 " +
                                                                   (rig.dir.path / "gg_h.bin").string() + "：" +
                                                                   std::strerror(EFBIG)});
    EXPECT_EQ(readBytes(rig.dir.path / "gg_h.bin"), file);
    EXPECT_EQ(filefaults::namesIn(rig.dir.path), std::set<std::string>{"gg_h.bin"})
        << "no temporary file left";
    EXPECT_TRUE(rig.sim->received().empty());
}

TEST(OfflineAdvertTransfer, FailuresGoToTheMemoWhileTheDialogShowsAndToMessageBoxesOtherwise)
{
    for (bool shown : {true, false}) {
        OfflineRig rig;
        rig.memo.visible = shown;
        rig.addCard(ScreenId::Horizontal, 1, {.silent = true});
        rig.addCard(ScreenId::Horizontal, 2, {.dropCommands = {0xA2}});
        rig.led->LedBitmap_h().resize(256, 32);
        rig.offline.SendOfflineAdvert_h();

        const std::string failure = "00-1A-2B-3C-4D-01->连接超时！";
        std::vector<std::string> memo{"发送横屏广告:00-1A-2B-3C-4D-01"};
        if (shown)
            memo.push_back(failure);
        memo.push_back("发送横屏广告:00-1A-2B-3C-4D-02");
        memo.push_back(""); // 1024 data bytes: one more chunk after the first
        EXPECT_EQ(rig.memo.lines, memo) << shown;
        EXPECT_EQ(rig.prompts.messageTexts(), shown ? std::vector<std::string>{} : std::vector<std::string>{failure});
        // The unanswered disconnect is not reported and keeps the card's flag.
        EXPECT_EQ(rig.led->CardConnected_h()[1], 1);
        EXPECT_EQ(rig.led->CardConnected_h()[0], 0);
    }
}

TEST(OfflineAdvertTransfer, ScreenNotInUseOnlyClearsItsFlags)
{
    OfflineRig rig;
    rig.addCard(ScreenId::Small, 1);
    rig.led->CardConnected_x()[0] = 1;
    rig.offline.SendOfflineAdvert_x();
    EXPECT_EQ(rig.led->CardConnected_x()[0], 0);
    EXPECT_FALSE(fs::exists(rig.dir.path / "gg_x.bin"));
    EXPECT_TRUE(rig.sim->received().empty());
    EXPECT_TRUE(rig.prompts.records.empty());
}
