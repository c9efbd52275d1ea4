/*
 * Pins down how the settings file is read and written. Reading turns the hand-edited fixture, or a
 * few bytes in memory, into a ConfigState that is compared with expected values; writing is
 * checked by the bytes on disk or the keys of an IniFile. Tests that write to disk make their own
 * WorkDir and so share no file. Many expected numbers follow the ranges and defaults of
 * StoredSettings, so a change there has to be made here too.
 */
#include "app/ConfigFile.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(TELLURA_SOURCE_DIR) / "tests" / "fixtures";

std::string bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private copy of the fixture folder's files for tests that write.
struct WorkDir {
    fs::path path;
    WorkDir()
    {
        // mkdtemp overwrites the six X in place, so it needs a writable string; the name it
        // returns points into tmpl and is copied into path.
        std::string tmpl = (fs::temp_directory_path() / "config-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    // Runs also when a failed ASSERT leaves the test early.
    ~WorkDir() { fs::remove_all(path); }
    std::string config() const { return (path / "Config.ini").string(); }
    // Call it once per WorkDir: copy_file without options throws when the target already exists.
    std::string withFixture() const
    {
        fs::copy_file(kFixtures / "Config.ini", path / "Config.ini");
        return config();
    }
};

struct Row {
    std::string what;
    std::string got;
    std::string want;
};

// The caller keeps from + n within the record. Leading zeros stay: the bytes 01 02 AB 00 give
// "0102AB00".
std::string hex(const CardRecord& r, size_t from, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = from; i < from + n; ++i) {
        snprintf(buf, sizeof buf, "%02X", r[i]);
        s += buf;
    }
    return s;
}

// Checks from the given index to the record's end; an empty rest counts as true.
bool allBytes(const CardRecord& r, size_t from, uint8_t b)
{
    return std::all_of(r.begin() + ptrdiff_t(from), r.end(), [b](uint8_t x) { return x == b; });
}

// The state the byte-exact expected file was written from.
ConfigState knownState()
{
    ConfigState st;
    st.LightLevel = 16;
    st.screens.ScreenKind = {1, 0, 1};
    st.screens.Screen[0].ScreenWidth = 512;
    st.screens.Screen[0].ScreenHeight = 64;
    // Written raw, the CR and LF inside the name would split the INI line and cut the entry short.
    StoredCard h{"mac:00-1A-2B-3C-4D-5E 名\r\n字->2A卡", {}};
    // Each byte is its index modulo 256, so neighbours differ and a dropped or swapped byte shows
    // in the file comparison.
    for (size_t i = 0; i < h.record.size(); ++i)
        h.record[i] = uint8_t(i);
    st.cards[0].cards = {h};
    // cards[1] stays empty, which makes the fixture's vertical cards stale.
    st.cards[2].cards = {StoredCard{"mac:00-00-00-00-00-01 小屏->U卡", {}}};
    st.effects.Screen[1].Font = "黑体";
    st.effects.Screen[0].Zjj = 1;
    st.advert.line1 = "欢迎";
    st.advert.playAfterDisconnect = false;
    st.options.playMode = -1;
    st.options.lastPlaylist = "/home/op/新建.lft";
    return st;
}

} // namespace

// Bad values do not fail the read. Numbers past a range move to its nearest end (Rate 9 gives 6),
// except choices such as yans 5, which fall back to the first entry. Missing keys and text that is
// no integer give the default, but a key present with no value counts as present, as Font2 shows.
TEST(ConfigFile, ReadsTheHandEditedFixture)
{
    const ConfigState st = readConfig((kFixtures / "Config.ini").string());
    const auto& s = st.screens;
    const auto& e = st.effects;
    const auto& h = st.cards[0].cards;
    const auto& v = st.cards[1].cards;
    // Takes flag bytes, sizes and bools alike; a true bool prints as "1", which the allBytes rows
    // expect.
    auto n = [](int64_t x) { return std::to_string(x); };

    // mac_h0buf is checked in two overlapping parts: three bytes precede the bad pair, so the hex
    // of four ends in the first zero, and allBytes from index 3 covers the rest.
    const std::vector<Row> rows = {
        {"Light 300 kept to 16", n(st.LightLevel), "16"},
        {"Com", n(s.Com), "1"},
        {"Rate 9 kept to the list", n(s.Rate), "6"},
        {"ScreenKind1 01 is not a use flag", n(s.ScreenKind[0]), "0"},
        {"ScreenKind2 true is not a use flag", n(s.ScreenKind[1]), "0"},
        {"ScreenKind3", n(s.ScreenKind[2]), "1"},
        {"Flash1 missing", n(s.Flash[0]), "1"},
        {"Flash2", n(s.Flash[1]), "2"},
        {"ScreenWidth1 4096 kept to 2048", n(s.Screen[0].ScreenWidth), "2048"},
        {"ScreenHeight1 abc gives the default", n(s.Screen[0].ScreenHeight), "32"},
        {"ScanStyle1 12 kept to the last mode", n(s.Screen[0].ScanStyle), "9"},
        {"OePol1 missing", n(s.Screen[0].OePol), "1"},
        {"ScreenWidth2: first of two spellings", n(s.Screen[1].ScreenWidth), "48"},
        {"ScreenHeight2 with blanks around", n(s.Screen[1].ScreenHeight), "300"},
        {"OePol3", n(s.Screen[2].OePol), "0"},
        {"FrameType3 kept as it is", n(s.Screen[2].FrameType), "7"},
        {"ScreenWidth3 missing", n(s.Screen[2].ScreenWidth), "256"},

        {"mac_h_count 2 with one line stored", n(h.size()), "2"},
        {"mac_h0", h[0].line, "mac:00-1A-2B-3C-4D-5E 舞台屏->2A卡"},
        {"mac_h0buf bytes until the bad pair", hex(h[0].record, 0, 4), "0102AB00"},
        {"mac_h0buf rest zero", n(allBytes(h[0].record, 3, 0)), "1"},
        {"mac_h1 missing: empty line", h[1].line, ""},
        {"mac_h1buf missing: zero record", n(allBytes(h[1].record, 0, 0)), "1"},
        {"mac_s_count 150 kept to 100", n(v.size()), "100"},
        {"mac_s99", v[99].line, "mac:00-00-00-00-00-63 last->U卡"},
        {"mac_s99buf longer than a record", n(allBytes(v[99].record, 0, 0xA5)), "1"},
        {"mac_x_count negative", n(st.cards[2].cards.size()), "0"},

        {"ParaLen 99 kept to 60", n(e.ParaLen), "60"},
        {"Align: first occurrence", n(e.Align), "2"},
        {"Jump missing", n(e.Jump), "1"},
        {"Font1 GBK", e.Screen[0].Font, "黑体"},
        {"Font2 present but empty", e.Screen[1].Font, ""},
        {"Font3 missing", e.Screen[2].Font, "宋体"},
        {"Color1 from a later block of the section", n(e.Screen[0].Color), "2"},
        {"Zjj1 true reads as false", n(e.Screen[0].Zjj), "0"},
        {"Zjj2", n(e.Screen[1].Zjj), "1"},
        {"Speed1 0 kept to 1", n(e.Screen[0].Speed), "1"},
        {"SizeHeight2 500 kept to 128", n(e.Screen[1].SizeHeight), "128"},
        {"RollStay3 9 kept to 5", n(e.Screen[2].RollStay), "5"},
        {"Effect3 -2 kept to 0", n(e.Screen[2].Effect), "0"},
        {"Bold3 not an integer", n(e.Screen[2].Bold), "0"},
        {"AutoSize1 missing", n(e.Screen[0].AutoSize), "3"},

        {"OneTwo", n(st.advert.oneRow), "0"},
        {"zit -5 kept to -1: no entry", n(st.advert.fontIndex), "-1"},
        {"yans 5 is no entry: the first", n(st.advert.colourIndex), "0"},
        {"dax -7 kept to -1: no entry", n(st.advert.sizeIndex), "-1"},
        {"zut", n(st.advert.bold), "1"},
        {"tej missing", n(st.advert.effect), "1"},
        {"sud 20 kept to 10", n(st.advert.speed), "10"},
        {"tingl 7 kept to 5", n(st.advert.pause), "5"},
        {"hang1 missing", st.advert.line1, "KorvaneTellura"},
        {"hang2 GBK", st.advert.line2, "欢迎光临"},
        {"play", n(st.advert.playAfterDisconnect), "0"},

        {"AutoPlayLoopMode 7 selects entry 0", n(st.options.playMode), "0"},
        {"AutoPlayTimeFile kept to 72000", n(st.options.fileGap), "72000"},
        {"AutoPlayTimeText -20 kept to 0", n(st.options.captionGap), "0"},
        {"AutoPlayCaption", n(st.options.autoCaption), "1"},
        {"LastOpenFile GBK", st.options.lastPlaylist, "/home/op/演出.lft"},
    };
    // EXPECT lets the loop finish the table after a mismatch; the label tells which row failed.
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.want) << r.what;
}

TEST(ConfigFile, AdvertColourOutsideTheListIsTheFirst)
{
    // The list ends at index 2, so 3 is the first value past it. A negative colour also gives 0,
    // unlike fontIndex and sizeIndex, where -1 means no entry.
    const std::pair<const char*, int32_t> cases[] = {{"2", 2}, {"3", 0}, {"-1", 0}};
    for (const auto& [value, want] : cases) {
        // The text stops right after the value, so a last line without a line break has to be read
        // as well.
        const auto ini = IniFile::fromBytes(std::string("[Guanggao]\r\nyans=") + value);
        EXPECT_EQ(readConfig(ini).advert.colourIndex, want) << value;
    }
}

TEST(ConfigFile, PlayModeOutsideTheListSelectsTheFirstOrNoEntry)
{
    // Entries 0 to 3 exist. Past the end the choice goes to the first entry, not the nearest: 4
    // gives 0, not 3. Below zero it is kept to -1, no entry, so -9 gives -1; x is no integer and
    // takes the default 0.
    const std::pair<const char*, int32_t> cases[] = {{"3", 3}, {"4", 0}, {"7", 0}, {"-1", -1}, {"-9", -1}, {"x", 0}};
    for (const auto& [value, want] : cases) {
        const auto ini = IniFile::fromBytes(std::string("[Options]\r\nAutoPlayLoopMode=") + value);
        EXPECT_EQ(readConfig(ini).options.playMode, want) << value;
    }
}

TEST(ConfigFile, NoFileGivesEveryDefaultAndWritesTheKeysInOrder)
{
    WorkDir dir;
    const ConfigState st = readConfig(dir.config());
    // Ties the struct's initial values to the defaults of missing keys; the text below, written
    // from st, shows they are not all zero, for example Rate=3.
    EXPECT_EQ(st, ConfigState{});
    ASSERT_TRUE(writeConfig(dir.config(), st).ok());

    // Every key with its default, in the order it is written.
    const std::string want = "[ScreenParam]\r\nLight=0\r\nCom=0\r\nRate=3\r\n"
                             "ScreenKind1=0\r\nScreenKind2=0\r\nScreenKind3=0\r\nFlash1=1\r\nFlash2=1\r\nFlash3=1\r\n"
                             "ScreenWidth1=256\r\nScreenHeight1=32\r\nScreenStyle1=0\r\nScanStyle1=0\r\n"
                             "DataPol1=0\r\nOePol1=1\r\nFrameType1=0\r\n"
                             "ScreenWidth2=32\r\nScreenHeight2=256\r\nScreenStyle2=0\r\nScanStyle2=0\r\n"
                             "DataPol2=0\r\nOePol2=1\r\nFrameType2=0\r\n"
                             "ScreenWidth3=256\r\nScreenHeight3=32\r\nScreenStyle3=0\r\nScanStyle3=0\r\n"
                             "DataPol3=0\r\nOePol3=1\r\nFrameType3=0\r\n"
                             "mac_h_count=0\r\nmac_s_count=0\r\nmac_x_count=0\r\n"
                             "\r\n[FontEffect]\r\nAutoPara=0\r\nParaLen=2\r\nAlign=1\r\nJump=1\r\n"
                             "Font1=\xCB\xCE\xCC\xE5\r\nColor1=1\r\nBold1=0\r\nItalic1=0\r\nRow1=1\r\nAutoSize1=3\r\n"
                             "SizeWidth1=24\r\nSizeHeight1=24\r\nZjj1=0\r\nEffect1=0\r\nSpeed1=1\r\nRollStay1=1\r\n"
                             "Font2=\xCB\xCE\xCC\xE5\r\nColor2=1\r\nBold2=0\r\nItalic2=0\r\nRow2=1\r\nAutoSize2=3\r\n"
                             "SizeWidth2=24\r\nSizeHeight2=24\r\nZjj2=0\r\nEffect2=0\r\nSpeed2=1\r\nRollStay2=1\r\n"
                             "Font3=\xCB\xCE\xCC\xE5\r\nColor3=1\r\nBold3=0\r\nItalic3=0\r\nRow3=1\r\nAutoSize3=3\r\n"
                             "SizeWidth3=24\r\nSizeHeight3=24\r\nZjj3=0\r\nEffect3=0\r\nSpeed3=1\r\nRollStay3=1\r\n"
                             "\r\n[Guanggao]\r\nOneTwo=1\r\nzit=0\r\nyans=0\r\ndax=12\r\nzut=0\r\nxiet=0\r\n"
                             "tej=1\r\nsud=8\r\ntingl=0\r\nhang1=KorvaneTellura\r\nhang2=KorvaneTellura\r\nplay=1\r\n"
                             "\r\n[Options]\r\nAutoPlayLoopMode=0\r\nAutoPlayTimeFile=10\r\nAutoPlayTimeText=5\r\n"
                             "AutoPlayCaption=0\r\nLastOpenFile=\r\n";
    // Beyond the values this fixes the CRLF line ends, the blank line between sections and that a
    // count of 0 brings no card lines.
    EXPECT_EQ(bytesOf(dir.config()), want);
}

TEST(ConfigFile, WritingAKnownStateGivesTheExpectedFile)
{
    WorkDir dir;
    const std::string path = dir.withFixture();
    ASSERT_TRUE(writeConfig(path, knownState()).ok());
    // Replaced in place, missing keys appended to their sections, [Show] and the stale cards kept, the card
    // name's line break turned into blanks.
    EXPECT_EQ(bytesOf(path), bytesOf(kFixtures / "ConfigWritten.ini"));
    EXPECT_EQ(readConfig(path).cards[0].cards[0].line, "mac:00-1A-2B-3C-4D-5E 名  字->2A卡");
}

TEST(ConfigFile, ReadWriteReadIsStable)
{
    WorkDir dir;
    const std::string path = dir.withFixture();
    // Holds values already repaired, such as Rate 6 for the stored 9, so later reads are compared
    // with this state and not with the fixture's text.
    const ConfigState first = readConfig(path);
    ASSERT_TRUE(writeConfig(path, first).ok());
    const std::string written = bytesOf(path);
    EXPECT_EQ(readConfig(path), first);
    // A second round must change no byte: nothing is appended twice and no value drifts.
    ASSERT_TRUE(writeConfig(path, readConfig(path)).ok());
    EXPECT_EQ(bytesOf(path), written);
}

TEST(ConfigFile, WritesAtMostAHundredCardsPerScreen)
{
    ConfigState st;
    st.cards[1].cards.resize(120, StoredCard{"mac:00-00-00-00-00-00 x->U卡", {}});
    IniFile ini;
    storeConfig(ini, st);
    // The count has to be cut along with the cards: keys run from 0 to 99, and mac_s100 would be
    // the 101st card.
    EXPECT_EQ(ini.value("ScreenParam", "mac_s_count"), "100");
    EXPECT_TRUE(ini.value("ScreenParam", "mac_s99buf").has_value());
    EXPECT_FALSE(ini.value("ScreenParam", "mac_s100").has_value());
}

TEST(ConfigFile, AFileThatCannotBeWrittenOrReadIsReportedAndLeftWhole)
{
    WorkDir dir;
    const std::string path = dir.withFixture();
    // The lambda ends the limit once the status is out; otherwise later output to a file, such as
    // a test log, could be cut at 16 bytes too.
    const Status unwritable = [&] {
        filefaults::FileSizeLimit limit(16); // also for root
        return writeConfig(path, knownState());
    }();
    ASSERT_FALSE(unwritable.ok());
    // rfind at position 0 matches only at the start, so this is a prefix test that leaves the
    // reason after the colon open.
    EXPECT_EQ(unwritable.error().rfind("设置未保存，无法写入 " + path + "：", 0), 0u) << unwritable.error();
    EXPECT_EQ(bytesOf(path), bytesOf(kFixtures / "Config.ini"));

    // A folder in the file's place opens but cannot be read: defaults, and no write over it.
    const std::string folder = (dir.path / "Folder.ini").string();
    fs::create_directory(folder);
    EXPECT_EQ(readConfig(folder), ConfigState{});
    EXPECT_FALSE(writeConfig(folder, ConfigState{}).ok());
    // The failed status alone would not show that the folder is still in place.
    EXPECT_TRUE(fs::is_directory(folder));
}
