/*
 * Drives CaptionDocument through real files in a temporary folder, for text, lyric and project
 * files alike. The usual round is to write a file, read it into a document, edit it, save it and
 * read the file again to compare. Edits and saves that fail are compared with a copy taken
 * beforehand, because a failure must leave the document equal to that copy. Failures come from
 * real conditions such as missing folders, file modes and size limits. Messages are matched in
 * part, by the file, row or character they have to name.
 */
#include "captions/CaptionDocument.h"

#include "FileFaults.h"
#include "captions/CaptionTestFiles.h"
#include "platform/Ansi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

AnsiString gbk(const std::string& utf8) { return utf8ToAnsiLossy(utf8); }
// Turns a Result of any type into plain text. Edits that return different Result types can then
// share one function type in the table of cases.
template <typename T>
std::string errorOf(const Result<T>& result)
{
    return result.ok() ? std::string() : result.error();
}

// The ways a file operation fails: for anyone, root included, and by file modes for an ordinary user.
enum class Fault { MissingFolder, FolderInItsPlace, DiskFull, ReadOnlyFolder };
const char* nameOf(Fault f)
{
    switch (f) {
    case Fault::MissingFolder: return "missing folder";
    case Fault::FolderInItsPlace: return "unwritable: a folder in its place";
    case Fault::DiskFull: return "disk full";
    case Fault::ReadOnlyFolder: return "a folder of mode 555";
    }
    return "";
}

// GoogleTest builds a new fixture object for each test, so the folder and the two settings objects
// are never shared between tests.
class CaptionDocumentTest : public ::testing::Test {
protected:
    // A document of each kind, read from disk: a text file, a lyric file with a header line, a project.
    CaptionDocument read(const std::string& name)
    {
        // The file is written anew on each call, so what an earlier case saved under the same name
        // does not matter. The project sets AutoPara and ParaLen, so its rows depend on its
        // settings as well as on its lines.
        const std::string path = folder.file(name);
        if (name.ends_with(".txt"))
            writeBytes(path, "one\r\ntwo\r\nthree\r\n");
        else if (name.ends_with(".lrc"))
            writeBytes(path, "[ti:Song]\r\n[00:01.00]one\r\n[00:02.00]two\r\n");
        else
            writeBytes(path, "[FontEffect]\r\nAutoPara=1\r\nParaLen=2\r\n[Content]\r\none\r\n" + gbk("第二句很长") + "\r\n");
        Result<CaptionDocument> document = CaptionDocument::read(path, {});
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded with EXPECT.
        EXPECT_TRUE(document.ok()) << document.error();
        return document.value();
    }
    // What the saved file gives when read again: the rows the list showed.
    CaptionRows rowsOnDisk(const CaptionDocument& document)
    {
        // Reads through a new document, so the result depends only on the bytes on disk. If the
        // read fails, the failure is recorded and the rows come back empty.
        Result<CaptionDocument> again = CaptionDocument::read(document.CaptionFilePath(), {});
        EXPECT_TRUE(again.ok()) << again.error();
        return again.ok() ? again->rows() : CaptionRows{};
    }
    TempFolder folder;
    ScreenSettings screen;
    EffectSettings effect;
};

TEST_F(CaptionDocumentTest, EveryEditCompletesOrLeavesTheDocumentAsItWas)
{
    // The failure's text; empty when the edit was done.
    using Edit = std::function<std::string(CaptionDocument&)>;
    // The literal is in two parts because a hex escape takes in every hex digit that follows it,
    // and the "a" of "act" is one.
    const std::string script = folder.touch("script.txt", "\xA1\xA1" "act one\r\n");
    const std::string scriptFolder = folder.file("scripts.txt");
    // A folder with a script's name exists but cannot be read as a file, which is a different
    // failure from a missing file.
    fs::create_directories(scriptFolder);
    // Messages count rows from 1 while the calls count from 0: modify(9) is refused as row 10 and
    // remove(-1) as row 0. An insert with -1 is no error, unlike a modify or delete with -1.
    const struct {
        const char* name;
        Edit edit;
        std::string named; // what the failure names; empty when the edit succeeds
    } cases[] = {
        {"insert", [](CaptionDocument& d) { return errorOf(d.insert(1, "new")); }, {}},
        {"insert with no row", [](CaptionDocument& d) { return errorOf(d.insert(-1, "new")); }, {}},
        {"insert a character GBK lacks", [](CaptionDocument& d) { return errorOf(d.insert(1, "\xF0\x9F\x98\x80")); }, "😀"},
        {"modify", [](CaptionDocument& d) { return errorOf(d.modify(1, "changed", "[00:05.00]")); }, {}},
        {"modify a row that is not there", [](CaptionDocument& d) { return errorOf(d.modify(9, "x")); }, "第 10 条"},
        {"modify with no row", [](CaptionDocument& d) { return errorOf(d.modify(-1, "x", "[00:05.00]")); }, "第 0 条"},
        {"modify with a character GBK lacks", [](CaptionDocument& d) { return errorOf(d.modify(0, "\xF0\x9F\x98\x80")); }, "😀"},
        {"delete", [](CaptionDocument& d) { return errorOf(d.remove(0)); }, {}},
        {"delete a row that is not there", [](CaptionDocument& d) { return errorOf(d.remove(-1)); }, "第 0 条"},
        {"full text", [](CaptionDocument& d) { return errorOf(d.replaceText({"one", "zwei", "three"})); }, {}},
        {"full text GBK cannot hold", [](CaptionDocument& d) { return errorOf(d.replaceText({"\xF0\x9F\x98\x80"})); }, "😀"},
        {"import", [&](CaptionDocument& d) { return errorOf(d.importScript(script)); }, {}},
        {"import a missing script", [&](CaptionDocument& d) { return errorOf(d.importScript(folder.file("gone.txt"))); }, folder.file("gone.txt")},
        {"import a folder", [&](CaptionDocument& d) { return errorOf(d.importScript(scriptFolder)); }, scriptFolder},
    };
    // Each of the 14 edits runs on all three kinds of file, which makes 42 rounds.
    for (const char* name : {"show.txt", "song.lrc", "show.lpf"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            CaptionDocument document = read(name);
            // The copy is taken before the edit, so it holds the rows, the changed flag and the
            // revision that a refused edit has to leave alone.
            const CaptionDocument before = document;
            const std::string error = c.edit(document);
            if (c.named.empty()) {
                EXPECT_EQ(error, "");
                EXPECT_TRUE(document.CaptionChanged());
                EXPECT_NE(document.revision(), before.revision());
            } else {
                EXPECT_THAT(error, HasSubstr(c.named));
                EXPECT_TRUE(document == before) << "a failed edit changed the document";
            }
            // The save runs after refused edits too: a document that turned one down must still be
            // fit to save, and its file must give the same rows.
            ASSERT_TRUE(document.save(screen, effect).ok());
            EXPECT_FALSE(document.CaptionChanged());
            // Until they are laid out again, the rows in memory are cut by the settings read from
            // the project (ParaLen=2), while the file just saved is cut by those in effect.
            if (std::string(name).ends_with(".lpf")) {
                // The saved project carries the settings given to the save; its rows are cut by them.
                document.layOut(Paragraphs::of(effect));
            }
            EXPECT_EQ(rowsOnDisk(document), document.rows());
        }
}

TEST_F(CaptionDocumentTest, FailureMessagesNameTheFileAndTheReason)
{
    CaptionDocument document = read("show.txt");
    Result<std::optional<int>> refused = document.insert(0, "\xF0\x9F\x98\x80");
    // A refused character is reported with the document's own path, while a failed import names
    // the script instead.
    EXPECT_THAT(refused.error(), HasSubstr(folder.file("show.txt")));
    EXPECT_THAT(refused.error(), HasSubstr("无法保存这些字符：😀"));
    EXPECT_THAT(document.importScript(folder.file("gone.txt")).error(),
                HasSubstr("无法读取 " + folder.file("gone.txt") + "：文件不存在"));
    EXPECT_THAT(CaptionDocument::read(folder.file("gone.lrc"), {}).error(),
                HasSubstr("无法读取 " + folder.file("gone.lrc") + "：文件不存在"));
    // Root can read a file of any mode, so the cases of missing permission are run only for an
    // ordinary user.
    if (geteuid() != 0) {
        const std::string locked = folder.touch("locked.txt", "x\r\n");
        fs::permissions(locked, fs::perms::none);
        EXPECT_THAT(document.importScript(locked).error(), HasSubstr("无法读取 " + locked + "：权限不足"));
        EXPECT_THAT(CaptionDocument::read(locked, {}).error(), HasSubstr("无法读取 " + locked + "：权限不足"));
    }
}

TEST_F(CaptionDocumentTest, ASaveThatFailsKeepsTheEditsAndTheFile)
{
    for (const char* name : {"show.txt", "song.lrc", "show.lpf"})
        for (Fault fault : {Fault::MissingFolder, Fault::FolderInItsPlace, Fault::DiskFull, Fault::ReadOnlyFolder}) {
            SCOPED_TRACE(std::string(name) + ": " + nameOf(fault));
            if (fault == Fault::ReadOnlyFolder && geteuid() == 0)
                continue; // modes bind no one but an ordinary user
            const fs::path dir = folder.file("d");
            fs::create_directories(dir);
            const std::string path = (dir / name).string();
            // The file is copied into a folder of its own, which can then be removed or locked
            // without touching the rest of the temporary folder.
            fs::copy_file(read(name).CaptionFilePath(), path, fs::copy_options::overwrite_existing);
            CaptionDocument document = CaptionDocument::read(path, {}).value();
            // Gives the document an unsaved edit. The failed save must neither lose it nor clear
            // the changed flag.
            ASSERT_TRUE(document.remove(0).ok());
            const CaptionDocument before = document;
            // The bytes are read before the fault is set up, since two of the faults take the file
            // away.
            const std::string stored = readBytes(path);
            Status saved = success();
            switch (fault) {
            case Fault::MissingFolder:
                fs::remove_all(dir);
                saved = document.save(screen, effect);
                break;
            case Fault::FolderInItsPlace:
                fs::remove(path);
                // The inner folder makes the one at the target path non-empty, so it cannot be
                // removed the way an empty folder could.
                fs::create_directories(path + "/taken");
                saved = document.save(screen, effect);
                break;
            // The braces end the life of limit right after the save, before the file is read back.
            // They are also needed for the switch to compile, as a jump to the next case may not
            // pass an initialised variable.
            case Fault::DiskFull: {
                const filefaults::FileSizeLimit limit(8);
                saved = document.save(screen, effect);
                break;
            }
            case Fault::ReadOnlyFolder:
                fs::permissions(dir, fs::perms(0555));
                saved = document.save(screen, effect);
                // The mode is restored at once, because an ordinary user could not delete the
                // folder's content at the end of the round while it is 0555.
                fs::permissions(dir, fs::perms(0755));
                break;
            }
            ASSERT_FALSE(saved.ok());
            EXPECT_THAT(saved.error(), HasSubstr("无法写入 " + path + "："));
            EXPECT_TRUE(document == before);
            EXPECT_TRUE(document.CaptionChanged());
            // Only these two faults leave the old file in place. The other two removed it before
            // the save, so there is nothing to compare.
            if (fault == Fault::DiskFull || fault == Fault::ReadOnlyFolder) {
                EXPECT_EQ(readBytes(path), stored) << "the file on disk is kept whole";
            }
            fs::remove_all(dir);
        }
}

// Three file kinds, each with no fault and with two faults, make nine rounds. An empty optional
// stands for the round that succeeds.
TEST_F(CaptionDocumentTest, ANewFileIsCreatedEmptyOrNotAtAll)
{
    for (const char* name : {"new.txt", "new.lrc", "new.lpf"})
        for (std::optional<Fault> fault :
             {std::optional<Fault>(), std::optional<Fault>(Fault::MissingFolder), std::optional<Fault>(Fault::FolderInItsPlace)}) {
            SCOPED_TRACE(std::string(name) + ": " + (fault ? nameOf(*fault) : "succeeds"));
            std::string path = folder.file(name);
            // The same name is used in three rounds, so a file or folder left by the round before
            // has to go first. remove_all does nothing if the path is absent.
            fs::remove_all(path);
            // Neither "no" nor "such" is ever made, so the parent of this path is missing.
            if (fault == Fault::MissingFolder)
                path = folder.file("no/such/") + name;
            if (fault == Fault::FolderInItsPlace)
                fs::create_directories(path + "/taken");
            Result<CaptionDocument> created = CaptionDocument::create(path, screen, effect);
            if (fault) {
                ASSERT_FALSE(created.ok());
                EXPECT_THAT(created.error(), HasSubstr("无法写入 " + path + "："));
                continue;
            }
            ASSERT_TRUE(created.ok()) << created.error();
            EXPECT_EQ(created->CaptionFilePath(), path);
            EXPECT_TRUE(created->rows().empty());
            EXPECT_FALSE(created->CaptionChanged());
            // Read from disk again, the new file gives no rows. This holds for the project as
            // well, whose file is created with the screen and effect settings.
            EXPECT_EQ(rowsOnDisk(*created), CaptionRows{});
        }
}

TEST_F(CaptionDocumentTest, AFullTextEditKeepsTheBytesOfTheLinesItDidNotChange)
{
    // A lone lead byte reads as no character: only a line left as it was keeps it.
    const std::string stored = "a\r\n\x81 lone\r\nb\r\nc\r\n";
    const std::string path = folder.touch("show.txt", stored);
    // Takes the text that a read gives for the damaged line. Passing it back below is what an
    // editor does when the user leaves that line alone.
    const std::string lone = CaptionDocument::read(path, {}).value().CaptionLines().at(1);
    // The kept line is not always at its old index: after "a line inserted" it moves from 1 to 2,
    // and after "a line deleted" from 1 to 0. Its byte must survive both, so lines cannot simply
    // be compared by position.
    const struct {
        const char* name;
        std::vector<std::string> shown;
        std::string saved;
    } cases[] = {
        {"nothing changed", {"a", lone, "b", "c"}, stored},
        {"a line changed", {"a", lone, "B", "c"}, "a\r\n\x81 lone\r\nB\r\nc\r\n"},
        {"a line inserted", {"new", "a", lone, "b", "c"}, "new\r\na\r\n\x81 lone\r\nb\r\nc\r\n"},
        {"a line deleted", {lone, "b", "c"}, "\x81 lone\r\nb\r\nc\r\n"},
        {"everything gone", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the stored bytes again, since the case before has saved over them.
        writeBytes(path, stored);
        CaptionDocument document = CaptionDocument::read(path, {}).value();
        ASSERT_TRUE(document.replaceText(c.shown).ok());
        // Replacing the text with the same lines is no change, so only that case leaves the flag
        // clear.
        EXPECT_EQ(document.CaptionChanged(), std::string(c.name) != "nothing changed");
        ASSERT_TRUE(document.save(screen, effect).ok());
        EXPECT_EQ(readBytes(path), c.saved);
    }
}

TEST_F(CaptionDocumentTest, EveryChangeAdvancesTheRevisionAndAReadIsANewOne)
{
    CaptionDocument document = read("song.lrc");
    const CaptionDocument again = CaptionDocument::read(document.CaptionFilePath(), {}).value();
    // Both documents come from the same bytes, so the revision cannot be a value worked out from
    // the content.
    EXPECT_NE(again.revision(), document.revision()) << "a file read again is another revision";
    uint64_t last = document.revision();
    // The changes run one after another on the same document. The file begins with two timed rows,
    // and only the last step deletes one, so row 0 is there each time.
    const std::function<bool(CaptionDocument&)> changes[] = {
        [](CaptionDocument& d) { return d.stamp(0, "[00:09.00]").ok(); },
        [](CaptionDocument& d) { return d.modify(0, "x", "[00:01.00]").ok(); },
        [](CaptionDocument& d) { return d.insert(0, "y").ok(); },
        [](CaptionDocument& d) { return d.remove(0).ok(); },
    };
    for (const auto& change : changes) {
        ASSERT_TRUE(change(document));
        // Greater and not merely different: a later state never carries a lower number than an
        // earlier one.
        EXPECT_GT(document.revision(), last);
        last = document.revision();
    }
    // Stamps are lyric times only.
    CaptionDocument text = read("show.txt");
    const CaptionDocument before = text;
    // The text file does have a row 0, so the refusal comes from the kind of file and not from the
    // index.
    EXPECT_FALSE(text.stamp(0, "[00:09.00]").ok());
    EXPECT_TRUE(text == before);
}

} // namespace
