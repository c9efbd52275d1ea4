/*
 * Exercises the playlist page of the main window: loading an entry by its kind, reading and
 * writing list files, adding, moving and removing entries, and creating caption files. The tests
 * call the form's command handlers directly and feed its dialogs beforehand, through fileAnswers
 * for names, messageAnswers for questions and modalScript for dialog windows. Real files in the
 * fixture's home folder show what was written, while a fake audio library holds the track lengths.
 * PlaylistFiles and the rows of ListViewFileList run in parallel by index, and the caption
 * document belongs to the selected entry. Answers must therefore be queued before the command that
 * asks for them.
 */
#include "app/ui/CaptionAppFixture.h"

#include "app/ui/Startup.h"
#include "captions/CaptionTestFiles.h"
#include "captions/Playlist.h"
#include "captions/TextFiles.h"
#include "captions/ui/FormNewFile.h"
#include "offline/ui/FormJindu.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>

namespace {

class PlaylistCommands : public CaptionApp {
protected:
    // Ends with a slash so that file names can be appended directly.
    std::string home() { return app.home().string() + "/"; }
    int entries() { return form->ListViewFileList->topLevelItemCount(); }
    // The three picture numbers of an entry are kept as user data of columns 0 to 2. The first
    // tells the kind: 0 project, 1 MP3, 2 lyric, 5 text. The second is 3 when there is a caption
    // file, the third 4 when there is audio, and -1 means none.
    std::vector<int> images(int entry)
    {
        QTreeWidgetItem* item = form->ListViewFileList->topLevelItem(entry);
        return {item->data(0, Qt::UserRole).toInt(), item->data(1, Qt::UserRole).toInt(),
                item->data(2, Qt::UserRole).toInt()};
    }
    // The tests use the number of headers to tell the layouts apart: three columns for lyrics and
    // MP3s, two for projects and plain text.
    QStringList captionHeaders()
    {
        QStringList labels;
        for (int i = 0; i < form->ListView1->columnCount(); ++i)
            labels << form->ListView1->headerItem()->text(i);
        return labels;
    }
};

TEST_F(PlaylistCommands, SelectingAnEntryLoadsByItsKind)
{
    file("song.lrc", {"[ti:Song]", "[00:01.00]one", "[00:02.00]two"});
    file("Paired.LRC", {"[00:01.00]paired"});
    file("Paired.mp3");
    file("Alone.lrc", {"plain"});
    file("show.lpf", {"[Content]", "a", "b", "c"});
    file("notes.txt", {"x", "", "y"});
    file("song.MP3");
    file("bare.mp3");
    // Three seconds and five odd bytes: the byte length must be kept exactly, while the length in
    // seconds drops the remainder and gives 3.
    for (const char* mp3 : {"Paired.mp3", "song.MP3", "bare.mp3"})
        audio.files[home() + mp3] = kAudioBytesPerSecond * 3 + 5;
    const struct {
        const char* name;
        const char* entry;
        const char* caption; // expected CaptionFilePath, "" for none
        const char* audio;   // expected AudioFilePath
        int rows, playState;
        std::vector<int> images;
        bool lyricColumns;
    } cases[] = {
        {"project", "show.lpf", "show.lpf", "", 3, 1, {0, 3, -1}, false},
        {"text keeps empty lines", "notes.txt", "notes.txt", "", 3, 1, {5, 3, -1}, false},
        {"lyric with its MP3 in another case", "song.lrc", "song.lrc", "song.MP3", 2, 1, {2, 3, 4}, true},
        {"lyric without audio", "Alone.lrc", "Alone.lrc", "", 1, 1, {2, 3, -1}, true},
        {"MP3 with its lyric file in another case", "Paired.mp3", "Paired.LRC", "Paired.mp3", 1, 1, {1, 3, 4}, true},
        {"MP3 alone", "bare.mp3", "", "bare.mp3", 0, 1, {1, -1, 4}, true},
        {"missing project", "gone.lpf", "", "", 0, 0, {}, false},
        {"missing MP3 keeps its path", "gone.mp3", "", "gone.mp3", 0, 0, {}, true},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases)
        paths.push_back(home() + c.entry);
    writeLftFile(home() + "all.lft", paths);
    // Missing files are dropped when a playlist is read; they reach the list through it as it stands.
    form->PlaylistFiles = paths;
    // Rows are added in the order of PlaylistFiles, because selecting a row loads the path with
    // the same index.
    for (const std::string& p : paths)
        form->ListViewFileList->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(p)}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Remembers how many library calls were made so far, so that only those caused by this
        // entry are looked at.
        const size_t opened = audio.calls.size();
        form->forceSelectEntry(static_cast<int>(i));
        // *c.caption is the first character, which is zero for an empty string; the home folder is
        // then not put in front and the expected path is empty.
        EXPECT_EQ(form->Caption.CaptionFilePath(), *c.caption ? home() + c.caption : "");
        EXPECT_EQ(form->AudioFilePath, *c.audio ? home() + c.audio : "");
        EXPECT_EQ(captionRowCount(), c.rows);
        EXPECT_EQ(form->PlayState, c.playState);
        // Loading selects the first row, or leaves nothing selected when there are no rows.
        EXPECT_EQ(form->selectedCaptionIndex(), c.rows ? 0 : -1);
        EXPECT_EQ(captionHeaders().size(), c.lyricColumns ? 3 : 2);
        // A missing MP3 keeps its path in the form but may not be opened, so both the expected
        // name and the file on disk decide.
        const bool audioOpened = *c.audio && std::filesystem::exists(home() + c.audio);
        const std::vector<std::string> calls(audio.calls.begin() + opened, audio.calls.end());
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "open " + home() + c.audio), audioOpened ? 1 : 0);
        if (audioOpened) {
            EXPECT_EQ(form->AudioLengthBytes, kAudioBytesPerSecond * 3 + 5);
            EXPECT_EQ(form->AudioLengthSecs, 3);
        }
        if (!c.images.empty()) {
            // playlistItem must work out from the path alone the same pictures that loading found.
            // The two missing files have no pictures in the table and are skipped.
            EXPECT_EQ(playlistItem(home() + c.entry), (PlaylistItem{c.entry, c.images[0], c.images[1], c.images[2]}));
        }
    }
}

// With the offline window open, loading still brings in the file but must not select its first
// row.
TEST_F(PlaylistCommands, OfflineDialogKeepsTheCaptionRowUnselected)
{
    windows->tuojiForm->show();
    add(file("a.txt", {"one"}));
    EXPECT_EQ(form->Caption.CaptionFilePath(), home() + "a.txt");
    EXPECT_EQ(form->selectedCaptionIndex(), -1);
}

TEST_F(PlaylistCommands, ForcedEntrySelectionReloadsTheSelectedEntry)
{
    const std::string path = file("a.txt", {"one"});
    add(path);
    // The file changes on disk behind the form's back, so the row count tells whether it was read
    // again: 1 for the old content, 2 for the new.
    file("a.txt", {"one", "two"});
    // Selecting the row that is already current signals no change in Qt, hence nothing is loaded
    // and the count stays 1. forceSelectEntry exists for this case.
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(0));
    EXPECT_EQ(captionRowCount(), 1);
    form->forceSelectEntry(0);
    EXPECT_EQ(captionRowCount(), 2);
    EXPECT_EQ(form->selectedCaptionIndex(), 0);

    // Pending edits go through the leave question first: thrown away, the file is read again; kept by a
    // save that fails, the file stays as edited.
    auto editAndForce = [&](PromptAnswer answer) {
        form->ListView1->setCurrentItem(form->ListView1->topLevelItem(0));
        // Deletes the row "one" in memory only, which sets the change mark and makes the next
        // forced selection ask first.
        form->EButtonDeleteClick();
        ASSERT_EQ(form->Caption.CaptionChanged(), 1);
        app.prompts.records.clear();
        app.prompts.messageAnswers = {answer};
        form->forceSelectEntry(0);
        ASSERT_FALSE(app.prompts.messageTexts().empty());
        EXPECT_EQ(app.prompts.messageTexts().front(), "当前字幕已经修改，是否保存？");
    };
    editAndForce(PromptAnswer::No);
    // After No the deletion is gone: both rows are back from the file and the mark is cleared.
    EXPECT_EQ(captionRowCount(), 2);
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);

    std::filesystem::remove(path);
    // A folder with something inside cannot be replaced by a file, so the save fails for any user,
    // whatever the permissions.
    std::filesystem::create_directories(path + "/taken"); // a folder in the file's place
    editAndForce(PromptAnswer::Yes);
    // rfind with position 0 tests whether the text starts with these words. The reason that
    // follows is left open.
    EXPECT_EQ(app.prompts.messageTexts().back().rfind("无法写入 " + path, 0), 0u) << app.prompts.messageTexts().back();
    EXPECT_EQ(captionRowCount(), 1);
    // "two" is what the edit left behind. Reloading after the failed save would have lost it.
    EXPECT_EQ(rowText(0), "two");
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);
}

TEST_F(PlaylistCommands, OpenReadsTheExistingKnownFilesAndLoadsTheFirst)
{
    const std::string a = file("a.lpf", {"[Content]", "x"}), b = file("b.TXT", {"y"});
    file("c.wav");
    // The list holds an empty line, blanks around a name, a missing file and an unsupported kind.
    // Only a and b may survive, in their order.
    writeBytes(home() + "show.lft", "\r\n  " + a + " \r\n" + home() + "missing.lrc\r\n" + home() + "c.wav\r\n" + b +
                                        "\r\n");
    app.prompts.fileAnswers = {home() + "show.lft"};
    form->MenuOpenClick();
    EXPECT_EQ(form->PlaylistFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(form->windowTitle(), QString::fromStdString("Tellura -- [" + home() + "show.lft]"));
    EXPECT_EQ(form->selectedEntryIndex(), 0);
    EXPECT_EQ(form->Caption.CaptionFilePath(), a);
    // A plain save goes back to the same file without a dialog.
    form->MenuSaveClick();
    // The list is written from the entries kept, one to a line: blanks, the missing file and the
    // wav are gone.
    EXPECT_EQ(readBytes(home() + "show.lft"), a + "\r\n" + b + "\r\n");
    EXPECT_TRUE(app.prompts.messageTexts().empty());
}

// The chosen names are judged by their extension; neither file exists. Kinds that belong in the
// list as entries get a hint to add them there, others a plain refusal, and the open list stays as
// it was.
TEST_F(PlaylistCommands, OpenRefusesFilesThatAreNoPlaylist)
{
    add(file("keep.txt"));
    for (const char* name : {"song.mp3", "data.bin"}) {
        app.prompts.fileAnswers = {home() + name};
        form->MenuOpenClick();
    }
    EXPECT_EQ(app.prompts.messageTexts(),
              (std::vector<std::string>{"LED工程文件、MP3文件、文本文件或歌词文件，请在右边列表中添加。", "不支持的文件类型。"}));
    EXPECT_EQ(form->PlaylistFiles.size(), 1u);
}

TEST_F(PlaylistCommands, SaveAppliesTheNameRule)
{
    add(file("a.txt"));
    const struct {
        const char* chosen;
        // The ending is added unless it is already there in some letter case. Another ending is
        // not replaced, so list.txt becomes list.txt.lft.
        const char* written;
    } cases[] = {{"list", "list.lft"}, {"list.txt", "list.txt.lft"}, {"LIST.LFT", "LIST.LFT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        app.prompts.fileAnswers = {home() + c.chosen};
        form->MenuSaveAsClick();
        EXPECT_EQ(form->PlaylistPath, home() + c.written);
        EXPECT_TRUE(std::filesystem::exists(home() + c.written));
        // A successful write clears the change mark.
        EXPECT_EQ(form->PlaylistChanged, 0);
    }
}

TEST_F(PlaylistCommands, NewAsksToSaveAChangedPlaylist)
{
    add(file("a.txt", {"x"}));
    // Yes, then a cancelled name dialog: nothing changes.
    app.prompts.messageAnswers = {PromptAnswer::Yes};
    form->MenuNewClick();
    // No name was queued, so the save dialog counts as cancelled. That also cancels the command:
    // the entry must still be there.
    EXPECT_EQ(form->PlaylistFiles.size(), 1u);
    EXPECT_EQ(app.prompts.records.back().kind, "save");
    EXPECT_EQ(app.prompts.messageTexts().back(), "当前列表已经发生改变，是否保存？");
    // Yes with a name: written, then emptied.
    app.prompts.messageAnswers = {PromptAnswer::Yes};
    app.prompts.fileAnswers = {home() + "kept"};
    form->MenuNewClick();
    // The list is written before it is emptied, so the file still holds the entry.
    EXPECT_EQ(readBytes(home() + "kept.lft"), home() + "a.txt\r\n");
    EXPECT_TRUE(form->PlaylistFiles.empty());
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(captionRowCount(), 0);
    EXPECT_TRUE(form->Caption.CaptionFilePath().empty());
    // State 0 means that nothing is loaded, as opposed to 1 for loaded and stopped.
    EXPECT_EQ(form->PlayState, 0);
    EXPECT_TRUE(form->PlaylistPath.empty());
}

TEST_F(PlaylistCommands, AFileNameTheListCannotHoldIsRefusedWhenAdded)
{
    // A new list is not UTF-8 and cannot store these characters. The refusal comes when adding, so
    // the user does not learn of it only when saving.
    const std::string korean = file("한글.txt", {"x"});
    add(korean);
    EXPECT_TRUE(form->PlaylistFiles.empty());
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"播放列表无法保存这个文件名，请改名后再添加：" + korean});
    EXPECT_TRUE(form->Caption.CaptionFilePath().empty());

    // So is a new caption file of such a name, before it is made.
    app.prompts.records.clear();
    app.prompts.modalScript = [](QDialog& d) {
        d.findChild<QRadioButton*>("RadioButtonType2")->setChecked(true);
        return int(QDialog::Accepted);
    };
    app.prompts.fileAnswers = {home() + "새노래"};
    form->CButtonNewClick();
    // Removes the script so that it cannot accept a later dialog.
    app.prompts.modalScript = {};
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"播放列表无法保存这个文件名，请改名后再添加：" + home() + "새노래.lrc"});
    EXPECT_TRUE(form->PlaylistFiles.empty());
    // The name is checked before anything is created, so a refusal leaves no stray file behind.
    EXPECT_FALSE(std::filesystem::exists(home() + "새노래.lrc"));

    // A list read as UTF-8 holds any name.
    const std::string song = file("晨光.txt", {"y"});
    // The Chinese name is written as UTF-8 bytes, which lets the list be recognised as UTF-8. It
    // keeps that encoding when saved, so the Korean name now goes in and comes out unchanged.
    writeBytes(home() + "show.lft", song + "\r\n");
    app.prompts.fileAnswers = {home() + "show.lft"};
    form->MenuOpenClick();
    add(korean);
    EXPECT_EQ(form->PlaylistFiles, (std::vector<std::string>{song, korean}));
    form->MenuSaveClick();
    EXPECT_EQ(readBytes(home() + "show.lft"), song + "\r\n" + korean + "\r\n");
}

TEST_F(PlaylistCommands, AFailedSaveKeepsThePlaylistAndItsMark)
{
    add(file("a.txt"));
    app.prompts.messageAnswers = {PromptAnswer::Yes};
    // The folder does not exist, so the write fails after the user has said yes. The command has
    // to stop there: emptying the list now would lose it.
    app.prompts.fileAnswers = {home() + "no/such/folder/list"};
    form->MenuNewClick();
    EXPECT_EQ(form->PlaylistFiles.size(), 1u);
    EXPECT_EQ(form->PlaylistChanged, 1);
    // The chosen path is not taken over, or a later plain save would go to a place that never
    // worked.
    EXPECT_TRUE(form->PlaylistPath.empty());
    EXPECT_EQ(app.prompts.records.back().kind, "message");
}

TEST_F(PlaylistCommands, AddRemoveAndMove)
{
    add(home() + "x.wav");
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"不支持该文件类型。"});
    const std::string a = file("a.txt", {"a"}), b = file("b.txt", {"b"}), c = file("c.txt", {"c"});
    add(a);
    add(b);
    add(c);
    EXPECT_EQ(form->selectedEntryIndex(), 2);
    EXPECT_EQ(form->Caption.CaptionFilePath(), c);
    EXPECT_EQ(form->PlaylistChanged, 1);
    // The mark is cleared so that the check after the moves shows whether moving sets it. It does
    // not, while removing an entry below does.
    form->PlaylistChanged = 0;

    form->PopupMenuFileListPopup();
    EXPECT_TRUE(form->MPopUp->isEnabled());
    // Entry c is last at index 2, so down changes nothing and up takes it to index 1, giving a, c,
    // b.
    form->MPopDownClick(); // the last entry stays
    form->MPopUpClick();
    EXPECT_EQ(form->PlaylistFiles, (std::vector<std::string>{a, c, b}));
    EXPECT_EQ(form->selectedEntryIndex(), 1);
    // The selection travels with the moved entry, and the loaded file stays the same.
    EXPECT_EQ(form->Caption.CaptionFilePath(), c);
    EXPECT_EQ(form->ListViewFileList->topLevelItem(1)->text(0), "c.txt");
    EXPECT_EQ(form->PlaylistChanged, 0);
    // State 2 is playing. The order is then fixed: the move is ignored even when called directly,
    // and the popup disables its item.
    form->PlayState = 2;
    form->MPopUpClick();
    EXPECT_EQ(form->selectedEntryIndex(), 1);
    form->PopupMenuFileListPopup();
    EXPECT_FALSE(form->MPopDown->isEnabled());

    form->PlayState = 1;
    form->CButtonDelClick();
    EXPECT_EQ(form->PlaylistFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(form->PlaylistChanged, 1);
}

// The highlighted entry is the loaded one: removing it unloads its file, through the save question.
TEST_F(PlaylistCommands, RemovingTheSelectedEntryUnloadsItsFile)
{
    const std::string t = file("t.txt", {"t"}), t2 = file("t2.txt", {"t2"}), b = file("b.txt", {"b"});
    add(t);
    add(t2);
    add(b);
    // The middle entry is used, so that after the removal a neighbour on either side could be
    // selected by mistake.
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1));
    ASSERT_EQ(form->Caption.CaptionFilePath(), t2);
    // Rows are edited on page 1. Going back to page 0 saves pending edits, which is why the target
    // is blocked by a folder before the page changes.
    form->PageControl1->setCurrentIndex(1);
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(0));
    form->EButtonDeleteClick();
    std::filesystem::remove(t2);
    std::filesystem::create_directories(t2 + "/taken");
    form->PageControl1->setCurrentIndex(0); // its save fails: the edit stays pending
    ASSERT_EQ(form->Caption.CaptionChanged(), 1);
    app.prompts.messageAnswers = {PromptAnswer::Yes};
    form->CButtonDelClick();
    EXPECT_EQ(form->PlaylistFiles, (std::vector<std::string>{t, t2, b})) << "a failed save keeps the entry";
    EXPECT_EQ(form->selectedEntryIndex(), 1);

    app.prompts.messageAnswers = {PromptAnswer::No};
    // With No the edit is thrown away and the entry may go. No neighbour takes its place: the
    // selection is -1, the captions are empty and play is disabled.
    form->CButtonDelClick();
    EXPECT_EQ(form->PlaylistFiles, (std::vector<std::string>{t, b}));
    EXPECT_EQ(form->selectedEntryIndex(), -1);
    EXPECT_EQ(form->Caption.CaptionFilePath(), "");
    EXPECT_EQ(captionRowCount(), 0);
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);
    EXPECT_EQ(form->PlayState, 0);
    EXPECT_FALSE(form->CButtonPlay->isEnabled());

    // Index 1 is now b, which had index 2 before. Loading it shows that rows and paths still agree
    // after the removal.
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1));
    EXPECT_EQ(form->Caption.CaptionFilePath(), b);
    EXPECT_EQ(rowText(0), "b");
}

// A new caption file that cannot be written leaves the open one open, unchanged and saveable.
TEST_F(PlaylistCommands, ANewCaptionFileThatCannotBeWrittenLeavesTheOpenOneAsItWas)
{
    // Three lines make it easy to see that the open document keeps its content through every
    // failed attempt.
    const std::string b = file("b.txt", {"one", "two", "three"});
    add(b);
    const struct {
        const char* type;
        const char* written;
    } cases[] = {{"RadioButtonType1", "new.txt"}, {"RadioButtonType2", "new.lrc"}, {"RadioButtonType3", "new.lpf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        app.prompts.modalScript = [&](QDialog& d) {
            d.findChild<QRadioButton*>(c.type)->setChecked(true);
            return int(QDialog::Accepted);
        };
        // A missing folder fails for anyone; a folder of mode 555 only for an ordinary user.
        std::vector<std::pair<std::string, std::string>> folders = {{"no/such/", "文件夹不存在"}};
        if (geteuid() != 0) {
            // Runs again for each type, which does no harm: an existing folder is left as it is.
            std::filesystem::create_directories(home() + "locked");
            std::filesystem::permissions(home() + "locked", std::filesystem::perms(0555));
            folders.push_back({"locked/", "没有权限"});
        }
        for (const auto& [folder, reason] : folders) {
            app.prompts.fileAnswers = {home() + folder + "new"};
            form->CButtonNewClick();
            ASSERT_FALSE(app.prompts.messageTexts().empty());
            // The message names the full path with the ending already added. From the typed "new"
            // it says new.txt, new.lrc or new.lpf according to the type.
            EXPECT_EQ(app.prompts.messageTexts().back(), "无法写入 " + home() + folder + c.written + "：" + reason);
            EXPECT_EQ(form->PlaylistFiles, std::vector<std::string>{b});
            EXPECT_EQ(form->Caption.CaptionFilePath(), b);
            EXPECT_EQ(form->Caption.CaptionLines(), (CaptionLines{"one", "two", "three"}));
            EXPECT_EQ(captionRowCount(), 3);
        }
    }
    app.prompts.modalScript = [](QDialog& d) {
        d.findChild<QLineEdit*>("Edit1")->setText("uno");
        return int(QDialog::Accepted);
    };
    // After the failures the open document must still belong to b.txt. The first row is still
    // selected, so "uno" replaces "one", and a plain save writes to the old path.
    form->EButtonModifyClick();
    form->EButtonSaveClick();
    EXPECT_EQ(readBytes(b), "uno\r\ntwo\r\nthree\r\n");
}

TEST_F(PlaylistCommands, NewCaptionFileForTheSelectedMp3)
{
    // An MP3 without captions has -1 as its second picture. Creating the lyric file must turn that
    // into 3 without adding an entry.
    add(file("Song.mp3"));
    ASSERT_EQ(images(0), (std::vector<int>{1, -1, 4}));
    app.prompts.modalScript = [](QDialog& d) {
        // The cast holds because the new-file command opens this one dialog. Here the lyric file
        // for the MP3 is preselected and the choice of type is locked.
        auto& dialog = static_cast<TNewFileForm&>(d);
        EXPECT_TRUE(dialog.RadioButton1->isEnabled() && dialog.RadioButton1->isChecked());
        EXPECT_FALSE(dialog.RadioButtonType1->isEnabled());
        return int(QDialog::Accepted);
    };
    form->CButtonNewClick();
    // No file name was queued: the name comes from the MP3, with its ending changed to .lrc.
    EXPECT_TRUE(std::filesystem::exists(home() + "Song.lrc"));
    EXPECT_EQ(std::filesystem::file_size(home() + "Song.lrc"), 0u);
    EXPECT_EQ(images(0), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(form->Caption.CaptionFilePath(), home() + "Song.lrc");
    // The form moves to the editing page, ready for the empty file to be filled.
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(entries(), 1);
}

TEST_F(PlaylistCommands, NewStandaloneCaptionFiles)
{
    const struct {
        const char* type;
        // An ending typed by the user is kept in its own letter case, as with lyric.LRC; without
        // one, the ending of the chosen type is added.
        const char* chosen;
        const char* written;
        std::vector<int> images;
    } cases[] = {{"RadioButtonType1", "notes", "notes.txt", {5, 3, -1}},
                 {"RadioButtonType2", "lyric.LRC", "lyric.LRC", {2, 3, -1}},
                 {"RadioButtonType3", "show", "show.lpf", {0, 3, -1}}};
    int entry = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        app.prompts.modalScript = [&](QDialog& d) {
            auto& dialog = static_cast<TNewFileForm&>(d);
            // No MP3 is selected in this test, so the choice of a lyric file for one must be
            // disabled.
            EXPECT_FALSE(dialog.RadioButton1->isEnabled());
            d.findChild<QRadioButton*>(c.type)->setChecked(true);
            return int(QDialog::Accepted);
        };
        app.prompts.fileAnswers = {home() + c.chosen};
        form->CButtonNewClick();
        EXPECT_EQ(form->PlaylistFiles.back(), home() + c.written);
        EXPECT_EQ(images(entry), c.images);
        // The new file is appended and selected at once, so its index equals the number of entries
        // made before it.
        EXPECT_EQ(form->selectedEntryIndex(), entry);
        EXPECT_EQ(form->Caption.CaptionFilePath(), home() + c.written);
        ++entry;
    }
    // A new project file has to be readable as a project straight away, whereas a new text file is
    // simply empty.
    EXPECT_EQ(readLpfFile(home() + "show.lpf").ok(), true);
    EXPECT_EQ(std::filesystem::file_size(home() + "notes.txt"), 0u);

    // A cancelled dialog and a project file that cannot be written add nothing.
    app.prompts.modalScript = {};
    form->CButtonNewClick();
    app.prompts.modalScript = [](QDialog& d) {
        d.findChild<QRadioButton*>("RadioButtonType3")->setChecked(true);
        return int(QDialog::Accepted);
    };
    app.prompts.fileAnswers = {home() + "no/such/show"};
    form->CButtonNewClick();
    EXPECT_EQ(form->PlaylistFiles.size(), 3u);
    EXPECT_EQ(app.prompts.records.back().kind, "message");
}

} // namespace

namespace {

// Run by hand (--gtest_also_run_disabled_tests) to look at the main window with a loaded playlist.
TEST_F(PlaylistCommands, DISABLED_Screenshot)
{
    add(file("序幕.lpf", {"[ScreenParam]", "ScreenKind1=1", "ScreenKind2=1", "ScreenKind3=1", "[FontEffect]",
                          "Align=2", "[Content]", "第一幕 春", "第二幕 夏", "第三幕 秋", "第四幕 冬"}));
    file("Song.mp3");
    add(file("Song.lrc", {"[00:01.00]第一句歌词", "[00:05.50]第二句歌词", "[00:09.00]第三句歌词"}));
    add(file("notes.txt", {"开场白", "谢幕"}));
    // Selects the lyric entry and its second row, so the picture shows the three-column layout
    // with a highlighted line.
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1));
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(1));
    form->show();
    form->grab().save(QString(TELLURA_SOURCE_DIR) + "/build/captions-main.png");
}

} // namespace
