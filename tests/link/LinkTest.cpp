// Opening, streaming and closing the live link against simulated cards on loopback.

#include "LinkRig.h"
#include "render/RenderTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace linktest;

namespace {

constexpr uint8_t kFrameData = 0x03, kSwitch = 0x04, kBrightness = 0x18, kConnect = 0xA1, kDisconnect = 0xA2;

std::vector<int> pagesOf(const std::vector<std::vector<uint8_t>>& frameData)
{
    std::vector<int> pages;
    for (const auto& d : frameData)
        pages.push_back(d[8] | d[9] << 8);
    return pages;
}

} // namespace

TEST(LinkOpen, GreetsUsedScreensReportsSilentCardsAndSizesFrames)
{
    LinkRig rig;
    rig.settings.used = {true, true, false};
    rig.settings.colourKind = {0, 1, 2};
    rig.settings.lightLevel = 7;
    for (uint8_t k = 1; k <= 3; ++k)
        rig.addCard(ScreenId::Horizontal, k);
    rig.addCard(ScreenId::Vertical, 0x11);
    const int silent = rig.addCard(ScreenId::Vertical, 0x12, {.silent = true});
    rig.addCard(ScreenId::Vertical, 0x13, {.dropCommands = {0x09}});
    const int unused = rig.addCard(ScreenId::Small, 0x21);
    rig.led->CardConnected_x()[0] = 1;
    ASSERT_TRUE(rig.sim->start());

    auto& h = rig.led->screen(ScreenId::Horizontal);
    h.FrameWidth = 256, h.Scan = ScanMode::Lines4Fold8Up1;
    auto& v = rig.led->screen(ScreenId::Vertical);
    v.FrameWidth = 32, v.FrameHeight = 320, v.Scan = ScanMode::Lines16;
    auto& x = rig.led->screen(ScreenId::Small);
    x.FrameWidth = 200, x.Scan = ScanMode::Lines8;

    rig.led->ConnectCards();

    EXPECT_EQ(rig.prompts.messageTexts(),
              (std::vector<std::string>{"00-1A-2B-3C-4D-12->连接超时！", "00-1A-2B-3C-4D-13->切换同步模式失败！"}));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(rig.led->CardConnected_h()[k], 1);
    EXPECT_EQ(rig.led->CardConnected_s()[0], 1);
    EXPECT_EQ(rig.led->CardConnected_s()[1], 0);
    EXPECT_EQ(rig.led->CardConnected_s()[2], 0);
    EXPECT_EQ(rig.led->CardConnected_x()[0], 0);
    EXPECT_TRUE(rig.sim->card(0).syncMode);
    EXPECT_FALSE(rig.sim->card(unused).connected);
    EXPECT_FALSE(rig.net->EndpointActive(ScreenId::Small));

    struct Sizes {
        int bytes, full, tail;
        const char* mode;
    };
    const Sizes expected[] = {{2048, 2, 0, "同步+单色(桌面)"}, {5120, 5, 0, "同步+双色(桌面)"}, {1600, 1, 576, "同步+全彩(桌面)"}};
    for (ScreenId id : kAllScreens) {
        const auto& s = rig.led->screen(id);
        const Sizes& e = expected[screenIndex(id)];
        EXPECT_EQ(s.FrameBytes, e.bytes) << screenInfo(id).name;
        EXPECT_EQ(s.FullPackets, e.full) << screenInfo(id).name;
        EXPECT_EQ(s.TailBytes, e.tail) << screenInfo(id).name;
        EXPECT_EQ(std::string(colourModeText(s.ColourMode)), e.mode) << screenInfo(id).name;
    }

    // The worker runs and first sends the brightness, twice to every listed card of an open endpoint,
    // silent ones included; the unused screen's endpoint is closed, so its card gets nothing.
    ASSERT_TRUE(rig.sim->waitUntil(
        [&] {
            for (uint8_t k : {1, 2, 3, 0x11, 0x12, 0x13})
                if (rig.datagramsTo(k, kBrightness).size() < 2)
                    return false;
            return true;
        },
        10s));
    EXPECT_EQ(rig.sim->card(silent).brightness, 7);
    EXPECT_EQ(rig.datagramsTo(0x21, kBrightness).size(), 0u);
    rig.led->DisconnectCards();
    EXPECT_EQ(rig.datagramsTo(1, kBrightness).size(), 2u);
}

TEST(LinkOpen, WaitsOverTheSocketsForCardsThatAnswerLate)
{
    // The program's own pauses: each look waits at the sockets for its time, so a card answering well
    // within a try's looks is greeted, connected and put in sync mode.
    LinkRig rig(true);
    const int first = rig.addCard(ScreenId::Horizontal, 1, {.delayMs = 40});
    const int second = rig.addCard(ScreenId::Horizontal, 2, {.delayMs = 40});
    ASSERT_TRUE(rig.sim->start());

    rig.led->ConnectCards();

    EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{});
    EXPECT_EQ(rig.led->CardConnected_h()[0], 1);
    EXPECT_EQ(rig.led->CardConnected_h()[1], 1);
    for (int card : {first, second}) {
        EXPECT_TRUE(rig.sim->card(card).connected) << card;
        EXPECT_TRUE(rig.sim->card(card).syncMode) << card;
    }
    EXPECT_EQ(rig.datagramsTo(1, kConnect).size(), 1u) << "answered within the first try";
}

TEST(LinkWorker, FrameReachesEveryCardAndTheSwitchShowsIt)
{
    LinkRig rig;
    rig.settings.effect = {1, 0, 0};
    rig.settings.pause = {3, 0, 0};
    const int first = rig.addCard(ScreenId::Horizontal, 1);
    const int second = rig.addCard(ScreenId::Horizontal, 2);
    ASSERT_TRUE(rig.sim->start());
    rig.net->PacketSeq.set(250); // the sequence byte wraps inside the frame
    rig.led->ConnectCards();
    ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.datagramsTo(2, kBrightness).size() == 2; }, 10s));
    rig.sim->setBehaviour(first, {.dropNext = 1}); // its first data packet is lost and sent again

    const Bitmap picture = testPicture(0);
    rig.handOver(ScreenId::Horizontal, picture);
    ASSERT_TRUE(rig.framesReached(first, 1));
    ASSERT_TRUE(rig.framesReached(second, 1));

    for (int card : {first, second}) {
        const cardsim::DecodedFrame f = rig.sim->card(card).frames.at(0);
        EXPECT_EQ(f.image, picture) << card;
        EXPECT_EQ(f.effect, 1);
        EXPECT_EQ(f.speed, 8);
        EXPECT_EQ(f.pause, 3);
        EXPECT_EQ(f.extent, 256);
    }
    const auto data = rig.datagramsTo(2, kFrameData);
    EXPECT_EQ(pagesOf(data), (std::vector<int>{0, 4, 8, 12, 50, 54, 58, 62}));
    // The red data open with the size words, width / 8 and height, under the bits of the two row groups.
    ASSERT_FALSE(data.empty());
    const uint8_t sizeWords[] = {256 / 8, 0, 32, 0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(data[0][14 + k] & 0xFC, sizeWords[k]) << "byte " << 14 + k;
    for (const auto& d : data) {
        ASSERT_EQ(d.size(), 1039u);
        EXPECT_EQ(d[12], 0x04); // big-endian 1024
        EXPECT_EQ(d[13], 0x00);
        EXPECT_EQ(d[8], d[10]);
    }
    const auto retried = rig.datagramsTo(1, kFrameData);
    ASSERT_EQ(retried.size(), 9u);
    EXPECT_EQ(retried[0], retried[1]); // the same datagram, same sequence byte
    EXPECT_TRUE(rig.monitorLines().empty());
    EXPECT_EQ(rig.datagramsTo(1, kSwitch).size(), 1u);
}

TEST(LinkWorker, CardsThatStopAnsweringAreReportedSkippedAndReconnected)
{
    LinkRig rig;
    const int good = rig.addCard(ScreenId::Horizontal, 1);
    const int flaky = rig.addCard(ScreenId::Horizontal, 2, {.dropCommands = {kFrameData}});
    const int silent = rig.addCard(ScreenId::Horizontal, 3, {.silent = true});
    ASSERT_TRUE(rig.sim->start());
    rig.led->ConnectCards();
    EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{"00-1A-2B-3C-4D-03->连接超时！"});

    rig.handOver(ScreenId::Horizontal, testPicture(1));
    ASSERT_TRUE(rig.framesReached(good, 1));
    ASSERT_TRUE(eventually([&] { return rig.monitorLines().size() == 2; }));
    EXPECT_EQ(rig.monitorLines(), (std::vector<std::string>{"横屏00-1A-2B-3C-4D-02发送红色第0个数据包超时",
                                                            "横屏00-1A-2B-3C-4D-03建立连接超时"}));
    EXPECT_EQ(rig.datagramsTo(2, kFrameData).size(), 20u); // one datagram, 20 tries, then given up
    EXPECT_EQ(rig.datagramsTo(2, kSwitch).size(), 0u);
    EXPECT_EQ(rig.datagramsTo(3, kSwitch).size(), 0u);
    EXPECT_EQ(rig.led->CardConnected_h()[1], 0);

    // The next frame starts the dropped card again with a connect, and the reconnect asks for the
    // brightness of every card once more.
    rig.sim->setBehaviour(flaky, {});
    rig.sim->clearReceived();
    rig.handOver(ScreenId::Horizontal, testPicture(2));
    ASSERT_TRUE(rig.framesReached(flaky, 1));
    EXPECT_EQ(rig.sim->card(flaky).frames[0].image, testPicture(2));
    EXPECT_EQ(rig.datagramsTo(2, kConnect).size(), 1u);
    ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.datagramsTo(1, kBrightness).size() == 2; }, 10s));
    EXPECT_EQ(rig.sim->card(silent).frames.size(), 0u);
}

TEST(LinkWorker, PausedMidFrameThenOnlyTheNewestHandOverIsSent)
{
    LinkRig rig;
    rig.settings.colourKind = {0, 1, 1}; // single colour: red data only
    const int card = rig.addCard(ScreenId::Horizontal, 1, {.delayMs = 5});
    ASSERT_TRUE(rig.sim->start());
    ASSERT_TRUE(rig.stopMidFrame(1, testPicture(0)));
    const size_t sentAtStop = rig.datagramsTo(1, kFrameData).size();
    EXPECT_LT(sentAtStop, 4u);
    rig.handOver(ScreenId::Horizontal, testPicture(1));
    rig.handOver(ScreenId::Horizontal, testPicture(2));
    EXPECT_EQ(rig.datagramsTo(1, kFrameData).size(), sentAtStop); // standing still: nothing goes out
    rig.led->LinkPaused = false;
    rig.handOver(ScreenId::Horizontal, testPicture(3));

    ASSERT_TRUE(rig.framesReached(card, 2));
    ASSERT_TRUE(eventually([&] { return !rig.led->screen(ScreenId::Horizontal).FramePending; }));
    rig.led->DisconnectCards();
    const auto frames = rig.sim->card(card).frames;
    ASSERT_EQ(frames.size(), 2u);
    Bitmap redOnly = testPicture(3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x)
            redOnly.setPixel(x, y, {redOnly.pixel(x, y).r, 0, 0});
    EXPECT_EQ(frames[1].image, redOnly);
    EXPECT_EQ(pagesOf(rig.datagramsTo(1, kFrameData)).back(), 12); // no green packets
}

TEST(LinkWorker, AStopMidFrameLeavesTheSocketsToTheListenerUntilTheFrameGoesOn)
{
    LinkRig rig(true);
    const int card = rig.addCard(ScreenId::Horizontal, 1, {.delayMs = 5});
    ASSERT_TRUE(rig.sim->start());
    ASSERT_TRUE(rig.stopMidFrame(1, testPicture(0)));

    // Nobody waits while the worker stands: the listener serves the card's answer.
    ScreenLink& link = rig.net->ScreenLink_h();
    link.arm(ReplyCode::SyncMode); // a command that leaves the card's frame as it is
    rig.net->BroadcastPacket(ScreenId::Horizontal, rig.net->Packet.syncMode(cardMac(1)));
    EXPECT_TRUE(eventually([&] { return link.Acknowledged.load(); }, 5s));

    rig.led->LinkPaused = false;
    rig.handOver(ScreenId::Horizontal, testPicture(1)); // wakes the worker, which first ends its frame
    ASSERT_TRUE(rig.framesReached(card, 2));
    EXPECT_EQ(rig.sim->card(card).frames[0].image, testPicture(0));
    EXPECT_EQ(rig.sim->card(card).frames[1].image, testPicture(1));
    rig.led->DisconnectCards();
}

TEST(LinkClose, TellsEveryCardWhetherToPlayOnAndClosesTheEndpoints)
{
    LinkRig rig;
    rig.addCard(ScreenId::Horizontal, 1);
    rig.addCard(ScreenId::Horizontal, 2);
    ASSERT_TRUE(rig.sim->start());
    for (bool play : {true, false}) {
        rig.play = play;
        rig.led->ConnectCards();
        rig.led->DisconnectCards();
        for (int card : {0, 1}) {
            EXPECT_EQ(rig.sim->card(card).playAfterDisconnect, play);
            EXPECT_EQ(rig.led->CardConnected_h()[card], 0);
        }
        EXPECT_EQ(rig.prompts.messageTexts().size(), 0u);
        for (ScreenId id : kAllScreens)
            EXPECT_FALSE(rig.net->EndpointActive(id));
    }
}

TEST(LinkClose, WaitsForTheWorkerToStandStillBeforeSayingGoodbye)
{
    LinkRig rig;
    const int card = rig.addCard(ScreenId::Horizontal, 1, {.delayMs = 20});
    ASSERT_TRUE(rig.sim->start());
    rig.led->ConnectCards();
    rig.handOver(ScreenId::Horizontal, testPicture(0));
    ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.datagramsTo(1, kFrameData).size() >= 1; }, 10s));
    rig.led->DisconnectCards();

    // Nothing of the frame follows the first goodbye.
    const auto received = rig.sim->received();
    auto bye = std::find_if(received.begin(), received.end(),
                            [](const cardsim::Datagram& d) { return d.bytes.size() > 1 && d.bytes[0] == kDisconnect; });
    ASSERT_NE(bye, received.end());
    EXPECT_TRUE(std::none_of(bye, received.end(), [](const cardsim::Datagram& d) {
        return d.bytes[0] == kFrameData || d.bytes[0] == kSwitch;
    }));
    EXPECT_EQ(rig.sim->card(card).frames.size(), 0u);

    // The next opening goes on with the frame where the worker stood.
    rig.led->ConnectCards();
    ASSERT_TRUE(rig.framesReached(card, 1));
    EXPECT_EQ(rig.sim->card(card).frames[0].image, testPicture(0));
}

TEST(LinkWorker, StopsAndJoinsAtExitWhileSendingOrStanding)
{
    for (bool paused : {false, true}) {
        LinkRig rig;
        rig.addCard(ScreenId::Horizontal, 1, {.dropCommands = {kFrameData}});
        ASSERT_TRUE(rig.sim->start());
        rig.led->ConnectCards();
        rig.handOver(ScreenId::Horizontal, testPicture(0));
        ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.datagramsTo(1, kFrameData).size() >= 2; }, 10s));
        if (paused)
            rig.led->DisconnectCards();
        rig.led->Terminate();
        rig.led.reset(); // returns: the worker saw the stop request and was joined
        if (!paused) {
            EXPECT_LT(rig.datagramsTo(1, kFrameData).size(), 20u); // it gave up the datagram at once
        }
    }
}

TEST(LinkWorker, SmallFrameGoesAsOneTailPacketPerPlane)
{
    LinkRig rig;
    rig.settings.extent = {48, 0, 0};
    const int card = rig.addCard(ScreenId::Horizontal, 1);
    ASSERT_TRUE(rig.sim->start());
    rig.led->ConnectCards();
    Bitmap picture(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            picture.setPixel(x, y, {static_cast<uint8_t>((x + y) % 3 ? 255 : 0), static_cast<uint8_t>(y > 20 ? 255 : 0), 0});
    rig.handOver(ScreenId::Horizontal, picture); // 48 x 16 = 768 bytes per plane
    ASSERT_TRUE(rig.framesReached(card, 1));
    const auto data = rig.datagramsTo(1, kFrameData);
    EXPECT_EQ(pagesOf(data), (std::vector<int>{0, 50}));
    for (const auto& d : data) {
        EXPECT_EQ(d[12] << 8 | d[13], 768);
        EXPECT_EQ(d.size(), 1039u);
    }
    EXPECT_EQ(rig.sim->card(card).frames[0].image, picture);
}

TEST(LinkWorker, AFailedRedPacketEndsTheCardsFrameUntilTheNextReconnect)
{
    struct Row {
        const char* name;
        int width, dropPagesFrom; // frame data to that page or later are lost: the failing packet and all green
        const char* line;
        std::vector<int> pages; // frame data the card got, retries included
    };
    std::vector<int> third{0, 4, 8}, tail{0, 4, 8, 12};
    third.insert(third.end(), 20, 12);
    tail.insert(tail.end(), 20, 16);
    const Row rows[] = {
        {"red packet 3", 256, 12, "横屏00-1A-2B-3C-4D-01发送红色第3个数据包超时", third},
        {"red tail", 272, 16, "横屏00-1A-2B-3C-4D-01发送红色最后一个数据包超时", tail}, // 4 x 1024 + 256 bytes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinkRig rig;
        rig.settings.extent = {row.width, 0, 0};
        cardsim::Behaviour losing;
        losing.dropPagesFrom = row.dropPagesFrom;
        const int card = rig.addCard(ScreenId::Horizontal, 1, losing);
        ASSERT_TRUE(rig.sim->start());
        rig.led->ConnectCards();
        rig.handOver(ScreenId::Horizontal, testPicture(0, row.width));
        ASSERT_TRUE(eventually([&] { return rig.monitorLines().size() == 1; }));
        EXPECT_EQ(rig.monitorLines(), std::vector<std::string>{row.line});
        EXPECT_EQ(pagesOf(rig.datagramsTo(1, kFrameData)), row.pages) << "20 tries, then nothing more to the card";
        EXPECT_EQ(rig.datagramsTo(1, kSwitch).size(), 0u);
        EXPECT_EQ(rig.led->CardConnected_h()[0], 0);

        rig.sim->setBehaviour(card, {});
        rig.sim->clearReceived();
        rig.handOver(ScreenId::Horizontal, testPicture(1, row.width));
        ASSERT_TRUE(rig.framesReached(card, 1));
        EXPECT_EQ(rig.datagramsTo(1, kConnect).size(), 1u);
        EXPECT_EQ(rig.sim->card(card).frames[0].image, testPicture(1, row.width));
    }
}

TEST(LinkWorker, EachScreenNamesItsOwnTimeoutsAndDropsACardThatMissedTheSwitch)
{
    struct Row {
        ScreenId id;
        int reconnectLooks;
        const char* switchTimeout;
    };
    const Row rows[] = {{ScreenId::Horizontal, 25, "发送切换缓冲超时"},
                        {ScreenId::Vertical, 50, "交换缓冲超时"},
                        {ScreenId::Small, 50, "交换缓冲超时"}};
    for (const Row& row : rows) {
        const std::string screen = screenInfo(row.id).name;
        SCOPED_TRACE(screen);
        LinkRig rig;
        rig.settings.used = {row.id == ScreenId::Horizontal, row.id == ScreenId::Vertical, row.id == ScreenId::Small};
        cardsim::Behaviour silent;
        silent.silent = true;
        rig.addCard(row.id, 1, {.dropCommands = {kSwitch}});
        rig.addCard(row.id, 2, silent);
        ASSERT_TRUE(rig.sim->start());
        rig.led->ConnectCards();
        rig.connectPauses = 0;

        rig.handOver(row.id, testPicture(0));
        ASSERT_TRUE(eventually([&] { return rig.monitorLines().size() == 2; }));
        EXPECT_EQ(rig.monitorLines(), (std::vector<std::string>{screen + "00-1A-2B-3C-4D-02建立连接超时",
                                                                screen + "00-1A-2B-3C-4D-01" + row.switchTimeout}));
        EXPECT_EQ(rig.connectPauses, row.reconnectLooks - 1) << "one try of the reconnect";
        EXPECT_EQ(rig.led->CardConnected[screenIndex(row.id)][0], 0);
        EXPECT_EQ(rig.datagramsTo(1, kSwitch).size(), 20u);
    }
}

TEST(LinkOpen, VerticalFramePendingAcrossAParameterLoadKeepsItsLongSide)
{
    LinkRig rig;
    rig.settings.used = {false, true, false};
    rig.settings.colourKind = {1, 1, 1};
    rig.addCard(ScreenId::Vertical, 0x11);
    ASSERT_TRUE(rig.sim->start());

    // A 32 x 256 portrait screen: its LED bitmap lies on its side, 256 wide and 32 high.
    rig.handOver(ScreenId::Vertical, testPicture(1));
    // A parameter load afterwards leaves the short side in the size field the opening starts from.
    rig.led->UpdateFrameDescriptors(ScreenId::Vertical, {32, 256, 1, 0, 0, 0});
    rig.led->ConnectCards();

    ASSERT_TRUE(rig.sim->waitUntil([&] { return !rig.datagramsTo(0x11, kSwitch).empty(); }, 20s));
    const auto data = rig.datagramsTo(0x11, kFrameData);
    EXPECT_EQ(pagesOf(data), (std::vector<int>{0, 4, 8, 12, 50, 54, 58, 62}));
    for (const auto& d : data)
        EXPECT_EQ(d[12] << 8 | d[13], 1024);
}

TEST(LinkWorker, WideDualColourCaptionReachesTheCardWhole)
{
    // A 1024-wide dual-colour screen with 16 rows per line would need 16384 bytes per plane; its red data
    // would run into the green data's pages on the card and the lower rows of every group would go dark.
    RenderRig render(GdiText::shared());
    render.use(ScreenId::Horizontal, 1024, 32, 1, 1);
    render.effect(ScreenId::Horizontal).Color = 3;
    render.effect(ScreenId::Horizontal).Font = "黑体";
    ASSERT_EQ(render.show(ScreenId::Horizontal, repeat("一二三", 12)), CaptionOutcome::HandedOver);
    const Bitmap& rendered = render.ledBitmap(ScreenId::Horizontal);
    ASSERT_EQ(rendered.width(), 1024);

    LinkRig rig;
    rig.settings.extent = {1024, 0, 0};
    const int card = rig.addCard(ScreenId::Horizontal, 1);
    ASSERT_TRUE(rig.sim->start());
    // Handed over before the link opens, with a card's read-back of the stored size in between, which
    // sets the size fields the opening starts from.
    rig.handOver(ScreenId::Horizontal, rendered);
    rig.led->UpdateFrameDescriptors(ScreenId::Horizontal, {1024, 32, 1, 0, 0, 0});
    rig.led->ConnectCards();
    ASSERT_TRUE(rig.framesReached(card, 1));

    const Bitmap shown = rig.sim->card(card).frames.at(0).image;
    ASSERT_EQ(shown.width(), 800);
    ASSERT_EQ(shown.height(), 32);
    Bitmap expected(800, 32);
    long lit = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 800; ++x) {
            const Rgb p = shown.pixel(x, y);
            EXPECT_EQ(p.r, p.g) << x << "," << y; // red and green planes alike
            expected.setPixel(x, y, rendered.pixel(x, y));
            lit += p.r != 0;
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(shown, expected);
    std::vector<int> pages;
    for (int start : {0, 50})
        for (int p = 0; p <= 12; ++p)
            pages.push_back(start + 4 * p); // 12 full packets and a 512-byte tail: red ends below page 50
    EXPECT_EQ(pagesOf(rig.datagramsTo(1, kFrameData)), pages);
}

TEST(LinkWorker, EveryRowAndColumnWithinTheCardsLimitsReachesItAndNoMore)
{
    // Colour kind x scan at the limits and one step beyond; beyond, the card shows the frame cut to the
    // limits, which is what the preview shows (render tests).
    struct Case {
        const char* name;
        int kind;     // 0 single, 1 dual, 2 full colour
        int scan;     // 0 "16扫 直行" (16 rows per line), 1 "8扫 直行" (8)
        int width, height;
        int shownWidth, shownHeight; // what reaches the card
    };
    const Case cases[] = {
        {"single 16 rows, widest", 0, 0, 2000, 32, 2000, 32},
        {"single 16 rows, tallest", 0, 0, 256, 128, 256, 128},
        {"single 8 rows, tallest", 0, 1, 256, 64, 256, 64},
        {"single 8 rows, one group beyond", 0, 1, 256, 72, 256, 64},
        {"dual 16 rows, widest", 1, 0, 800, 32, 800, 32},
        {"dual 16 rows, one byte beyond", 1, 0, 808, 32, 800, 32},
        {"dual 8 rows, widest and tallest", 1, 1, 1600, 64, 1600, 64},
        {"dual 8 rows, 128 high", 1, 1, 256, 128, 256, 64},
        {"full 16 rows, tallest", 2, 0, 800, 64, 800, 64},
        {"full 16 rows, 128 high", 2, 0, 800, 128, 800, 64},
        {"full 8 rows, tallest", 2, 1, 256, 32, 256, 32},
        {"full 8 rows, 48 high", 2, 1, 256, 48, 256, 32},
    };
    const uint8_t scanCodes[] = {0x10, 0x08};
    const uint8_t modeCodes[] = {1, 2, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        rig.settings.colourKind = {c.kind, 1, 1};
        rig.settings.extent = {c.width, 0, 0};
        cardsim::CardConfig card;
        card.mac = cardMac(1);
        card.width = c.width; // as the card reports itself
        card.height = c.height;
        card.scanCode = scanCodes[c.scan];
        card.modeCode = modeCodes[c.kind];
        rig.tables.append(ScreenId::Horizontal, cardLine(1), CardRecord{});
        const int index = rig.sim->addCard(card);
        ASSERT_TRUE(rig.sim->start());
        rig.led->UpdateFrameDescriptors(ScreenId::Horizontal, {c.width, c.height, c.kind, c.scan, 0, 0, 0});

        // Every pixel lit in a colour the mode shows, changing along rows and columns.
        Bitmap picture(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int v = (x + 3 * y) % 3;
                picture.setPixel(x, y, c.kind == 0 ? Rgb{255, 0, 0}
                                       : v == 0    ? Rgb{255, 0, 0}
                                       : v == 1    ? Rgb{0, 255, 0}
                                                   : Rgb{255, 255, 0});
            }
        rig.handOver(ScreenId::Horizontal, picture);
        rig.led->ConnectCards();
        ASSERT_TRUE(rig.framesReached(index, 1));
        const cardsim::DecodedFrame shown = rig.sim->card(index).frames.at(0);
        ASSERT_EQ(shown.image.width(), c.shownWidth);
        Bitmap expected(c.shownWidth, c.height);
        for (int y = 0; y < c.shownHeight; ++y)
            for (int x = 0; x < c.shownWidth; ++x)
                expected.setPixel(x, y, picture.pixel(x, y));
        EXPECT_EQ(shown.image, expected);
        // The limits the preview is cut to are the ones the card showed.
        const FrameLimits limits = rig.led->SentLimits(ScreenId::Horizontal);
        EXPECT_EQ(std::min(c.width, limits.longSide), c.shownWidth);
        EXPECT_EQ(std::min(c.height, limits.shortSide), c.shownHeight);
    }
}

TEST(LinkOpen, APortAnotherProgramHoldsGreetsNoCard)
{
    LinkRig rig;
    rig.settings.used = {true, true, false};
    rig.addCard(ScreenId::Horizontal, 1);
    rig.addCard(ScreenId::Vertical, 0x11);
    ASSERT_TRUE(rig.sim->start());
    // Another program's socket on the vertical screen's port, ready to share it.
    const uint16_t port = rig.config.hostPorts[1];
    const int holder = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    EXPECT_FALSE(rig.led->ConnectCards());
    EXPECT_EQ(rig.prompts.messageTexts(),
              (std::vector<std::string>{"纵屏：网络端口" + std::to_string(port) +
                                        "正被另一个程序或另一个用户使用，无法连接屏幕。"}));
    EXPECT_FALSE(rig.net->EndpointActive(ScreenId::Horizontal)) << "the port it had is given back";
    EXPECT_TRUE(rig.sim->received().empty());

    ::close(holder);
    EXPECT_TRUE(rig.led->ConnectCards());
    EXPECT_EQ(rig.led->CardConnected_s()[0], 1);
    rig.led->DisconnectCards();
}

TEST(LinkWorker, ACardThatMissedPartOfAParkedFrameGetsNoSwitchAfterTheReopening)
{
    LinkRig rig;
    rig.settings.extent = {800, 0, 0}; // 26 packets a frame: the close lands in the middle of it
    const int dropping = rig.addCard(ScreenId::Horizontal, 1, {.dropPagesFrom = 4}); // takes page 0 only
    const int slow = rig.addCard(ScreenId::Horizontal, 2, {.delayMs = 15});
    ASSERT_TRUE(rig.sim->start());
    rig.led->ConnectCards();
    rig.handOver(ScreenId::Horizontal, testPicture(0, 800));
    ASSERT_TRUE(eventually([&] { return rig.monitorLines().size() == 1; }));
    EXPECT_EQ(rig.monitorLines(), std::vector<std::string>{"横屏00-1A-2B-3C-4D-01发送红色第1个数据包超时"});

    // Closed while the frame goes to the second card, then opened again: the opening greets both cards.
    ASSERT_TRUE(rig.sim->waitUntil([&] { return !rig.datagramsTo(2, kFrameData).empty(); }, 10s));
    rig.led->DisconnectCards();
    EXPECT_LT(rig.datagramsTo(2, kFrameData).size(), 26u) << "parked in the middle of the frame";
    rig.sim->setBehaviour(dropping, {});
    rig.led->ConnectCards();
    EXPECT_EQ(rig.led->CardConnected_h()[0], 1);

    ASSERT_TRUE(rig.framesReached(slow, 1));
    EXPECT_EQ(rig.sim->card(slow).frames[0].image, testPicture(0, 800));
    EXPECT_TRUE(rig.datagramsTo(1, kSwitch).empty()) << "half a frame is never shown";
    EXPECT_EQ(rig.sim->card(dropping).frames.size(), 0u);

    // The next frame reaches it whole. (A switch whose answer comes late is sent again and shown twice.)
    rig.handOver(ScreenId::Horizontal, testPicture(1, 800));
    ASSERT_TRUE(rig.framesReached(dropping, 1));
    for (const cardsim::DecodedFrame& f : rig.sim->card(dropping).frames)
        EXPECT_EQ(f.image, testPicture(1, 800));
    ASSERT_TRUE(rig.sim->waitUntil(
        [&] {
            const auto frames = rig.sim->card(slow).frames;
            return !frames.empty() && frames.back().image == testPicture(1, 800);
        },
        20s));
}

// An announced frame is sent whether it is handed over at once or only after the worker stopped watching
// for it; an announcement that no frame follows sends nothing and leaves the worker free to stop.
TEST(LinkWorker, AnAnnouncedFrameIsSentWhenItComesAndNothingIsSentWithoutOne)
{
    LinkRig rig;
    const int card = rig.addCard(ScreenId::Horizontal, 1);
    ASSERT_TRUE(rig.sim->start());
    rig.led->ConnectCards();
    ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.datagramsTo(1, kBrightness).size() == 2; }, 10s));
    const size_t opened = rig.sim->card(card).frames.size();

    rig.led->FrameComing();
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(rig.datagramsTo(1, kFrameData).empty());

    for (const auto lateBy : {0ms, 20ms}) {
        const size_t shown = rig.sim->card(card).frames.size();
        rig.led->FrameComing();
        std::this_thread::sleep_for(lateBy);
        rig.handOver(ScreenId::Horizontal, testPicture(static_cast<int>(shown)));
        ASSERT_TRUE(rig.framesReached(card, shown + 1)) << lateBy.count();
        EXPECT_EQ(rig.sim->card(card).frames.back().image, testPicture(static_cast<int>(shown)));
    }
    EXPECT_EQ(rig.sim->card(card).frames.size(), opened + 2);
    rig.led->FrameComing();
    rig.led->DisconnectCards();
    EXPECT_TRUE(rig.monitorLines().empty());
}
