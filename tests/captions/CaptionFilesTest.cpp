/*
 * Exercises reading and writing caption files in their project, lyric and plain text forms, and
 * the helpers for colours and preview placement. Most file tests put bytes or a fixture in front
 * of a reader, compare the decoded UTF-8 lines, write them back and compare bytes. The
 * TextEncoding that a reader fills in has to be handed on to the writer; a write without it
 * produces GBK. Test files live in a TempFolder, so the cases share no state on disk. Failure
 * tests check the message text, the change mark and what is left in the folder.
 */
#include "captions/CaptionFiles.h"
#include "captions/Playlist.h"
#include "captions/TextFiles.h"
#include "platform/FileRead.h"
#include "platform/IniFile.h"

#include "CaptionTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// Lets expected GBK bytes be written as readable UTF-8 literals; it relies on the same conversion
// that the layout test applies to lpfText.
AnsiString gbk(const char* utf8) { return utf8ToAnsiLossy(utf8); }

// The settings behind the fixture written.lpf.
void writtenSettings(ScreenSettings& s, EffectSettings& e)
{
    // The braces below fill members by position, so the declared member order of the settings
    // structs is part of what these numbers mean. Values differ between the three screens, so that
    // a swapped screen index shows up in the comparisons.
    s.Com = 1;
    s.Rate = 4;
    // The middle screen is marked unused but still gets a full set of values, which the round trip
    // must keep as well.
    s.ScreenKind = {1, 0, 1};
    s.Flash = {1, 2, 1};
    s.Screen[0] = {320, 48, 2, 3, 1, 0, 7};
    s.Screen[1] = {64, 512, 1, 5, 0, 1, 8};
    s.Screen[2] = {192, 24, 0, 9, 1, 1, 9};
    e.AutoPara = 1;
    e.ParaLen = 10;
    e.Align = 3;
    e.Jump = 2;
    e.Screen[0] = {2, "宋体", 2, 1, 0, 1, 32, 30, 1, 1, 5, 2};
    e.Screen[1] = {1, "黑体", 3, 0, 1, 2, 16, 16, 0, 2, 10, 0};
    e.Screen[2] = {2, "WenQuanYi Zen Hei", 1, 1, 1, 3, 24, 24, 1, 5, 1, 5};
}

// The empty middle line shows whether blank captions survive, and the mix of Chinese and ASCII
// shows whether the encoding is right.
const CaptionLines kWrittenLines{"第一句", "", "Second line"};

} // namespace

// Project is the fallback: an unknown extension such as .doc and an empty path both end there, not
// just .lpf.
TEST(CaptionKind, ChosenByExtensionWithoutRegardToCase)
{
    struct Case {
        const char* path;
        CaptionKind kind;
    } cases[] = {
        {"/a/song.lrc", CaptionKind::Lyric}, {"/a/SONG.LRC", CaptionKind::Lyric}, {"/a/t.TXT", CaptionKind::Text},
        {"/a/p.lpf", CaptionKind::Project}, {"/a/p.doc", CaptionKind::Project}, {"", CaptionKind::Project},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captionKindOf(c.path), c.kind) << c.path;
}

TEST(ProjectFile, WritesTheLayoutLineByLine)
{
    ScreenSettings s;
    EffectSettings e;
    writtenSettings(s, e);
    // lpfText returns UTF-8 while the fixture holds GBK, so the text is converted before the bytes
    // are compared.
    EXPECT_EQ(utf8ToAnsiLossy(lpfText(s, e, kWrittenLines)), readBytes(captionFixture("written.lpf")));
    TempFolder dir;
    ASSERT_TRUE(writeLpfFile(dir.file("new.lpf"), s, e, kWrittenLines).ok());
    EXPECT_EQ(readBytes(dir.file("new.lpf")), readBytes(captionFixture("written.lpf"))) << "a new file is GBK";
}

// Applying a file overwrites the working settings except for FrameType, which stays as the target
// had it. The comparison of whole structs also catches a setting that is written but not read
// back.
TEST(ProjectFile, RoundTripKeepsEverySettingAndTheWorkingFrameTypes)
{
    TempFolder dir;
    ScreenSettings s;
    EffectSettings e;
    writtenSettings(s, e);
    ASSERT_TRUE(writeLpfFile(dir.file("show.lpf"), s, e, kWrittenLines));

    auto file = readLpfFile(dir.file("show.lpf"));
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file->lines, kWrittenLines);

    // These frame types differ from the defaults, so that an overwrite by applyTo would be
    // noticed. Screen[1] is left alone, and its expected 0 is what a fresh ScreenSettings holds.
    ScreenSettings working;
    working.Screen[0].FrameType = 3;
    working.Screen[2].FrameType = 5;
    EffectSettings workingEffect;
    file->applyTo(working, workingEffect);
    // Starts from the written settings and takes over just the frame types of the target, which is
    // the result applyTo has to give.
    ScreenSettings expected = s;
    expected.Screen[0].FrameType = 3;
    expected.Screen[1].FrameType = 0;
    expected.Screen[2].FrameType = 5;
    EXPECT_EQ(working, expected);
    EXPECT_EQ(workingEffect, e);
}

TEST(ProjectFile, ReadsHandEditedValueForms)
{
    auto file = readLpfFile(captionFixture("hand-edited.lpf"));
    ASSERT_TRUE(file.ok()) << file.error();
    const ScreenSettings& s = file->screen;
    const EffectSettings& e = file->effect;

    EXPECT_EQ(s.Com, 2);
    EXPECT_EQ(s.Rate, 3) << "missing key";
    EXPECT_EQ(s.ScreenKind, (std::array<uint8_t, 3>{1, 0, 0})) << "only the exact text 1 means used";
    EXPECT_EQ(s.Flash, (std::array<int32_t, 3>{1, 0, 1}));
    // Two kinds of bad value end differently: text that is no integer is dropped in favour of 256,
    // while a number outside the range is moved into it and reads 128.
    EXPECT_EQ(s.Screen[0].ScreenWidth, 256) << "not an integer";
    EXPECT_EQ(s.Screen[0].ScreenHeight, 128) << "kept to the dialog's range";
    EXPECT_EQ(s.Screen[1].ScreenWidth, 48) << "key names ignore case";
    EXPECT_EQ(s.Screen[1].ScreenHeight, 64);
    EXPECT_EQ(s.Screen[0].ScanStyle, 9);
    EXPECT_EQ(s.Screen[1].OePol, 0);
    EXPECT_EQ(s.Screen[2].OePol, 1);

    EXPECT_EQ(e.ParaLen, 2);
    EXPECT_EQ(e.AutoPara, 1);
    EXPECT_EQ(e.Align, 2);
    EXPECT_EQ(e.Jump, 2);
    // An empty value counts as given and stays empty; the fallback 宋体 is for an absent key. The
    // reader therefore has to tell the two apart and cannot simply test for an empty string.
    EXPECT_EQ(e.Screen[0].Font, "黑体");
    EXPECT_EQ(e.Screen[1].Font, "") << "present but empty";
    EXPECT_EQ(e.Screen[2].Font, "宋体") << "missing";
    // The colour depends on its screen's colour kind as well as on its own key, so the screen
    // settings must be known when it is settled.
    EXPECT_EQ(e.Screen[0].Color, 2) << "two-colour screen keeps its colour";
    EXPECT_EQ(e.Screen[2].Color, 1) << "single-colour screen shows red";
    EXPECT_EQ(e.Screen[0].Zjj, 1) << "TRUE";
    EXPECT_EQ(e.Screen[1].Zjj, 1) << "1";
    EXPECT_EQ(e.Screen[2].Zjj, 0) << "false";
    EXPECT_EQ(e.Screen[0].SizeWidth, 128);
    EXPECT_EQ(e.Screen[0].SizeHeight, 24);
    EXPECT_EQ(e.Screen[0].Speed, 1);
    EXPECT_EQ(e.Screen[0].RollStay, 3);
    EXPECT_EQ(e.Screen[0].Effect, 4);
    EXPECT_EQ(e.Screen[1].Row, 1);
    EXPECT_EQ(e.Screen[1].AutoSize, 3);

    // Once the content has begun, a line shaped like a key is caption text, and leading blanks
    // belong to the caption.
    EXPECT_EQ(file->lines, (CaptionLines{"第一幕", "", "  前有空格", "Zjj1=false"}));
}

// The settings come from the part before the header and the captions from the part after it. Where
// a case has no Rate key the expected 3 is the default, which shows that a file without settings
// is still accepted.
TEST(ProjectFile, ContentStartsBehindTheFirstHeaderLine)
{
    // In "[Content]\nA\rB\n\nC" the first LF ends the header line, the lone CR ends A, the two LFs
    // give B and an empty line, and C counts although no break follows it. The break after the
    // header is not a caption of its own, so "[Content]\r\n" gives no lines. With AB behind the
    // header, AB itself is not kept but an empty first line is.
    struct Case {
        const char* name;
        std::string bytes;
        CaptionLines lines;
        int rate;
    } cases[] = {
        {"no header: settings only", "[ScreenParam]\r\nRate=5\r\n", {}, 5},
        {"nothing after the header", "[ScreenParam]\r\nRate=5\r\n[Content]", {}, 5},
        {"header and its line break only", "[Content]\r\n", {}, 3},
        {"LF and CR breaks", "[Content]\nA\rB\n\nC", {"A", "B", "", "C"}, 3},
        {"header text inside the content stays", "[Content]\r\nx[Content]\r\n", {"x[Content]"}, 3},
        {"header in another case is no header", "[content]\r\nA\r\n", {}, 3},
        {"text behind the header on its line", "[Content]AB\r\nC\r\n", {"", "C"}, 3},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        // Each case reuses the name p.lpf; touch replaces the earlier content.
        auto path = dir.touch("p.lpf", c.bytes);
        auto file = readLpfFile(path);
        ASSERT_TRUE(file.ok()) << c.name;
        EXPECT_EQ(file->lines, c.lines) << c.name;
        EXPECT_EQ(file->screen.Rate, c.rate) << c.name;
    }
}

// One expected list serves four stored forms, so the decoded lines may not depend on the encoding.
// The unclosed bracket and the empty pair are kept as lines here; which lines become rows is
// decided later by FillLrcRows.
TEST(LyricFile, KeepsTimedAndPlainLinesTrimmedInEveryEncoding)
{
    // Header lines stay where they stood; they give no row.
    const CaptionLines expected{"[ti:Song]", "[00:12.50]歌词一", "[unclosed 没有括号", "plain 普通行",
                                "[]", "[ar:Artist]"};
    for (const char* name : {"lyric.lrc", "lyric-utf8.lrc", "lyric-utf16le.lrc", "lyric-utf16be.lrc"}) {
        auto lines = readLrcFile(captionFixture(name));
        ASSERT_TRUE(lines.ok()) << name;
        EXPECT_EQ(*lines, expected) << name;
    }
}

TEST(LyricFile, ReadFromUtf8IsWrittenBackAsUtf8WithItsMark)
{
    TempFolder dir;
    TextEncoding encoding;
    // The reader reports the stored form through the pointer, while the lines themselves are UTF-8
    // whatever the file held. Without the reported form the writer could not know that a mark has
    // to go in front.
    auto lines = readLrcFile(captionFixture("lyric-utf8.lrc"), &encoding);
    ASSERT_TRUE(lines.ok());
    ASSERT_TRUE(writeLrcFile(dir.file("out.lrc"), *lines, encoding));
    EXPECT_EQ(readBytes(dir.file("out.lrc")),
              "\xEF\xBB\xBF[ti:Song]\r\n[00:12.50]歌词一\r\n[unclosed 没有括号\r\nplain 普通行\r\n[]\r\n[ar:Artist]\r\n");
    // Without its encoding, as a new file, it is GBK.
    ASSERT_TRUE(writeLrcFile(dir.file("new.lrc"), *lines));
    EXPECT_EQ(readBytes(dir.file("new.lrc")),
              gbk("[ti:Song]\r\n[00:12.50]歌词一\r\n[unclosed 没有括号\r\nplain 普通行\r\n[]\r\n[ar:Artist]\r\n"));
}

namespace {
// Adds no byte order mark, so the caller puts FF FE in front.
std::string utf16le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        // The low byte goes first: 晨 is U+6668 and becomes 68 66, and an ASCII bracket U+005B
        // becomes 5B 00.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
} // namespace

// Every encoding a caption file comes in is read as its text and written back as it came, byte for byte.
TEST(CaptionEncodings, ReadCorrectlyAndWrittenBackUnchanged)
{
    const CaptionLines chinese{"[00:01.00]晨光", "plain 普通"};
    // The form has to be found from the bytes alone. Pure ASCII is identical in GBK and UTF-8, so
    // it could be either and is settled as Gbk; Hangul in UTF-8 must come out as Utf8, since a
    // pass through GBK would lose it.
    const struct {
        const char* name;
        std::string bytes;
        CaptionLines lines;
        TextEncoding::Form form;
    } cases[] = {
        {"UTF-8 without a mark", "[00:01.00]晨光\r\nplain 普通\r\n", chinese, TextEncoding::Utf8},
        {"UTF-8 with a mark", "\xEF\xBB\xBF[00:01.00]晨光\r\nplain 普通\r\n", chinese, TextEncoding::Utf8Bom},
        {"UTF-16 LE", "\xFF\xFE" + utf16le(u"[00:01.00]晨光\r\nplain 普通\r\n"), chinese, TextEncoding::Utf16Le},
        {"GBK", gbk("[00:01.00]晨光\r\nplain 普通\r\n"), chinese, TextEncoding::Gbk},
        {"GBK that is also plain ASCII", "[00:01.00]ok\r\n", {"[00:01.00]ok"}, TextEncoding::Gbk},
        {"UTF-8 with characters GBK lacks", "[00:01.00]한글 晨光\r\n한\r\n글\r\n", {"[00:01.00]한글 晨光", "한", "글"},
         TextEncoding::Utf8},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes go through both the lyric and the text path. None of the lines has outer
        // blanks, so the trimming in the lyric reader changes nothing and one expected list fits
        // both.
        for (const char* name : {"song.lrc", "notes.txt"}) {
            const std::string path = dir.touch(name, c.bytes);
            TextEncoding encoding;
            Result<CaptionLines> lines =
                std::string(name).ends_with(".lrc") ? readLrcFile(path, &encoding) : readTxtFile(path, &encoding);
            ASSERT_TRUE(lines.ok());
            EXPECT_EQ(*lines, c.lines);
            EXPECT_EQ(encoding.form, c.form);
            bool changed = true;
            // The default settings passed here leave no trace in a .lrc or .txt file, as the byte
            // comparison below shows.
            ASSERT_TRUE(saveCaptionFile(path, {}, {}, *lines, changed, encoding).ok());
            EXPECT_EQ(readBytes(path), c.bytes) << name;
        }
    }
    // A plain-ASCII file stays GBK when Chinese is added; a new file is GBK.
    const std::string path = dir.touch("ascii.txt", "ok\r\n");
    TextEncoding encoding;
    CaptionLines lines = readTxtFile(path, &encoding).value();
    // This line was not in the file when it was read, so its bytes depend on the form held in
    // encoding, here Gbk.
    lines.push_back("中文");
    ASSERT_TRUE(writeTxtFile(path, lines, encoding).ok());
    EXPECT_EQ(readBytes(path), gbk("ok\r\n中文\r\n"));
}

// The encodings caption files come in, each as it is found in the field: detected as stored, shown as
// written, saved back byte for byte. Short GBK is often valid UTF-8 too (谢谢 is D0 BB D0 BB).
TEST(EncodingCases, DetectedShownAndWrittenBackUnchanged)
{
    using Lines = std::vector<std::string>;
    // Being valid UTF-8 is not proof enough: D0 BB D0 BB also decodes as two Cyrillic letters,
    // U+043B twice, yet must be detected as GBK. The Russian fixture is the counterweight, because
    // real Cyrillic uses the same lead byte D0 and must stay Utf8. A change to the detection has
    // to satisfy both.
    const struct {
        const char* fixture;
        TextEncoding::Form form;
        Lines shown;
    } cases[] = {
        {"gbk-thanks.txt", TextEncoding::Gbk, {"Welcome", "Act one", "谢谢", "谢幕"}},
        {"gbk-xiexie.txt", TextEncoding::Gbk, {"谢谢"}},
        {"gbk-xiemu.lrc", TextEncoding::Gbk, {"[00:01.00]谢幕"}},
        {"gbk-lyric-header.lrc", TextEncoding::Gbk, {"[ti:谢谢]", "[ar:合唱团]", "[00:01.00]谢谢", "[00:05.00]谢幕"}},
        {"utf8-chinese.txt", TextEncoding::Utf8, {"第一幕", "谢谢大家"}},
        {"utf8-japanese.txt", TextEncoding::Utf8, {"ありがとう", "幕が下りる"}},
        {"utf8-korean.txt", TextEncoding::Utf8, {"감사합니다", "막"}},
        {"utf8-russian.txt", TextEncoding::Utf8, {"Спасибо", "Акт"}},
        {"utf8-greek.txt", TextEncoding::Utf8, {"Ευχαριστώ", "Πράξη"}},
        {"utf8-german.txt", TextEncoding::Utf8, {"Vorhang für alle", "Über"}},
        {"utf8-french.txt", TextEncoding::Utf8, {"Merci à tous", "Premier acte, fin de la scène"}},
        {"utf8-emoji.txt", TextEncoding::Utf8, {"😀", "🎵🎶"}},
        {"ascii.txt", TextEncoding::Gbk, {"Welcome", "Act one"}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const std::string stored = readBytes(captionFixture(std::string("encodings/") + c.fixture));
        // readBytes returns an empty string for a file it cannot open, so a missing fixture is
        // stopped here and not taken for an empty caption file.
        ASSERT_FALSE(stored.empty()) << c.fixture;
        const bool utf8 = c.form == TextEncoding::Utf8;
        for (const bool marked : {false, true}) {
            // A mark is added to UTF-8 content alone; in front of GBK bytes it would announce a
            // form that the rest does not have. The ASCII fixture counts as Gbk and is skipped
            // too.
            if (marked && !utf8)
                continue;
            SCOPED_TRACE(std::string(c.fixture) + (marked ? " with a mark" : ""));
            const std::string bytes = (marked ? "\xEF\xBB\xBF" : "") + stored;
            // The fixture's extension is carried over, so gbk-xiemu.lrc is stored as case.lrc and
            // both the reader below and saveCaptionFile pick the lyric form.
            const std::string path = dir.touch(std::string("case") + (marked ? "-marked" : "") +
                                                   std::string(c.fixture).substr(std::string(c.fixture).rfind('.')),
                                               bytes);
            EXPECT_EQ(detectTextForm(bytes), marked ? TextEncoding::Utf8Bom : c.form);
            TextEncoding encoding;
            Result<CaptionLines> lines = captionKindOf(path) == CaptionKind::Lyric ? readLrcFile(path, &encoding)
                                                                                   : readTxtFile(path, &encoding);
            ASSERT_TRUE(lines.ok());
            EXPECT_EQ(*lines, c.shown);
            bool changed = true;
            ASSERT_TRUE(saveCaptionFile(path, {}, {}, *lines, changed, encoding).ok());
            EXPECT_EQ(readBytes(path), bytes);
        }
    }
}

// Bytes that decode to nothing show as U+FFFD, and the line holding them goes back as it was read while
// another line is edited.
TEST(CaptionEncodings, AnUneditedLineKeepsBytesThatDoNotDecode)
{
    // The bad bytes differ by form. In GBK, 81 is followed by a blank, which cannot complete a
    // character, and FF starts none; in UTF-8, E4 B8 lacks its third byte; in UTF-16, D800 is a
    // surrogate without its partner. The UTF-16 literals need the explicit length 16 because they
    // contain zero bytes, and they are split after FE so that the digit is not read as part of the
    // hex escape.
    const struct {
        const char* name;
        std::string bytes, edited;
    } cases[] = {
        {"GBK", gbk("第一行\r\n") + "bad \x81 \xFF" + gbk("坏\r\n"), gbk("改\r\n") + "bad \x81 \xFF" + gbk("坏\r\n")},
        {"UTF-8 with a mark", "\xEF\xBB\xBF第一行\r\nbad \xE4\xB8\r\n", "\xEF\xBB\xBF改\r\nbad \xE4\xB8\r\n"},
        {"UTF-16 LE", std::string("\xFF\xFE" "1\0\r\0\n\0\x00\xD8!\0\r\0\n\0", 16),
         std::string("\xFF\xFE" "2\0\r\0\n\0\x00\xD8!\0\r\0\n\0", 16)},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.touch("notes.txt", c.bytes);
        TextEncoding encoding;
        CaptionLines lines = readTxtFile(path, &encoding).value();
        ASSERT_EQ(lines.size(), 2u);
        // EF BF BD is U+FFFD in UTF-8. The line now holds this in place of the bad bytes, so the
        // text alone cannot give them back.
        EXPECT_NE(lines[1].find("\xEF\xBF\xBD"), std::string::npos) << lines[1];
        ASSERT_TRUE(writeTxtFile(path, lines, encoding).ok());
        EXPECT_EQ(readBytes(path), c.bytes);
        // Changes the first line and leaves the damaged second one as read. The same encoding
        // object serves a second write here, so the first write may not use it up.
        lines[0] = c.name == std::string("UTF-16 LE") ? "2" : "改";
        ASSERT_TRUE(writeTxtFile(path, lines, encoding).ok());
        EXPECT_EQ(readBytes(path), c.edited);
    }
}

// Unlike the lyric reader, the text reader trims nothing: leading blanks and the tab are part of
// the caption. The write passes no encoding and so gives GBK, which has to match the fixture byte
// for byte.
TEST(TextFile, KeepsEmptyLinesAndBlanksThroughARoundTrip)
{
    TempFolder dir;
    auto lines = readTxtFile(captionFixture("text.txt"));
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (CaptionLines{"  缩进的一行", "", "第三行", "\t制表符"}));
    ASSERT_TRUE(writeTxtFile(dir.file("out.txt"), *lines));
    EXPECT_EQ(readBytes(dir.file("out.txt")), readBytes(captionFixture("text.txt")));
}

// Every reader of the caption subsystem and Config.ini names the file and says why, in Chinese.
TEST(ReadFailures, EveryReaderNamesTheFileAndTheReason)
{
    TempFolder dir;
    // A folder with a caption file's name needs its own check, since Linux lets a directory be
    // opened for reading and fails only when it is read.
    std::filesystem::create_directory(dir.file("folder.lrc"));
    const std::string locked = dir.touch("locked.txt", "x\r\n");
    // The folder can still be cleaned up afterwards, because deleting a file needs rights on its
    // directory, not on the file.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string plain = dir.touch("plain.txt", "x\r\n");
    const struct {
        const char* name;
        std::string path, reason;
    } cases[] = {
        {"missing", dir.file("missing.lrc"), "文件不存在"},
        {"a folder", dir.file("folder.lrc"), "这是一个文件夹"},
        {"below a file", plain + "/x.lrc", "文件夹不存在"},
        {"no permission", locked, geteuid() == 0 ? "" : "权限不足"}, // root reads it anyway
    };
    // The readers return different Result types; reducing each to its error text lets one loop
    // hold them all to the same message.
    const std::function<std::string(const std::string&)> readers[] = {
        [](const std::string& p) { return readLrcFile(p).error(); },
        [](const std::string& p) { return readTxtFile(p).error(); },
        [](const std::string& p) { return readLpfFile(p).error(); },
        [](const std::string& p) { return readLftFile(p).error(); },
        [](const std::string& p) { return readUtf8Lines(p).error(); }, // scripts
        [](const std::string& p) { return checkReadable(p).error(); }, // MP3s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty reason marks a case in which the read has to succeed.
        if (c.reason.empty()) {
            EXPECT_TRUE(readTxtFile(c.path).ok());
            continue;
        }
        // The whole message is compared, path included, so a reader that words its error
        // differently fails even if the reason is right.
        const std::string expected = "无法读取 " + c.path + "：" + c.reason;
        for (const auto& read : readers)
            EXPECT_EQ(read(c.path), expected);
        if (c.path.ends_with("missing.lrc"))
            EXPECT_TRUE(IniFile::load(c.path).ok()) << "a missing Config.ini is a new one";
        else
            EXPECT_EQ(IniFile::load(c.path).error(), expected);
    }
    EXPECT_EQ(readTxtFile("").error(), "无法读取：没有文件名");
}

// The three targets fail for different reasons: no name, a missing parent folder, and a directory
// standing where the file should go.
TEST(CaptionSave, FailureIsReportedKeepsTheChangeMarkAndLeavesNoFile)
{
    TempFolder dir;
    ScreenSettings s;
    EffectSettings e;
    std::filesystem::create_directory(dir.file("taken.txt"));
    for (const std::string& path : {std::string(), dir.file("no/such/folder.lpf"), dir.file("taken.txt")}) {
        bool changed = true;
        EXPECT_FALSE(saveCaptionFile(path, s, e, {"a"}, changed).ok()) << path;
        // The mark has to stay set, or the lines would count as saved although nothing was stored.
        EXPECT_TRUE(changed) << path;
    }
    // The one entry is the directory taken.txt itself, so the missing parent folder was not
    // created either.
    EXPECT_EQ(dir.entryCount(), 1u) << "no temporary file left behind";
}

TEST(CaptionSave, WriterFollowsTheExtensionAndReplacesTheOldFile)
{
    TempFolder dir;
    ScreenSettings s;
    EffectSettings e;
    const CaptionLines lines{"one", "two"};
    for (const char* name : {"a.LRC", "b.txt"}) {
        // The old content is 28 bytes and the new one 10, so a write that failed to cut the file
        // would leave a visible tail.
        auto path = dir.touch(name, "old content that is longer\r\n");
        bool changed = true;
        ASSERT_TRUE(saveCaptionFile(path, s, e, lines, changed).ok());
        EXPECT_FALSE(changed);
        EXPECT_EQ(readBytes(path), "one\r\ntwo\r\n") << name;
    }
    bool changed = true;
    ASSERT_TRUE(saveCaptionFile(dir.file("c.lpf"), s, e, lines, changed).ok());
    // Compared without gbk(), so this holds only while the project text has the same bytes in
    // UTF-8 and in the stored form, as plain ASCII does.
    EXPECT_EQ(readBytes(dir.file("c.lpf")), lpfText(s, e, lines));
    EXPECT_EQ(dir.entryCount(), 3u);
}

// The colour kind limits the choices. Kind 0 offers one colour, so a stored colour 2 is still
// drawn red there, while kind 1 draws the same number in green.
TEST(ProjectColours, FollowTheColourKind)
{
    EXPECT_EQ(colourChoices(0).size(), 1u);
    auto three = colourChoices(2);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_STREQ(three[1].name, "绿色");
    EXPECT_EQ(three[1].g, 128);
    struct Case {
        int style, color;
        uint8_t r, g, b;
    } cases[] = {{0, 2, 255, 0, 0}, {1, 1, 255, 0, 0}, {1, 2, 0, 128, 0}, {2, 3, 128, 128, 0}};
    for (const auto& c : cases) {
        auto colour = captionListColour(c.style, c.color);
        // Widened to int so that a failed comparison prints plain numbers and not characters.
        EXPECT_EQ((std::array<int, 3>{colour.r, colour.g, colour.b}), (std::array<int, 3>{c.r, c.g, c.b}))
            << c.style << "/" << c.color;
    }
}

TEST(PreviewPlacement, CentresWithIntegerDivisionAndShowsUsedScreensOnly)
{
    ScreenSettings s;
    s.ScreenKind = {1, 0, 0};
    s.Screen[0].ScreenWidth = 257;
    s.Screen[0].ScreenHeight = 32;
    s.Screen[1].ScreenWidth = 400;
    // The offset is half the free space: (300 - 257) / 2 = 21 and (101 - 32) / 2 = 34, each with
    // the remainder dropped.
    auto h = previewPlacement(s, ScreenId::Horizontal, 300, 101);
    EXPECT_EQ(h.left, 21);
    EXPECT_EQ(h.top, 34);
    EXPECT_TRUE(h.visible);
    // A screen wider than the area gets a negative offset: (301 - 400) / 2 is -49, where rounding
    // down would give -50. The position is worked out even though the screen is unused and
    // therefore not visible.
    auto v = previewPlacement(s, ScreenId::Vertical, 301, 0);
    EXPECT_EQ(v.left, -49) << "truncates toward zero";
    EXPECT_FALSE(v.visible);
}
