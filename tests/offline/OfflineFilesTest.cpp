// The offline caption files as a generation writes them: the start table, the chained records and their
// headers, and what stays of the earlier files when something fails.

#include "FileFaults.h"
#include "OfflineTestSupport.h"
#include "link/LedThread.h"
#include "offline/OfflineFiles.h"
#include "offline/OfflineGeneration.h"
#include "offline/OfflineReport.h"
#include "offline/OfflineTransfer.h"
#include "platform/Ansi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>

using namespace offlinetest;

namespace {

// A playlist of entries with their rows, rendered on the horizontal screen by handing LedBitmap_h over.
struct Generation {
    TempDir dir;
    TLedThread led{true, {}};
    OfflineTransfer offline{led};
    TLedThread::LinkSettings settings;
    OfflineMemoLines memo;
    std::vector<std::string> messages;
    struct Entry {
        std::string name;
        int rows;
        bool project = false; // its load renders a blank frame
        int effect = 0;       // the entry's own text effect, in force once loaded
    };
    std::vector<Entry> entries;
    int loaded = -1;
    std::vector<std::string> titles;

    Generation()
    {
        led.ParamFileDirectory = (dir.path / "data").string();
        settings.used = {true, false, false};
        settings.extent = {256, 256, 256};
        settings.effect = {0, 0, 0};
        settings.speed = {1, 1, 1};
        settings.pause = {1, 1, 1};
        led.setLinkSettingsSource([this] { return settings; });
        led.screen(ScreenId::Horizontal).ColourMode = ColourKind::Single;
        led.LedBitmap_h().resize(256, 32);
    }

    void frame(uint8_t mark)
    {
        led.LedBitmap_h().fill({});
        led.LedBitmap_h().setPixel(mark, 0, {255, 0, 0});
        led.HandOverFrame_h();
    }

    OfflineGenerationSteps steps()
    {
        OfflineGenerationSteps s;
        s.entryCount = [this] { return static_cast<int>(entries.size()); };
        s.entryCaption = [this](int i) { return entries[i].name; };
        s.renderTitle = [this](const std::string& text) {
            titles.push_back(text);
            frame(200);
        };
        s.loadEntry = [this](int i) {
            loaded = i;
            settings.effect[0] = entries[i].effect;
            if (entries[i].project)
                frame(201);
        };
        s.rowCount = [this] { return loaded >= 0 ? entries[loaded].rows : 0; };
        s.renderRow = [this](int j) { frame(static_cast<uint8_t>(j)); };
        s.message = [this](const std::string& text) { messages.push_back(text); };
        return s;
    }

    void run() { makeOfflineCaptionFiles(offline, {settings.used[0], settings.used[1], settings.used[2]}, memo, steps()); }
    fs::path file(const char* name) const { return dir.path / "data" / name; }
};

} // namespace

TEST(OfflineFiles, HeaderBytesAndCheckByte)
{
    OfflineRecordHeader h = offlineHeader(0, 1, 1, 256);
    h.PrevOffset = 4096;
    h.NextOffset = 5134;
    const std::array<uint8_t, 14> expected{0x00, 0x10, 0x00, 0x00, 0x0E, 0x14, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x35};
    EXPECT_EQ(h.bytes(), expected);
    // Only the low bytes of the settings and the low 16 bits of the extent are kept.
    EXPECT_EQ(offlineHeader(0x105, 0x20A, 3, 0x10320).bytes()[8], 0x05);
    EXPECT_EQ(offlineHeader(0x105, 0x20A, 3, 0x10320).bytes()[11], 0x20);
    EXPECT_EQ(offlineHeader(0x105, 0x20A, 3, 0x10320).bytes()[12], 0x03);
}

TEST(OfflineFiles, OneLyricEntryWithThreeRowsOnTheHorizontalScreen)
{
    Generation g;
    g.entries = {{"a.lrc", 3}};
    // A longer temporary file of the old fixed name, as a crash of an earlier version could leave it.
    fs::create_directories(g.dir.path / "data");
    const std::vector<uint8_t> stale(10000, 0xEE);
    writeBytes(g.file("zim_h.bin.tmp"), stale);
    g.run();

    const auto b = readBytes(g.file("zim_h.bin"));
    ASSERT_EQ(b.size(), 8248u);
    EXPECT_EQ(u32At(b, 0), 4096u);
    for (size_t i = 1; i < 1024; ++i)
        ASSERT_EQ(u32At(b, i * 4), 0xFFFFFFFFu) << i;
    const std::vector<uint8_t> first(b.begin() + 4096, b.begin() + 4110);
    EXPECT_EQ(first, (std::vector<uint8_t>{0x00, 0x10, 0x00, 0x00, 0x0E, 0x14, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x35}));
    const uint32_t starts[] = {4096, 5134, 6172, 7210};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(u32At(b, starts[r]), r ? starts[r - 1] : 4096u) << r;
        EXPECT_EQ(u32At(b, starts[r] + 4), starts[r] + 1038) << r;
    }
    EXPECT_EQ(b[5134 + 13], 0x47);
    // The planes follow the header: the title's mark at column 200, then rows 0, 1, 2.
    EXPECT_EQ(b[4096 + 14 + 25], 0x01);
    EXPECT_EQ(b[5134 + 14], 0x01);
    EXPECT_EQ(b[7210 + 14], 0x04);
    EXPECT_EQ(g.titles, std::vector<std::string>{"剧本0:a.lrc"});
    EXPECT_FALSE(g.led.OfflineBuildMode);
    EXPECT_EQ(readBytes(g.file("zim_h.bin.tmp")), stale) << "the stale file is left alone";
    EXPECT_EQ(filefaults::namesIn(g.dir.path / "data"), (std::set<std::string>{"zim_h.bin", "zim_h.bin.tmp"}))
        << "no temporary file of ours left";
}

TEST(OfflineFiles, EntriesChainAndTitlesCarryTheSettingsBeforeTheirLoad)
{
    Generation g;
    g.entries = {{"show.lpf", 1, true, 2}, {"b.txt", 2, false, 4}};
    g.run();
    const auto b = readBytes(g.file("zim_h.bin"));
    // Entry 0: title, blank, one row; entry 1: title, two rows.
    const uint32_t record = 14 + 1024;
    ASSERT_EQ(b.size(), 4096u + 6 * record);
    EXPECT_EQ(u32At(b, 0), 4096u);
    EXPECT_EQ(u32At(b, 4), 4096u + 3 * record);
    EXPECT_EQ(u32At(b, 4), u32At(b, 4096 + 2 * record + 4)); // entry 0's last NextOffset
    EXPECT_EQ(u32At(b, 8), 0xFFFFFFFFu);
    const int effects[] = {0, 2, 2, 2, 4, 4};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(b[4096 + r * record + 8], effects[r]) << r;
    EXPECT_EQ(g.memo.lines, (std::vector<std::string>{"循环播放列表生成脱机数据文件", "写入剧本0文件名", "剧本0行0",
                                                       "写入剧本1文件名", "剧本1行0", "剧本1行1",
                                                       "写入所有剧本的开始地址", "全部数据处理完成"}));
}

TEST(OfflineFiles, EmptyPlaylistAndScreensNotInUse)
{
    Generation g;
    g.settings.used = {true, false, true};
    fs::create_directories(g.dir.path / "data");
    writeBytes(g.file("zim_s.bin"), {1, 2, 3}); // an earlier generation's
    g.run();
    for (const char* name : {"zim_h.bin", "zim_x.bin"}) {
        const auto b = readBytes(g.file(name));
        ASSERT_EQ(b.size(), 4096u) << name;
        EXPECT_EQ(std::count(b.begin(), b.end(), 0xFF), 4096) << name;
    }
    EXPECT_EQ(readBytes(g.file("zim_s.bin")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(OfflineFiles, ExtentFollowsTheWiderFrameAndUnusedScreensWriteNoRecord)
{
    Generation g;
    g.settings.used = {true, true, false};
    g.led.screen(ScreenId::Vertical).ColourMode = ColourKind::Dual;
    g.led.LedBitmap_s().resize(256, 32); // landscape bitmap of a 32 x 256 screen
    g.entries = {{"a.txt", 1}};
    auto steps = g.steps();
    steps.renderRow = [&](int) {
        g.settings.extent[0] = 800; // a scrolling caption wider than the screen
        g.frame(0);
        g.led.HandOverFrame_s();
    };
    makeOfflineCaptionFiles(g.offline, {true, true, false}, g.memo, steps);
    const auto h = readBytes(g.file("zim_h.bin"));
    const auto s = readBytes(g.file("zim_s.bin"));
    ASSERT_EQ(h.size(), 4096u + 2 * 1038);
    EXPECT_EQ(h[4096 + 1038 + 11] | h[4096 + 1038 + 12] << 8, 800);
    ASSERT_EQ(s.size(), 4096u + 14 + 2048); // only the row: the title rendered on the horizontal screen alone
}

TEST(OfflineFiles, AFileThatCannotBeCreatedStopsBeforeAnyRecordAndKeepsTheEarlierFiles)
{
    Generation g;
    g.settings.used = {true, true, false};
    g.entries = {{"a.lrc", 2}};
    fs::create_directories(g.dir.path / "data");
    writeBytes(g.file("zim_h.bin"), {9, 9});
    fs::create_directories(g.file("zim_s.bin")); // the vertical file's place is taken
    g.run();
    EXPECT_EQ(g.messages, std::vector<std::string>{"创建文件失败！请重启软件！\n无法写入 " + g.file("zim_s.bin").string() +
                                                   "：" + std::strerror(EISDIR)});
    EXPECT_EQ(g.memo.lines, std::vector<std::string>{"循环播放列表生成脱机数据文件"});
    EXPECT_TRUE(g.titles.empty());
    EXPECT_FALSE(g.led.OfflineBuildMode);
    EXPECT_EQ(readBytes(g.file("zim_h.bin")), (std::vector<uint8_t>{9, 9}));
    EXPECT_FALSE(fs::exists(g.file("zim_h.bin.tmp")));
}

TEST(OfflineFiles, AFailedWriteIsAFailureAndKeepsTheEarlierFile)
{
    Generation g;
    g.entries = {{"a.lrc", 3}};
    fs::create_directories(g.dir.path / "data");
    writeBytes(g.file("zim_h.bin"), {9, 9});
    {
        filefaults::FileSizeLimit limit(6000); // the table and the first record fit, the second does not
        g.run();
    }
    EXPECT_EQ(g.messages, std::vector<std::string>{"创建文件失败！请重启软件！\n无法写入 " + g.file("zim_h.bin").string() +
                                                   "：" + std::strerror(EFBIG)});
    EXPECT_EQ(readBytes(g.file("zim_h.bin")), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(filefaults::namesIn(g.dir.path / "data"), std::set<std::string>{"zim_h.bin"})
        << "no temporary file left";
    EXPECT_FALSE(g.led.OfflineBuildMode);
}

TEST(OfflineFiles, TheScriptTableHoldsTheFirst1024EntriesAndNoMore)
{
    Generation g;
    for (int i = 0; i < kScriptTableEntries + 1; ++i)
        g.entries.push_back({"e" + std::to_string(i) + ".txt", 0});
    g.run();
    const auto b = readBytes(g.file("zim_h.bin"));
    const uint32_t record = 14 + 1024; // each entry: its title alone
    ASSERT_EQ(b.size(), 4096u + kScriptTableEntries * record) << "the entry past the table is not written";
    EXPECT_EQ(u32At(b, 4 * (kScriptTableEntries - 1)), 4096u + (kScriptTableEntries - 1) * record) << "the last entry";
    EXPECT_EQ(g.titles.back(), "剧本1023:e1023.txt");

    OfflineCaptionFiles files((g.dir.path / "direct").string());
    EXPECT_TRUE(files.beginEntry(kScriptTableEntries - 1));
    EXPECT_FALSE(files.beginEntry(kScriptTableEntries));
}

TEST(OfflineFiles, ARecordWhoseEndPassesTheCardsThirtyTwoBitOffsetsFailsTheFile)
{
    TempDir dir;
    fs::create_directories(dir.path / "data");
    const fs::path target = dir.path / "data" / "zim_h.bin";
    writeBytes(target, {9, 9});
    // Address space only: the record is refused before a byte of it is read or written.
    const size_t huge = size_t{UINT32_MAX} - 4096;
    void* planes = ::mmap(nullptr, huge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(planes, MAP_FAILED);
    {
        OfflineCaptionFiles files((dir.path / "data").string());
        ASSERT_TRUE(files.open(ScreenId::Horizontal));
        files.beginEntry(0);
        const std::vector<uint8_t> small(1024, 0x5A);
        files.append(ScreenId::Horizontal, offlineHeader(0, 1, 1, 256), small);
        const uint32_t end = files.ZimEnd(ScreenId::Horizontal);
        files.append(ScreenId::Horizontal, offlineHeader(0, 1, 1, 256),
                     std::span<const uint8_t>(static_cast<const uint8_t*>(planes), huge));
        EXPECT_EQ(files.ZimEnd(ScreenId::Horizontal), end) << "nothing of the refused record counted";
        const Status finished = files.finish(1);
        ASSERT_FALSE(finished);
        EXPECT_NE(finished.error().find(std::strerror(EFBIG)), std::string::npos) << finished.error();
    }
    ::munmap(planes, huge);
    EXPECT_EQ(readBytes(target), (std::vector<uint8_t>{9, 9})) << "the earlier file stays";
}
