/*
 * Checks how IniFile looks up, converts, changes and stores values. Most tests parse bytes held in
 * memory with fromBytes and compare values or the full output of toBytes, so untouched lines are
 * checked along with changed ones. The save and load tests work on real files in a ScratchDir that
 * is removed afterwards. kSample is shared by several tests and stays constant; a test that writes
 * takes a copy.
 */
#include "platform/IniFile.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Returns the raw bytes, line ends included; a file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ScratchDir {
    fs::path path;
    ScratchDir()
    {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable string and not a literal.
        // The name it makes is unique, so each ScratchDir starts empty.
        std::string tmpl = (fs::temp_directory_path() / "inifile-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~ScratchDir() { fs::remove_all(path); }
};

// Main appears twice in different case and holds the key Width three times, as 256, 999 and 7.
// Lookups must return 256, yet Height, which only the second block has, must still be found.
const IniFile kSample = IniFile::fromBytes("; comment=not a key\r\n"
                                           "[Main]\r\n"
                                           "Width=256\r\n"
                                           "  Name  = spaced value \r\n"
                                           "width=999\r\n"
                                           "\r\n"
                                           "[Other]\n" // a lone LF ends a line as well
                                           "Width=1\n"
                                           "Zone=z\n"
                                           "[ Spaced Name ]\r\n"
                                           "Plain=p\r\n"
                                           "\tTabbed\t=t\r\n"
                                           "[MAIN]\r\n"
                                           "Height=32\r\n"
                                           "Width=7\r\n");

} // namespace

TEST(IniFile, LooksUpNamesWithoutCaseAndTakesTheFirstOccurrence)
{
    struct Case {
        const char* why;
        const char* section;
        const char* key;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"exact names", "Main", "Width", "256"},
        {"section and key in another case", "mAiN", "WIDTH", "256"},
        {"blanks around the key are not part of it; the value is raw", "Main", "name", " spaced value "},
        {"a key of a later block of the same section", "Main", "Height", "32"},
        {"other sections are separate", "Other", "Width", "1"},
        {"Z folds like the other letters", "other", "zONE", "z"},
        {"blanks around a section name are not part of it", "spaced name", "Plain", "p"},
        {"tabs around a key are blanks", "Spaced Name", "tabbed", "t"},
        {"missing key", "Main", "Depth", std::nullopt},
        {"missing section", "None", "Width", std::nullopt},
        {"a comment before any section is no key", "", "; comment", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(kSample.value(c.section, c.key), c.want);
    }
}

// The section is asked for as s to show that folding is at work. Folding each byte alone would
// turn 0x81 0x41 into 0x81 0x61, and the second lookup would wrongly find the first key.
TEST(IniFile, GbkCharactersAreNotFoldedLikeLetters)
{
    // Trail bytes 0x41 and 0x61 look like 'A' and 'a' but make two different characters.
    const IniFile ini = IniFile::fromBytes("[S]\r\n\x81\x41=first\r\n");
    EXPECT_EQ(ini.value("s", "\x81\x41"), "first");
    EXPECT_EQ(ini.value("s", "\x81\x61"), std::nullopt);
}

// The three readers judge the same text differently. readUseFlag accepts nothing but 1 between
// blanks, so 01 is false although readInteger makes it 1. readBool takes any valid number other
// than 0 as true and otherwise returns its fallback. 2147483648 is one above INT32_MAX and so
// gives the fallback 42, while -2147483648 still fits.
TEST(IniFile, TypedReadersFollowTheValueForms)
{
    struct Case {
        const char* value; // nullptr: key missing
        int32_t integer;   // with fallback 42
        bool useFlag;
        bool boolean; // with fallback true
    };
    const Case cases[] = {
        {"1", 1, true, true},
        {"0", 0, false, false},
        {"01", 1, false, true},
        {"true", 42, false, true},
        {"-1", -1, false, true},
        {" 1 ", 1, true, true}, // blanks around a value are ignored by the typed readers
        {"+3", 3, false, true},
        {"++3", 42, false, true},
        {"\t1\t", 1, true, true}, // tabs are blanks
        {"5x", 42, false, true},
        {"", 42, false, true},
        {"2147483648", 42, false, true},
        {"-2147483648", INT32_MIN, false, true},
        {nullptr, 42, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        // For nullptr the section exists without the key, which differs from the empty value of K=
        // only in how it is written; the readers treat both alike.
        const IniFile ini = IniFile::fromBytes(c.value ? std::string("[S]\r\nK=") + c.value : "[S]");
        EXPECT_EQ(ini.readInteger("S", "K", 42), c.integer);
        EXPECT_EQ(ini.readUseFlag("S", "K"), c.useFlag);
        EXPECT_EQ(ini.readBool("S", "K", true), c.boolean);
    }
    EXPECT_EQ(kSample.readString("Main", "Depth", "fallback"), "fallback");
}

TEST(IniFile, RecordsTakeHexPairsAndZeroTheRest)
{
    struct Case {
        const char* why;
        const char* value;
        std::array<uint8_t, 4> want;
    };
    const Case cases[] = {
        {"whole record, either case", "0aFf1B2c", {0x0A, 0xFF, 0x1B, 0x2C}},
        {"short value", "0102", {1, 2, 0, 0}},
        {"odd last digit ignored", "01020", {1, 2, 0, 0}},
        {"a bad pair zeroes it and all after it", "01zz0304", {1, 0, 0, 0}},
        {"longer than the record", "0102030405060708", {1, 2, 3, 4}},
        {"empty", "", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Filled with 9 so that a byte readRecord leaves untouched cannot pass for a zeroed one.
        std::array<uint8_t, 4> out{9, 9, 9, 9};
        IniFile::fromBytes(std::string("[S]\r\nR=") + c.value).readRecord("S", "R", out);
        EXPECT_EQ(out, c.want);
    }
    // A missing key zeroes the record too; it does not keep what the caller had in it.
    std::array<uint8_t, 2> missing{9, 9};
    kSample.readRecord("Main", "R", missing);
    EXPECT_EQ(missing, (std::array<uint8_t, 2>{0, 0}));
}

TEST(IniFile, WritingReplacesInPlaceAppendsToTheSectionAndKeepsEverythingElse)
{
    // A copy, so that the shared kSample keeps its content for other tests.
    IniFile ini = kSample;
    ini.writeInteger("main", "WIDTH", -1);       // first occurrence, in place, key spelling kept
    // CR and LF each become a blank, which is why the value comes out as a and b with two blanks
    // between them. A line break let through would start a new line and could be read as another
    // key.
    ini.writeString("Main", "Name", "a\r\nb");   // never a line break inside a value
    ini.writeBool("Main", "Depth", true);        // appended to the first block, before its blank line
    // The section does not exist yet, so it goes to the end of the output behind an added blank
    // line.
    ini.writeRecord("New", "Rec", std::array<uint8_t, 3>{0x00, 0xAB, 0x5F});
    ini.writeString("Other", "Text", "\xCB\xCE\xCC\xE5"); // GBK bytes go through unchanged

    // Lines that ended in a lone LF are written with CR LF as well. The repeated width=999 and the
    // later [MAIN] block stay as they were, since a write touches the first occurrence only.
    EXPECT_EQ(ini.toBytes(), "; comment=not a key\r\n"
                             "[Main]\r\n"
                             "Width=-1\r\n"
                             "  Name  =a  b\r\n"
                             "width=999\r\n"
                             "Depth=1\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "Width=1\r\n"
                             "Zone=z\r\n"
                             "Text=\xCB\xCE\xCC\xE5\r\n"
                             "[ Spaced Name ]\r\n"
                             "Plain=p\r\n"
                             "\tTabbed\t=t\r\n"
                             "[MAIN]\r\n"
                             "Height=32\r\n"
                             "Width=7\r\n"
                             "\r\n"
                             "[New]\r\n"
                             "Rec=00AB5F\r\n");
}

TEST(IniFile, SaveReplacesTheFileAndLeavesNoTemporary)
{
    ScratchDir dir;
    const fs::path target = dir.path / "Config.ini";
    std::ofstream(target, std::ios::binary) << "[A]\r\nOld=1\r\n";
    // A mode other than the usual default, so that a replacement file created with default rights
    // would show in the check after save.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A longer temporary file of the old fixed name, as a crash of an earlier version could leave it.
    const std::string stale(200, 'x');
    std::ofstream(dir.path / "Config.ini.tmp", std::ios::binary) << stale;

    auto ini = IniFile::load(target.string());
    ASSERT_TRUE(ini.ok()) << ini.error();
    ini.value().writeInteger("A", "New", 2);
    ASSERT_TRUE(ini->save(target.string()).ok());

    EXPECT_EQ(fileBytes(target), "[A]\r\nOld=1\r\nNew=2\r\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fileBytes(dir.path / "Config.ini.tmp"), stale) << "the stale file is left alone";
    // The two entries are Config.ini and the stale file; a third would be a temporary that save
    // did not rename or remove.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2)
        << "no temporary file of ours left";
}

TEST(IniFile, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    ScratchDir dir;
    const fs::path target = dir.path / "Config.ini";
    std::ofstream(target, std::ios::binary) << "[A]\r\nOld=1\r\n";

    // Set after the old file is written, since that write needs more than 2 bytes too. The three
    // bytes of [B] already exceed the limit.
    filefaults::FileSizeLimit limit(2); // the new bytes cannot be written, also as root
    const Status saved = IniFile::fromBytes("[B]").save(target.string());
    ASSERT_FALSE(saved.ok());
    // rfind with start 0 finds the text at the very beginning or not at all, so this tests a
    // prefix. The system's reason after the colon is not compared.
    EXPECT_EQ(saved.error().rfind("无法写入 " + target.string() + "：", 0), 0u) << saved.error();
    EXPECT_EQ(fileBytes(target), "[A]\r\nOld=1\r\n");
}

TEST(IniFile, LoadTellsAMissingFileFromAnUnreadableOne)
{
    ScratchDir dir;
    // A missing file is no error but an empty IniFile, so a first start can load, write and save.
    const auto missing = IniFile::load((dir.path / "none.ini").string());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->toBytes(), "");

    const auto unreadable = IniFile::load(dir.path.string()); // a folder: opens, cannot be read
    EXPECT_FALSE(unreadable.ok());
}
