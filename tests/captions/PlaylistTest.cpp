/*
 * Tests the playlist from its file format to what selecting an entry loads: reading and writing
 * .lft lists in GBK or UTF-8, changing the list, finding the .mp3 or .lrc that belongs to an
 * entry, choosing its pictures and planning its load. The file tests work on real files in a
 * TempFolder, because the list reader and the partner search look at the disk. The readdir defined
 * here stands in front of the C library's, so a test can hide the types of directory entries by
 * setting one flag.
 */
#include "captions/Playlist.h"
#include "captions/TextFiles.h"

#include "CaptionTestFiles.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>

// This binary's own readdir: while typeless is set, every entry comes without its file type, as some
// file systems (network shares, older ones) list them.
namespace readdirfaults {
// Shared by the whole binary, so a test that sets it has to clear it again, or later tests would
// list folders without types.
bool typeless = false;
}

extern "C" dirent* readdir(DIR* dir)
{
    using Real = dirent* (*)(DIR*);
    // RTLD_NEXT finds the next definition after this one, the C library's; an ordinary lookup
    // could return this very function and recurse without end. The static limits the lookup to the
    // first call.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "readdir"));
    dirent* e = real(dir);
    // e is null at the end of the folder or on an error, and is then passed on as it is.
    if (e && readdirfaults::typeless)
        e->d_type = DT_UNKNOWN;
    return e;
}

TEST(PlaylistNames, SaveNameRuleAndOpenRefusals)
{
    // The ending is appended, not exchanged, unless the name already has it in some letter case.
    EXPECT_EQ(withExtension("/d/list", ".lft"), "/d/list.lft");
    EXPECT_EQ(withExtension("/d/list.txt", ".lft"), "/d/list.txt.lft");
    EXPECT_EQ(withExtension("/d/LIST.LFT", ".lft"), "/d/LIST.LFT");
    EXPECT_EQ(withExtension("/d/notes.TXT", ".txt"), "/d/notes.TXT");

    // nullopt means the file may be opened. There are two refusals: one for kinds that belong in
    // the list as entries, one for unknown kinds.
    EXPECT_EQ(openRefusal("/d/show.lft"), std::nullopt);
    EXPECT_EQ(openRefusal("/d/SHOW.LFT"), std::nullopt);
    EXPECT_EQ(openRefusal("/d/song.MP3"), "LED工程文件、MP3文件、文本文件或歌词文件，请在右边列表中添加。");
    EXPECT_EQ(openRefusal("/d/song.wav"), "不支持的文件类型。");
}

TEST(PlaylistFile, ReaderSkipsBlankMissingAndUnknownLines)
{
    TempFolder dir;
    // Not "一": its GBK bytes D2 BB are also valid UTF-8 and would read as such.
    auto lpf = dir.touch("字幕.lpf");
    auto mp3 = dir.touch("b.MP3");
    auto lrc = dir.touch("c.lrc");
    auto txt = dir.touch("d.txt");
    auto wav = dir.touch("e.wav");
    // Mixes the line ends \r\n, \n and a lone \r, and holds a blank line, a padded one, a missing
    // file and a kind the list does not take. The last line has no line end.
    AnsiString text = "\r\n  " + utf8ToAnsiLossy(lpf) + " \t\r\n" + dir.file("missing.lrc") + "\r\n" + wav + "\r\n" +
                      mp3 + "\n" + lrc + "\r" + txt;
    auto list = dir.touch("show.lft", text);

    auto files = readLftFile(list);
    ASSERT_TRUE(files.ok()) << files.error();
    // Four of the six lines with text remain, in file order, with the padding trimmed and the GBK
    // name converted back to UTF-8.
    EXPECT_EQ(*files, (std::vector<std::string>{lpf, mp3, lrc, txt}));
    // The reopen at start takes the lines as they stand: the padded line names no file.
    EXPECT_EQ(*readLftFile(list, false), (std::vector<std::string>{mp3, lrc, txt}));
    // A list that does not exist is an error, not an empty list.
    EXPECT_FALSE(readLftFile(dir.file("absent.lft")).ok());
}

TEST(PlaylistFile, WritesGbkLinesAndReadsThemBack)
{
    TempFolder dir;
    auto a = dir.touch("字幕.lpf");
    auto b = dir.touch("b.txt");
    Playlist playlist;
    ASSERT_TRUE(playlist.add(a).ok());
    ASSERT_TRUE(playlist.add(b).ok());
    ASSERT_TRUE(playlist.add(a).ok()) << "duplicates are allowed";
    ASSERT_TRUE(playlist.changed());

    // A successful save clears the change mark. The last line gets its \r\n too, and the duplicate
    // is written a second time.
    ASSERT_TRUE(savePlaylist(playlist, dir.file("show.lft")).ok());
    EXPECT_FALSE(playlist.changed());
    EXPECT_EQ(readBytes(dir.file("show.lft")), utf8ToAnsiLossy(a + "\r\n" + b + "\r\n" + a + "\r\n"));
    EXPECT_EQ(*readLftFile(dir.file("show.lft")), playlist.files());
}

TEST(PlaylistFile, AUtf8ListIsReadAsUtf8AndWrittenBackUnchanged)
{
    TempFolder dir;
    const std::string song = dir.touch("晨光.lrc"), korean = dir.touch("한.txt");
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        const std::string bytes = mark + song + "\r\n" + korean + "\r\n";
        const std::string list = dir.touch("show.lft", bytes);
        // Filled by the reader and handed to the writer. It has to carry the mark at the start as
        // well as the encoding, or one of the two rounds would not get its own bytes back.
        TextEncoding encoding;
        auto files = readLftFile(list, true, &encoding);
        ASSERT_TRUE(files.ok());
        EXPECT_EQ(*files, (std::vector<std::string>{song, korean}));
        ASSERT_TRUE(writeLftFile(list, *files, encoding).ok());
        EXPECT_EQ(readBytes(list), bytes);
    }
    // A new list is GBK, which cannot hold every name.
    EXPECT_FALSE(writeLftFile(dir.file("new.lft"), {song, korean}).ok());
}

// The program's own GBK list of entries in folders whose GBK names are valid UTF-8 too (谢幕 is D0 BB C4 BB).
TEST(PlaylistFile, AListOfShortChineseFolderNamesReadsBackAsWritten)
{
    TempFolder dir;
    std::vector<std::string> entries;
    for (const char* folder : {"谢幕", "第一幕"}) {
        std::filesystem::create_directory(dir.file(folder));
        entries.push_back(dir.touch(std::string(folder) + "/谢谢.lrc", "[00:01.00]x\r\n"));
        entries.push_back(dir.touch(std::string(folder) + "/幕.txt", "x\r\n"));
    }
    Playlist playlist;
    for (const std::string& entry : entries)
        ASSERT_TRUE(playlist.add(entry).ok());
    ASSERT_TRUE(savePlaylist(playlist, dir.file("show.lft")).ok());
    // Makes sure that the read below really meets GBK bytes, which could also be taken for UTF-8.
    EXPECT_NE(readBytes(dir.file("show.lft")).find(utf8ToAnsiLossy("/谢幕/")), std::string::npos) << "written as GBK";
    TextEncoding encoding;
    EXPECT_EQ(readLftFile(dir.file("show.lft"), true, &encoding).value(), entries);
    EXPECT_EQ(encoding.form, TextEncoding::Gbk);
}

TEST(PlaylistFile, FailedSaveIsReportedAndKeepsTheChangeMark)
{
    TempFolder dir;
    Playlist playlist;
    ASSERT_TRUE(playlist.add(dir.touch("a.txt")).ok());
    // The folder does not exist, so nothing is written and the list still counts as changed.
    EXPECT_FALSE(savePlaylist(playlist, dir.file("no/folder/show.lft")).ok());
    EXPECT_TRUE(playlist.changed());

    // A name GBK cannot hold would come back as a different, missing file.
    ASSERT_TRUE(playlist.add(dir.touch("\xF0\x9F\x8E\xB5.mp3")).ok());
    auto old = dir.touch("show.lft", "previous\r\n");
    EXPECT_FALSE(savePlaylist(playlist, old).ok());
    EXPECT_TRUE(playlist.changed());
    // The name is refused before the old file is touched, so a failed save does not cost the
    // previous list.
    EXPECT_EQ(readBytes(old), "previous\r\n");
}

TEST(PlaylistOperations, AddRemoveAndMove)
{
    Playlist p;
    // A refused entry is not added and does not mark the list. The paths in this test do not have
    // to exist, as add goes by the ending.
    EXPECT_EQ(p.add("/x/a.wav").error(), kAddRefusal);
    EXPECT_FALSE(p.changed());
    for (const char* f : {"/x/a.lpf", "/x/b.mp3", "/x/c.LRC"})
        ASSERT_TRUE(p.add(f).ok());
    // add returns the index of the new entry, here the fourth.
    EXPECT_EQ(*p.add("/x/d.txt"), 3);
    // Clears the mark set by the additions, so that the moves below can be seen to leave it alone.
    p.markSaved();

    struct Case {
        const char* name;
        bool up;
        int index, playState;
        std::optional<int> selected;
    } cases[] = {
        {"up on the first", true, 0, 1, std::nullopt}, {"down on the last", false, 3, 1, std::nullopt},
        {"up while playing", true, 2, 2, std::nullopt}, {"down with nothing loaded", false, 0, 0, std::nullopt},
        {"no selection", true, -1, 1, std::nullopt},
    };
    // A refused move returns no index and leaves the order as it was, whether the cause is the end
    // of the list, the play state or a missing selection.
    for (const auto& c : cases) {
        auto files = p.files();
        EXPECT_EQ(c.up ? p.moveUp(c.index, c.playState) : p.moveDown(c.index, c.playState), c.selected) << c.name;
        EXPECT_EQ(p.files(), files) << c.name;
    }
    // From a b c d, moving index 2 up gives a c b d and returns 1; moving index 2, now b, down
    // gives a c d b and returns 3. The result is the entry's new index.
    EXPECT_EQ(p.moveUp(2, 1), 1);
    EXPECT_EQ(p.moveDown(2, 1), 3);
    EXPECT_EQ(p.files(), (std::vector<std::string>{"/x/a.lpf", "/x/c.LRC", "/x/d.txt", "/x/b.mp3"}));
    EXPECT_FALSE(p.changed()) << "moving does not mark the list changed";

    // Index 4 is one past the last of the 4 entries, so nothing is removed.
    EXPECT_FALSE(p.remove(4));
    EXPECT_TRUE(p.remove(0));
    EXPECT_TRUE(p.changed());
    EXPECT_EQ(p.files().front(), "/x/c.LRC");
    p.reset();
    EXPECT_EQ(p.count(), 0);
    EXPECT_FALSE(p.changed());
}

TEST(PlaylistPairs, FoundWithoutRegardToLetterCase)
{
    // The second round hides the entry types, so the search has to find out by other means that
    // SONG.lrc is a folder.
    for (const bool typeless : {false, true}) {
        SCOPED_TRACE(typeless ? "listing without file types" : "listing with file types");
        TempFolder dir;
        auto mp3 = dir.touch("Song.MP3");
        auto lrc = dir.touch("song.LRC");
        std::filesystem::create_directory(dir.file("SONG.lrc")); // a folder is never a partner
        std::filesystem::create_directory(dir.file("other.lrc"));
        readdirfaults::typeless = typeless;
        // partnerPath exchanges the ending and keeps the spelling "Song", whether or not such a
        // file exists; findPartner returns the name as it stands on the disk.
        EXPECT_EQ(partnerPath(mp3, ".lrc"), dir.file("Song.lrc"));
        EXPECT_EQ(findPartner(mp3, ".lrc"), lrc);
        EXPECT_EQ(findPartner(lrc, ".mp3"), mp3);
        EXPECT_EQ(playlistItem(mp3).captionImage, kImageCaptions);
        // The exact name wins over other spellings.
        auto exact = dir.touch("Song.lrc");
        EXPECT_EQ(findPartner(mp3, ".lrc"), exact);
        // The one candidate is a folder, so there is no partner.
        EXPECT_EQ(findPartner(dir.file("other.mp3"), ".lrc"), std::nullopt);
        // Reached even after a failed check, because EXPECT goes on with the next line.
        readdirfaults::typeless = false;
    }
}

TEST(PlaylistItems, PicturesByKindAndPartner)
{
    TempFolder dir;
    dir.touch("paired.mp3");
    dir.touch("PAIRED.lrc");
    dir.touch("alone.mp3");
    dir.touch("alone-lyric.lrc");
    struct Case {
        const char* name;
        // Holds the name, then the pictures for kind, captions and audio. show.LPF and notes.txt
        // are not created on disk, so their pictures come from the ending alone.
        PlaylistItem item;
    } cases[] = {
        {"paired.mp3", {"paired.mp3", kImageMp3, kImageCaptions, kImageAudio}},
        {"alone.mp3", {"alone.mp3", kImageMp3, kNoImage, kImageAudio}},
        {"PAIRED.lrc", {"PAIRED.lrc", kImageLyric, kImageCaptions, kImageAudio}},
        {"alone-lyric.lrc", {"alone-lyric.lrc", kImageLyric, kImageCaptions, kNoImage}},
        {"show.LPF", {"show.LPF", kImageProject, kImageCaptions, kNoImage}},
        {"notes.txt", {"notes.txt", kImageText, kImageCaptions, kNoImage}},
    };
    std::vector<std::string> paths;
    std::vector<PlaylistItem> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(playlistItem(dir.file(c.name)), c.item) << c.name;
        paths.push_back(dir.file(c.name));
        expected.push_back(c.item);
    }
    // Built together over one listing of the folder, they come out the same.
    EXPECT_EQ(playlistItems(paths), expected);

    auto paired = playlistItem(dir.file("paired.mp3"));
    auto alone = playlistItem(dir.file("alone.mp3"));
    // True for an MP3 without captions; a paired one and a null item give false.
    EXPECT_FALSE(forCurrentMp3(&paired));
    EXPECT_TRUE(forCurrentMp3(&alone));
    EXPECT_FALSE(forCurrentMp3(nullptr));
}

TEST(PlaylistSelection, LoadsByKindWithThePairedFile)
{
    TempFolder dir;
    auto mp3 = dir.touch("song.Mp3");
    auto lrc = dir.touch("SONG.lrc");
    auto lone = dir.touch("lone.mp3");
    auto txt = dir.touch("notes.txt");
    auto lpf = dir.touch("show.lpf");
    auto lyricOnly = dir.touch("words.lrc");
    // A paired .lrc and .mp3 give the same plan whichever of the two is selected. A missing MP3
    // keeps its path but is not opened, while a missing .lpf leaves both paths empty.
    struct Case {
        const char* name;
        std::string path;
        CaptionKind columns;
        std::string caption;
        std::string audio;
        bool openAudio;
    } cases[] = {
        {".lpf", lpf, CaptionKind::Text, lpf, "", false},
        {".lrc with its .mp3", lrc, CaptionKind::Lyric, lrc, mp3, true},
        {".lrc alone", lyricOnly, CaptionKind::Lyric, lyricOnly, "", false},
        {".txt", txt, CaptionKind::Text, txt, "", false},
        {".mp3 with its .lrc", mp3, CaptionKind::Lyric, lrc, mp3, true},
        {".mp3 alone", lone, CaptionKind::Lyric, "", lone, true},
        {"missing .mp3 keeps its path", dir.file("gone.mp3"), CaptionKind::Lyric, "", dir.file("gone.mp3"), false},
        {"missing .lpf", dir.file("gone.lpf"), CaptionKind::Text, "", "", false},
    };
    for (const auto& c : cases) {
        auto load = planEntryLoad(c.path);
        EXPECT_EQ(load.columns, c.columns) << c.name;
        EXPECT_EQ(load.captionPath, c.caption) << c.name;
        EXPECT_EQ(load.audioPath, c.audio) << c.name;
        EXPECT_EQ(load.openAudio, c.openAudio) << c.name;
    }
}

TEST(NewCaptionFile, EmptyFileReplacesAnOldOne)
{
    TempFolder dir;
    auto mp3 = dir.touch("song.mp3");
    auto path = newLyricPathFor(mp3);
    EXPECT_EQ(path, dir.file("song.lrc"));
    // Old content is written first, so that an emptied file can be told from one left as it was.
    writeBytes(path, "old");
    ASSERT_TRUE(createEmptyFile(path).ok());
    EXPECT_EQ(readBytes(path), "");
    // The missing folder is not created; the call reports a failure instead.
    EXPECT_FALSE(createEmptyFile(dir.file("none/x.txt")).ok());
}
