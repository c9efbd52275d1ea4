#include "CardRig.h"
#include "cardsim/CardSim.h"
#include "cards/CardNet.h"
#include "cards/CardParams.h"
#include "link/LedThread.h"
#include "platform/Prompts.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

CardSettings defaults()
{
    TLedThread thread(true, {});
    return thread.cardSettings();
}

std::vector<uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tellura-params-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); fs::create_directories(path); }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

TEST(CardParams, ReferenceBlock)
{
    CardParamsBlock b = buildCardParams(256, 32, scanModeOf(0), colourKindOf(1), 0, 1, defaults());
    CardParamsBlock expected{};
    const uint8_t head[] = {0x20, 0x00, 0x20, 0x00, 0x10, 0x01, 0x02, 0x01, 0x01, 0x00, 0x00, 0x02, 0x01};
    std::copy(std::begin(head), std::end(head), expected.begin());
    expected[24] = 0x05;
    expected[82] = 0x02;
    expected[116] = 0x06;
    const uint8_t name[] = {0xCE, 0xE8, 0xCC, 0xA8, 0xC6, 0xC1};
    std::copy(std::begin(name), std::end(name), expected.begin() + 117);
    expected[508] = 0x55, expected[509] = 0xAA, expected[510] = 0x55, expected[511] = 0xAA;
    EXPECT_EQ(b, expected);
}

TEST(CardParams, EdgeRows)
{
    CardSettings s = defaults();
    EXPECT_EQ(buildCardParams(100, 16, scanModeOf(0), colourKindOf(0), 0, 0, s)[0], 12) << "width 100 is stored as 12";

    CardParamsBlock odd = buildCardParams(64, 16, scanModeOf(12), colourKindOf(5), 0, 0, s);
    EXPECT_EQ(odd[4], 0x10) << "scan mode 12 is scan mode 0";
    EXPECT_EQ(odd[6], 8) << "colour kind 5 is full colour";

    s.name = "a一二三四五六七八九十甲b"; // 24 GBK bytes
    s.colourOrder = "R+G";
    s.panelMode = "反向";
    s.ip = "192.168.1.20";
    s.tag = "ABCDEFGH";
    CardParamsBlock b = buildCardParams(64, 16, scanModeOf(9), colourKindOf(0), 1, 0, s);
    EXPECT_EQ(b[116], 20);
    EXPECT_EQ(b[136], 0xCA) << "the name keeps its first 20 bytes, halving a character";
    EXPECT_EQ(b[137], 'A');
    EXPECT_EQ(b[142], 'F');
    EXPECT_EQ(b[143], 0);
    EXPECT_EQ(b[5], 0x10);
    EXPECT_EQ(b[4], 0x64);
    EXPECT_EQ(b[10], 1);
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 16, b.begin() + 20)), (std::vector<uint8_t>{192, 168, 1, 20}));
}

TEST(CardParams, DescriptorsOfTheVerticalScreenAreTurned)
{
    TLedThread thread(true, {});
    FakePrompts prompts;
    thread.setCardServices(nullptr, &prompts, {});
    thread.LoadCardParams_s(std::nullopt, 48, 320, 0, 6, 0, 1);
    const auto& s = thread.screen(ScreenId::Vertical);
    EXPECT_EQ(s.FrameWidth, 320);
    EXPECT_EQ(s.FrameHeight, 48);
    EXPECT_EQ(s.LedBitmap.width(), 320);
    EXPECT_EQ(s.LedBitmap.height(), 48);
    EXPECT_EQ(std::string(colourModeText(s.ColourMode)), "同步+单色(桌面)");
    EXPECT_EQ(std::string(scanRow(s.Scan).scanText), "4扫");
    EXPECT_EQ(std::string(scanRow(s.Scan).foldText), "8列上折3次");
    EXPECT_EQ(s.RowsPerLine, 16);
    EXPECT_TRUE(prompts.records.empty()) << "without a card nothing is shown";

    CardParamsBlock b = thread.BuildCardParams(ScreenId::Vertical, {48, 320, 0, 6, 0, 1});
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 4)), (std::vector<uint8_t>{0x28, 0x00, 0x30, 0x00}));
}

TEST(ParamFile, WrittenWholeAndReplacedOnEveryCall)
{
    TempDir dir;
    TLedThread thread(true, {});
    FakePrompts prompts;
    thread.setCardServices(nullptr, &prompts, {});
    thread.ParamFileDirectory = (dir.path / "data").string(); // missing: made first

    thread.WriteParamFile_x(256, 32, 1, 0, 0, 1);
    thread.WriteParamFile_x(128, 16, 0, 1, 1, 0);
    auto bytes = readFile(dir.path / "data" / "cs_x.bin");
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes[0], 16);
    EXPECT_EQ(bytes[4], 0x08);
    EXPECT_FALSE(fs::exists(dir.path / "data" / "cs_x.bin.tmp"));
    EXPECT_EQ(prompts.messageTexts(), (std::vector<std::string>{"小屏参数文件生成成功！", "小屏参数文件生成成功！"}));

    thread.WriteParamFile_s(48, 320, 1, 0, 0, 1);
    EXPECT_EQ(readFile(dir.path / "data" / "cs_s.bin")[0], 40);
    EXPECT_EQ(prompts.messageTexts().back(), "纵屏参数文件生成成功！");
}

TEST(ParamFile, FailureIsReportedAndKeepsThePreviousFile)
{
    TempDir dir;
    TLedThread thread(true, {});
    FakePrompts prompts;
    thread.setCardServices(nullptr, &prompts, {});
    thread.ParamFileDirectory = dir.path.string();
    thread.WriteParamFile_h(256, 32, 1, 0, 0, 1);
    {
        filefaults::FileSizeLimit limit(100); // the 512 bytes cannot be written, not even by root
        thread.WriteParamFile_h(64, 16, 1, 0, 0, 1);
    }
    EXPECT_EQ(prompts.messageTexts().back(), "创建文件失败！请重启软件！\n无法写入 " + (dir.path / "cs_h.bin").string() +
                                                 "：" + std::strerror(EFBIG));
    EXPECT_EQ(readFile(dir.path / "cs_h.bin"), [] {
        auto b = buildCardParams(256, 32, scanModeOf(0), colourKindOf(1), 0, 1, defaults());
        return std::vector<uint8_t>(b.begin(), b.end());
    }()) << "the earlier file is still whole";
    EXPECT_EQ(thread.screen(ScreenId::Horizontal).FrameWidth, 64) << "descriptors are set in every outcome";
}

TEST(ParamFile, FolderThatCannotBeMadeIsReported)
{
    TempDir dir;
    std::ofstream(dir.path / "blocker") << "x"; // a file where the folder should be
    TLedThread thread(true, {});
    FakePrompts prompts;
    thread.setCardServices(nullptr, &prompts, {});
    thread.ParamFileDirectory = (dir.path / "blocker").string();
    thread.WriteParamFile_h(256, 32, 1, 0, 0, 1);
    EXPECT_EQ(prompts.messageTexts(), (std::vector<std::string>{"创建文件失败！请重启软件！\n无法写入 " +
                                                                 (dir.path / "blocker" / "cs_h.bin").string() +
                                                                 "：文件夹不存在"}));
}

namespace {

// Simulated horizontal cards on loopback.
struct LoadRig : CardRig {
    LoadRig() : CardRig("127.0.0.6") {}
};

Mac macOf(uint8_t last) { return {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last}; }

} // namespace

TEST(LoadCardParams, ThreeCardsOneSilent)
{
    LoadRig rig;
    for (uint8_t last : {0x01, 0x02, 0x03}) {
        cardsim::CardConfig c;
        c.mac = macOf(last);
        c.behaviour.silent = last == 0x02;
        rig.sim->addCard(c);
    }
    ASSERT_TRUE(rig.sim->start());

    rig.play = true;
    for (uint8_t last : {0x01, 0x02, 0x03}) {
        rig.thread.LoadCardParams_h(macOf(last), 128, 16, 0, 1, 1, 0);
        EXPECT_FALSE(rig.net->EndpointActive(ScreenId::Horizontal));
        rig.play = false;
    }
    EXPECT_EQ(rig.prompts.messageTexts(),
              (std::vector<std::string>{"00-1A-2B-3C-4D-01->加载成功！", "00-1A-2B-3C-4D-02->连接超时！",
                                        "00-1A-2B-3C-4D-03->加载成功！"}));
    EXPECT_EQ(rig.prompts.records[0].title, kAppTitle);

    // The disconnect is not awaited; give the simulated card a moment to see it.
    ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.sim->card(2).playAfterDisconnect.has_value(); }, std::chrono::seconds(5)));
    cardsim::CardState first = rig.sim->card(0), third = rig.sim->card(2);
    EXPECT_EQ(first.params[0], 16);
    EXPECT_EQ(first.params[4], 0x08);
    EXPECT_EQ(first.params[9], 8) << "the card keeps its own type";
    EXPECT_EQ(*first.playAfterDisconnect, true);
    EXPECT_EQ(*third.playAfterDisconnect, false);
    EXPECT_FALSE(rig.sim->card(1).playAfterDisconnect.has_value()) << "no load and no disconnect after a timeout";
    EXPECT_EQ(rig.thread.screen(ScreenId::Horizontal).FrameWidth, 128);
}

TEST(LoadCardParams, UnansweredLoadSendsNoDisconnect)
{
    LoadRig rig;
    cardsim::CardConfig c;
    c.mac = macOf(0x07);
    c.behaviour.dropCommands = {0x08};
    rig.sim->addCard(c);
    ASSERT_TRUE(rig.sim->start());

    rig.thread.LoadCardParams_h(macOf(0x07), 256, 32, 1, 0, 0, 1);
    EXPECT_EQ(rig.prompts.messageTexts(), (std::vector<std::string>{"00-1A-2B-3C-4D-07->加载超时！"}));
    EXPECT_FALSE(rig.net->EndpointActive(ScreenId::Horizontal));
    for (const auto& d : rig.sim->received())
        EXPECT_NE(d.bytes[0], 0xA2);
}

TEST(LoadCardParams, EndpointThatCannotOpenIsOneMessage)
{
    TLedThread thread(true, {});
    FakePrompts prompts;
    CardTables tables;
    CardNetConfig config;
    config.localAddresses = [] { return std::vector<std::string>{}; };
    CardNet net(tables, config);
    thread.setCardServices(&net, &prompts, {});
    thread.LoadCardParams_x(macOf(1), 64, 16, 0, 0, 0, 0);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_NE(prompts.records[0].text.find("50003"), std::string::npos);
    EXPECT_FALSE(net.EndpointActive(ScreenId::Small));
}
