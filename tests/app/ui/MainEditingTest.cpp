/*
 * Edits caption files through the main window's commands and checks the document's source lines,
 * the rows of the list and the bytes of the saved file against each other. Rows and lines are not
 * the same: a long line can be cut into several rows and a lyric header gives none, so a command
 * has to find the line behind the selected row. Edits stay pending, with CaptionChanged() at 1,
 * until a save or a fresh read settles them. Dialogs are answered from app.prompts, which has to
 * be filled before the command that asks.
 */
#include "app/ui/CaptionAppFixture.h"

#include "captions/CaptionFiles.h"
#include "captions/CaptionTestFiles.h"
#include "captions/Playback.h"
#include "captions/TextFiles.h"
#include "captions/ui/FormCaption.h"
#include "captions/ui/FormEdit.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

// Collects the steps that the editing tests repeat. A command asks and finishes before it returns,
// so its answers must be in place first. A modalScript stays in force until it is replaced, so one
// call of answerCaption can serve several commands in a row.
class CaptionEditing : public CaptionApp {
protected:
    std::string home() { return app.home().string() + "/"; }
    // Loads a caption file through the playlist; row 0 is then selected.
    void load(const std::string& name, const std::vector<std::string>& lines)
    {
        add(file(name, lines));
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on
        // with whatever file was loaded before.
        ASSERT_EQ(form->Caption.CaptionFilePath(), home() + name);
    }
    void select(int row) { form->ListView1->setCurrentItem(form->ListView1->topLevelItem(row)); }
    std::vector<std::string> lines() { return form->Caption.CaptionLines(); }
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < captionRowCount(); ++i)
            texts.push_back(rowText(i));
        return texts;
    }
    // The one-caption dialog answers OK with this text (and tag, when given).
    void answerCaption(const std::string& text, const std::string& tag = {}, const char* expectTitle = nullptr)
    {
        // The script captures by value because it runs later, after this function has returned.
        // Its cast holds only for commands that open the one-caption dialog. With an empty tag,
        // Edit2 keeps what the command put into it.
        app.prompts.modalScript = [=](QDialog& d) {
            auto& dialog = static_cast<TCaptionForm&>(d);
            if (expectTitle) {
                EXPECT_EQ(dialog.windowTitle(), expectTitle);
            }
            dialog.Edit1->setText(QString::fromStdString(text));
            if (!tag.empty())
                dialog.Edit2->setText(QString::fromStdString(tag));
            return int(QDialog::Accepted);
        };
    }
    // The one-caption dialog or the script editor gets the text "typed" and closes with this result.
    void typeIntoEitherDialog(int result)
    {
        // dynamic_cast tells the two dialogs apart at run time, so one script can serve a loop
        // over insert, modify and full edit.
        app.prompts.modalScript = [result](QDialog& d) {
            if (auto* caption = dynamic_cast<TCaptionForm*>(&d))
                caption->Edit1->setText("typed");
            else
                static_cast<TEditForm&>(d).RichEdit1->setPlainText("typed");
            return result;
        };
    }
    std::vector<std::string> fileLines(const std::string& path) { return readUtf8Lines(path).value(); }
    // Returns an empty text when no message was shown, so that a substring check fails normally
    // instead of calling back() on an empty list.
    std::string lastMessage() { return app.prompts.messageTexts().empty() ? "" : app.prompts.messageTexts().back(); }
    // Index 1 is the edit page. Leaving it settles pending edits, so switching pages can ask a
    // question, write the file or read it again.
    void showPage(int page) { form->PageControl1->setCurrentIndex(page); }
};

using Command = void (TMainForm::*)();

TEST_F(CaptionEditing, CommandsRefuseWithoutAFileOrASelection)
{
    for (Command c : {&TMainForm::EButtonInputClick, &TMainForm::EButtonEditClick, &TMainForm::EButtonInsertClick,
                      &TMainForm::EButtonModifyClick, &TMainForm::EButtonDeleteClick, &TMainForm::EButtonSaveClick}) {
        // Cleared before each command, so every one of them has to give exactly one message of its
        // own.
        app.prompts.records.clear();
        (form->*c)();
        EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"请先选中一个字幕文件。"});
        EXPECT_EQ(app.prompts.records.back().title, "信息");
    }

    load("show.txt", {"a", "b"});
    // Qt's current item survives clearSelection, so a command that went by the current item would
    // change a row here instead of refusing.
    form->ListView1->clearSelection();
    const struct {
        Command command;
        const char* refusal;
    } cases[] = {{&TMainForm::EButtonInsertClick, "请选择一条字幕再进行插入。"},
                 {&TMainForm::EButtonModifyClick, "请选择一条字幕再进行修改。"},
                 {&TMainForm::EButtonDeleteClick, "请选择一条字幕再进行删除。"}};
    for (const auto& c : cases) {
        app.prompts.records.clear();
        (form->*c.command)();
        EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{c.refusal});
    }
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CaptionEditing, CancelLeavesEverythingAsItWas)
{
    load("song.lrc", {"[00:01.00]one", "[00:02.00]two"});
    select(1);
    typeIntoEitherDialog(QDialog::Rejected);
    // Delete asks a question while the other three open a dialog, so the queued No is the answer
    // to Delete.
    app.prompts.messageAnswers = {PromptAnswer::No};
    for (Command c : {&TMainForm::EButtonInsertClick, &TMainForm::EButtonModifyClick, &TMainForm::EButtonEditClick,
                      &TMainForm::EButtonDeleteClick})
        (form->*c)();
    // An empty optional stands for a file dialog closed without a choice.
    app.prompts.fileAnswers = {std::nullopt};
    form->EButtonInputClick();
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"[00:01.00]one", "[00:02.00]two"}));
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
}

TEST_F(CaptionEditing, ProjectAndTextEditsWorkOnWholeSourceLines)
{
    form->DefaultEffectSettings.AutoPara = 1;
    form->DefaultEffectSettings.ParaLen = 2; // four letters a row
    load("show.txt", {"ab", "abcdefgh", "cd"});
    ASSERT_EQ(rowTexts(), (std::vector<std::string>{"ab", "abcd", "efgh", "cd"}));

    // The second cut of a long line edits the whole line.
    select(2);
    app.prompts.modalScript = [](QDialog& d) {
        auto& dialog = static_cast<TCaptionForm&>(d);
        EXPECT_EQ(dialog.windowTitle(), "修改字幕");
        EXPECT_EQ(dialog.Edit1->text(), "abcdefgh");
        EXPECT_TRUE(dialog.Edit2->isHidden());
        dialog.Edit1->setText("xy");
        return int(QDialog::Accepted);
    };
    form->EButtonModifyClick();
    EXPECT_EQ(lines(), (std::vector<std::string>{"ab", "xy", "cd"}));
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);

    answerCaption("新的", {}, "插入字幕");
    form->EButtonInsertClick();
    EXPECT_EQ(lines(), (std::vector<std::string>{"ab", "新的", "xy", "cd"}));
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
    // The first insert went in front of xy. This one goes in front of ab, which makes the lines
    // 新的, ab, 新的, xy, cd.
    select(0);
    form->EButtonInsertClick();
    EXPECT_EQ(lines()[0], "新的");
    EXPECT_EQ(form->selectedCaptionIndex(), 0);

    // Deleting the last line selects the one before it; any other, the one that took its place.
    select(captionRowCount() - 1);
    form->EButtonDeleteClick();
    EXPECT_EQ(app.prompts.records.back().title, "提示");
    EXPECT_EQ(lines(), (std::vector<std::string>{"新的", "ab", "新的", "xy"}));
    EXPECT_EQ(rowText(form->selectedCaptionIndex()), "xy");
    // Row 1 is ab. Once it is gone the second 新的 moves up into row 1, so the selected index stays
    // while the text under it changes.
    select(1);
    form->EButtonDeleteClick();
    EXPECT_EQ(rowText(form->selectedCaptionIndex()), "新的");
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
}

TEST_F(CaptionEditing, DeletingTheOnlyProjectLineLeavesNothingSelected)
{
    load("show.lpf", {"[Content]", "only"});
    ASSERT_EQ(rowTexts(), std::vector<std::string>{"only"});
    form->EButtonDeleteClick();
    EXPECT_EQ(captionRowCount(), 0);
    EXPECT_TRUE(form->Caption.CaptionLines().empty());
    // No row is left that an index could name, so the selection must be -1. The insert that
    // follows accepts this only because the list is empty; with rows present and none selected it
    // refuses.
    EXPECT_EQ(form->selectedCaptionIndex(), -1);

    // Into the empty list a caption is appended.
    answerCaption("back");
    form->EButtonInsertClick();
    EXPECT_EQ(lines(), std::vector<std::string>{"back"});
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
}

TEST_F(CaptionEditing, LyricEditsChangeTheRowAndItsLine)
{
    load("song.lrc", {"[00:01.00]one", "[00:02.00]two", "[00:03.00]three", "[00:04.00]four", "[00:05.00]five"});
    select(2);
    form->EButtonDeleteClick();
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"one", "two", "four", "five"}));
    // Rows after the deleted one are renumbered: five had number 5 and now stands at index 3 with
    // number 4.
    EXPECT_EQ(form->captionRow(3).number, 4);
    // Unlike in a text or project file, deleting a lyric row leaves nothing selected, so the next
    // command needs a fresh select.
    EXPECT_EQ(form->selectedCaptionIndex(), -1);

    select(2);
    app.prompts.modalScript = [](QDialog& d) {
        auto& dialog = static_cast<TCaptionForm&>(d);
        EXPECT_EQ(dialog.Edit1->text(), "four");
        EXPECT_EQ(dialog.Edit2->text(), "[00:04.00]");
        EXPECT_FALSE(dialog.Edit2->isHidden());
        dialog.Edit1->setText("Hello");
        dialog.Edit2->setText("[00:10.00]");
        return int(QDialog::Accepted);
    };
    form->EButtonModifyClick();
    // The new time does not reorder the list: the line stamped at ten seconds stays in front of
    // the one at five.
    EXPECT_EQ(lines()[2], "[00:10.00]Hello");
    EXPECT_EQ(form->ListView1->topLevelItem(2)->text(2), "[00:10.00]");
    EXPECT_EQ(form->selectedCaptionIndex(), 2);

    // No tag is given, so the line is stored without a time and later stands in the file as the
    // bare word new.
    answerCaption("new");
    form->EButtonInsertClick();
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"one", "two", "new", "Hello", "five"}));
    EXPECT_EQ(form->captionRow(4).number, 5);
    EXPECT_EQ(form->selectedCaptionIndex(), 2);

    form->EButtonSaveClick();
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);
    EXPECT_EQ(fileLines(form->Caption.CaptionFilePath()),
              (std::vector<std::string>{"[00:01.00]one", "[00:02.00]two", "new", "[00:10.00]Hello", "[00:05.00]five"}));
}

TEST_F(CaptionEditing, InsertIntoAnEmptyLyricList)
{
    load("empty.lrc", {});
    answerCaption("first");
    form->EButtonInsertClick();
    EXPECT_EQ(lines(), std::vector<std::string>{"first"});
    EXPECT_EQ(form->captionRow(0), (CaptionRow{1, "first", "", 0}));
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
}

TEST_F(CaptionEditing, ImportReplacesTheLinesOfAProjectAndKeepsItsSettings)
{
    load("show.lpf", {"[FontEffect]", "Align=3", "[Content]", "old"});
    // The ideographic spaces at both ends are dropped, the one between words becomes two plain
    // spaces, and the blank line is kept as a caption of its own.
    const std::string script = file("script.txt", {"　　第一幕　开场", "", "  尾声　"});
    app.prompts.records.clear();
    app.prompts.fileAnswers = {script};
    form->EButtonInputClick();
    EXPECT_EQ(app.prompts.records.front().kind, "open");
    EXPECT_EQ(app.prompts.records.front().text, "文本文件(*.txt);;所有文件(*.*) (*)");
    EXPECT_EQ(lines(), (std::vector<std::string>{"第一幕  开场", "", "尾声"}));
    EXPECT_EQ(rowTexts(), lines());
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);
    // Align=3 came from the project's own header, so an import must replace only the content and
    // not load other settings.
    EXPECT_EQ(form->Windows->FontForm->Effects.Align, 3);

    // A script that cannot be read is reported by name and changes nothing: the list still shows the
    // lines, which a save writes.
    ASSERT_TRUE(form->saveCaptionEdits());
    const std::string shown = home() + "missing.txt", folder = home() + "folder.txt";
    // Covers both ways a path can fail: one with nothing behind it and one that is a folder.
    std::filesystem::create_directories(folder);
    for (const std::string& unreadable : {shown, folder}) {
        app.prompts.fileAnswers = {unreadable};
        form->EButtonInputClick();
        EXPECT_THAT(lastMessage(), ::testing::HasSubstr("无法读取 " + unreadable));
        EXPECT_EQ(form->Caption.CaptionChanged(), 0);
        EXPECT_EQ(lines(), (std::vector<std::string>{"第一幕  开场", "", "尾声"}));
        EXPECT_EQ(rowTexts(), lines());
    }
}

TEST_F(CaptionEditing, FullTextEditReplacesEveryLine)
{
    load("song.lrc", {"[00:01.00]one", "[00:02.00]two", "[00:03.00]three"});
    app.prompts.modalScript = [](QDialog& d) {
        auto& editor = static_cast<TEditForm&>(d);
        editor.show(); // as the modal run would
        EXPECT_EQ(editor.StatusPanel0->text(), "共 3 句字幕");
        EXPECT_EQ(editor.RichEdit1->font().family(), "宋体");
        // If the text came up selected, the first key typed would replace the whole script.
        EXPECT_FALSE(editor.RichEdit1->textCursor().hasSelection());
        EXPECT_EQ(editor.RichEdit1->textCursor().position(), 0);
        // The last newline ends the third line and does not begin a fourth, so three lines come
        // back. The header has no caption, so only two rows are shown.
        editor.RichEdit1->setPlainText("[ti:Song]\n[00:01.00]eins\n[00:04.00]vier\n");
        editor.hide();
        return int(QDialog::Accepted);
    };
    form->EButtonEditClick();
    EXPECT_EQ(lines(), (std::vector<std::string>{"[ti:Song]", "[00:01.00]eins", "[00:04.00]vier"}));
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"eins", "vier"}));
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);

    // The header line gives no row, so row 1 still edits the line that shows it.
    select(1);
    form->EButtonDeleteClick();
    EXPECT_EQ(lines(), (std::vector<std::string>{"[ti:Song]", "[00:01.00]eins"}));
}

TEST_F(CaptionEditing, FullTextEditWithoutAChangeLeavesTheLinesAsTheyWere)
{
    // These lists are hard to tell apart or keep once they pass through a text box: no line
    // against one blank line, blank lines at the end, tabs and outer blanks, and a byte that is
    // not valid text. An untouched edit must give back the original lines, not a copy rebuilt from
    // the box.
    const std::vector<CaptionLines> cases = {
        {"a", ""}, {""}, {"a", "", ""}, {"", "a"}, {"  a  ", "\tb"}, {"a", "\x81 lone lead byte"}, {}};
    app.prompts.modalScript = [](QDialog& d) {
        d.show(); // as the modal run would
        d.hide();
        return int(QDialog::Accepted);
    };
    load("show.txt", {"x"});
    for (const CaptionLines& c : cases) {
        // The document is replaced directly under the same path, because some of these lists could
        // not be told apart after a trip through a file.
        form->Caption = CaptionDocument(form->Caption.CaptionFilePath(), c);
        form->EButtonEditClick();
        EXPECT_EQ(form->Caption.CaptionLines(), c) << ::testing::PrintToString(c);
        EXPECT_EQ(captionRowCount(), int(c.size()));
        EXPECT_FALSE(form->Caption.CaptionChanged()) << "no save question for an edit that changed nothing";
    }
}

TEST_F(CaptionEditing, EditorCommandsNeedASelectionOrClipboardText)
{
    TEditForm& editor = *form->Windows->EditForm;
    editor.setLines({"abc", "def"});
    QApplication::clipboard()->clear();
    // The enabled state is worked out when the menu pops up, so this has to be called again after
    // the selection or the clipboard changes.
    editor.PopupMenu1Popup();
    EXPECT_FALSE(editor.EMenuCut->isEnabled() || editor.EMenuCopy->isEnabled() || editor.EMenuDelete->isEnabled() ||
                 editor.EMenuPaste->isEnabled());
    // Called directly although its menu item is disabled: with no selection it must leave the text
    // alone.
    editor.EMenuDeleteClick();
    EXPECT_EQ(editor.lines(), (QStringList{"abc", "def"}));

    QTextCursor cursor = editor.RichEdit1->textCursor();
    cursor.setPosition(0);
    // Moving the position with KeepAnchor selects characters 0 to 3, the whole word abc but not
    // its line end. The cut therefore leaves an empty first line.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    editor.RichEdit1->setTextCursor(cursor);
    editor.EMenuCutClick();
    editor.PopupMenu1Popup();
    EXPECT_TRUE(editor.EMenuPaste->isEnabled());
    EXPECT_FALSE(editor.EMenuCut->isEnabled());
    editor.EMenuSelectAllClick();
    editor.EMenuPasteClick();
    EXPECT_EQ(editor.lines(), QStringList{"abc"});
    // One undo takes back the paste over the full selection as a single step. The earlier cut
    // stays, so the first line is still empty.
    editor.EMenuUndoClick();
    EXPECT_EQ(editor.lines(), (QStringList{"", "def"}));
}

TEST_F(CaptionEditing, SaveWritesByKindAndReportsAFailedWrite)
{
    const struct {
        const char* name;
    } cases[] = {{"show.txt"}, {"song.lrc"}, {"show.lpf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.name, std::string(c.name).ends_with(".lpf") ? std::vector<std::string>{"[Content]", " a", ""}
                                                         : std::vector<std::string>{" a", "[00:02.00]b"});
        // Leaves a real edit pending in each kind of file, so that the save has something to write
        // and a failure has something to keep.
        select(0);
        form->EButtonDeleteClick();
        const std::string path = form->Caption.CaptionFilePath();
        // The file has to go first, since no folder can be created where a file of the same name
        // stands. The child folder then keeps the path from being an empty directory, which would
        // be easier to replace.
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/taken"); // a folder in the file's place
        app.prompts.records.clear();
        form->EButtonSaveClick();
        EXPECT_EQ(app.prompts.records.size(), 1u);
        EXPECT_THAT(lastMessage(), ::testing::HasSubstr("无法写入 " + path));
        EXPECT_EQ(form->Caption.CaptionChanged(), 1);

        // With the obstacle gone the same edit is saved by a second click, which shows that the
        // failed attempt lost nothing.
        std::filesystem::remove_all(path);
        form->EButtonSaveClick();
        EXPECT_EQ(form->Caption.CaptionChanged(), 0);
        // Each kind is read back with its own reader, so the comparison covers what that format
        // stores and not just the raw text.
        CaptionLines reread = std::string(c.name).ends_with(".lpf") ? readLpfFile(path)->lines
                              : std::string(c.name).ends_with(".lrc") ? readLrcFile(path).value()
                                                                     : readTxtFile(path).value();
        EXPECT_EQ(reread, form->Caption.CaptionLines());
    }
}

// After any sequence of edits the saved file, read back, shows exactly the rows the list showed, and each
// edit changed the line of the row it was given.
TEST_F(CaptionEditing, EveryEditChangesTheLineItsRowShows)
{
    enum class Then { Modify, Delete, Stamp };
    file("song.mp3");
    // The fake library takes a length in bytes for each path; this makes the song 300 seconds
    // long. It is registered before the lyric file is loaded, which then finds its audio.
    audio.files[home() + "song.mp3"] = kAudioBytesPerSecond * 300;
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } files[] = {{"song.lrc", {"[00:01.00]A", "[00:02.00]B", "[00:03.00]C"}}, {"show.txt", {"A", "B", "C"}}};
    // Two files, three inserted texts and three follow-up edits make 18 rounds, less the three
    // that would stamp a text file. An inserted header such as [ti:x] adds a line but no row to a
    // lyric file, which shifts lines against rows and would expose an edit that mixed up the two.
    for (const auto& f : files)
        for (const char* inserted : {"", "[ti:x]", "plain"})
            for (Then then : {Then::Modify, Then::Delete, Then::Stamp}) {
                const bool lyric = std::string(f.name).ends_with(".lrc");
                if (then == Then::Stamp && !lyric)
                    continue;
                SCOPED_TRACE(std::string(f.name) + " after inserting \"" + inserted + "\", then " +
                             std::to_string(int(then)));
                load(f.name, f.lines);
                // Finds a row by its text because the insert may or may not have added a row in
                // front of it, so a fixed index would be wrong in some rounds. It returns -1 when
                // no row shows the text.
                auto rowShowing = [&](const std::string& text) {
                    const std::vector<std::string> texts = rowTexts();
                    const auto at = std::find(texts.begin(), texts.end(), text);
                    return at == texts.end() ? -1 : int(at - texts.begin());
                };
                select(rowShowing("B"));
                answerCaption(inserted);
                form->EButtonInsertClick();
                ASSERT_GE(rowShowing("B"), 0);
                // Selected anew, since the insert moves the selection to the line it added when
                // that line has a row.
                select(rowShowing("B"));
                switch (then) {
                case Then::Modify:
                    answerCaption("B-edited", lyric ? "[00:02.00]" : "");
                    form->EButtonModifyClick();
                    EXPECT_GE(rowShowing("B-edited"), 0);
                    break;
                case Then::Delete: form->EButtonDeleteClick(); break;
                case Then::Stamp:
                    form->EButtonRecordStartClick();
                    // 65 seconds into the song is one minute and five seconds, hence the key
                    // [01:05.00].
                    audio.find(form->AudioStream)->position = 65 * kAudioBytesPerSecond;
                    form->ListView1Click();
                    form->EButtonRecordStopClick();
                    EXPECT_EQ(form->captionRow(rowShowing("B")).key, "[01:05.00]");
                    break;
                }
                if (then != Then::Stamp) {
                    EXPECT_EQ(rowShowing("B"), -1);
                }
                EXPECT_GE(rowShowing("A"), 0);
                EXPECT_GE(rowShowing("C"), 0);
                // Numbers, texts and keys; the source line each row carries is the list's own business.
                auto seen = [](const CaptionRows& rows) {
                    std::vector<std::string> out;
                    for (const CaptionRow& r : rows)
                        out.push_back(std::to_string(r.number) + "|" + r.text + "|" + r.key);
                    return out;
                };
                // Taken before the save, so the file is compared with what the operator saw and
                // not with a list refreshed by saving.
                const CaptionRows shown = form->captionRows();
                form->EButtonSaveClick();
                const std::string path = form->Caption.CaptionFilePath();
                EXPECT_EQ(seen(lyric ? FillLrcRows(readLrcFile(path).value())
                                     : FillTxtRows(readTxtFile(path).value(), 0, 2)),
                          seen(shown));
            }
}

TEST_F(CaptionEditing, ALyricFileKeepsItsHeaderLinesByteForByte)
{
    const std::string stored = readBytes(captionFixture("lyric-header.lrc"));
    const std::string path = home() + "song.lrc";
    // Written as raw bytes and not through a text helper, so that header, line ends and encoding
    // are exactly those of the stored fixture.
    writeBytes(path, stored);
    add(path);
    ASSERT_EQ(rowTexts(), (std::vector<std::string>{"第一句", "第二句", "第三句"}));
    select(1);
    answerCaption("第二句改", "[00:02.00]");
    form->EButtonModifyClick();
    form->EButtonSaveClick();
    // The expected file is the stored one with a single replacement in GBK bytes. Any other
    // difference, such as a dropped header or a changed line end, makes the comparison fail.
    std::string expected = stored;
    const std::string before = utf8ToAnsiLossy("第二句"), after = utf8ToAnsiLossy("第二句改");
    expected.replace(expected.find(before), before.size(), after);
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(CaptionEditing, AUtf8FileShowsItsTextAndIsSavedAsUtf8)
{
    const std::string path = home() + "notes.txt";
    writeBytes(path, "晨光\r\nb\r\n");
    add(path);
    ASSERT_EQ(rowTexts(), (std::vector<std::string>{"晨光", "b"}));
    select(1);
    answerCaption("午后");
    form->EButtonModifyClick();
    form->EButtonSaveClick();
    // There was no byte order mark in the file, and none is added by the save.
    EXPECT_EQ(readBytes(path), "晨光\r\n午后\r\n");

    // A UTF-8 script brings characters GBK lacks along.
    writeBytes(home() + "script.txt", "\xEF\xBB\xBF한글　第一幕\r\n");
    // The script starts with a byte order mark while the open file has none. The mark is not
    // carried into the captions, and the ideographic space becomes two plain ones.
    app.prompts.fileAnswers = {home() + "script.txt"};
    form->EButtonInputClick();
    form->EButtonSaveClick();
    EXPECT_EQ(readBytes(path), "한글  第一幕\r\n");
}

// The open file is saved in the form it was read in, whatever the file before it was; a project written
// to another path is a new file, in GBK.
TEST_F(CaptionEditing, EachFileIsSavedInTheEncodingItWasReadIn)
{
    // Builds UTF-16 with the mark FF FE and the low byte first: the opening bracket U+005B becomes
    // 5B 00. QString already holds UTF-16 units, so no further conversion is needed.
    auto utf16le = [](const std::string& utf8) {
        std::string bytes = "\xFF\xFE";
        for (QChar unit : QString::fromStdString(utf8))
            bytes += {static_cast<char>(unit.unicode() & 0xFF), static_cast<char>(unit.unicode() >> 8)};
        return bytes;
    };
    const struct {
        const char* name;
        std::string stored;
        TextEncoding::Form form;
    } cases[] = {
        {"a.txt", "晨光\r\n午后\r\n", TextEncoding::Utf8},
        {"b.txt", utf8ToAnsiLossy("晨光\r\n午后\r\n"), TextEncoding::Gbk},
        {"c.lrc", utf16le("[00:01.00]晨光\r\n[00:02.00]午后\r\n"), TextEncoding::Utf16Le},
        {"d.lrc", "\xEF\xBB\xBF[00:01.00]晨光\r\n[00:02.00]午后\r\n", TextEncoding::Utf8Bom},
        {"e.lpf", "[Content]\r\n晨光\r\n午后\r\n", TextEncoding::Utf8},
        {"f.lpf", utf8ToAnsiLossy("[Content]\r\n晨光\r\n午后\r\n"), TextEncoding::Gbk},
    };
    // The files are opened one after another in the same window, so an encoding left over from the
    // previous file would be caught at the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home() + c.name;
        writeBytes(path, c.stored);
        add(path);
        ASSERT_EQ(rowTexts(), (std::vector<std::string>{"晨光", "午后"}));
        const bool lyric = std::string(c.name).ends_with(".lrc");
        select(1);
        answerCaption("黄昏", lyric ? "[00:02.00]" : "");
        form->EButtonModifyClick();
        form->EButtonSaveClick();
        // Read with a fresh document, so the form is detected from the saved bytes and not taken
        // from the window's own state.
        const CaptionDocument saved = CaptionDocument::read(path, {}).value();
        EXPECT_EQ(saved.CaptionEncoding().form, c.form);
        EXPECT_EQ(saved.rows().at(1).text, "黄昏");
        if (std::string(c.name).ends_with(".lpf")) {
            // For e.lpf the open document is UTF-8, so the copy proves that the encoding does not
            // travel to a new path.
            const std::string copy = home() + "copy.lpf";
            ASSERT_TRUE(form->SaveLpfFile(copy));
            EXPECT_EQ(readLpfFile(copy).value().encoding.form, TextEncoding::Gbk);
        }
    }
}

// A lyric file of 2500 distinct Hangul syllables, none of which GBK has: one line edited and saved, every
// other line comes back byte for byte, and nothing anywhere became "?".
TEST_F(CaptionEditing, ALyricFileOfManyCharactersGbkLacksKeepsEveryOtherLine)
{
    std::vector<std::string> lines;
    // The syllables run from U+AC00 to U+B5C3, ten to a line for 250 lines. Each occurs once, so a
    // lost or swapped character cannot hide behind an equal one.
    char32_t syllable = 0xAC00;
    for (int i = 0; i < 250; ++i) {
        std::string text;
        for (int k = 0; k < 10; ++k) {
            // Encodes by hand as three UTF-8 bytes, which is right for U+0800 to U+FFFF: U+AC00
            // becomes EA B0 80.
            const char32_t c = syllable++;
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d.00]", i / 60, i % 60);
        lines.push_back(stamp + text);
    }
    std::string stored;
    for (const std::string& line : lines)
        stored += line + "\r\n";
    const std::string path = home() + "hangul.lrc";
    writeBytes(path, stored);
    add(path);
    ASSERT_EQ(captionRowCount(), 250);
    select(100);
    // The tag repeats the stamp the line already has, so the added exclamation mark is the only
    // change to the file.
    answerCaption(rowText(100) + "!", "[01:40.00]");
    form->EButtonModifyClick();
    ASSERT_EQ(app.prompts.messageTexts(), std::vector<std::string>{});
    form->EButtonSaveClick();
    const std::string saved = readBytes(path);
    // The source text has no question mark, so one in the saved file would be a character replaced
    // on the way.
    EXPECT_EQ(saved.find('?'), std::string::npos);
    lines[100] += "!";
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\r\n";
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(rowText(249), lines[249].substr(10));
}

TEST_F(CaptionEditing, TextAGbkFileCannotHoldIsRefusedNamingTheCharactersAndStaysInTheDialog)
{
    // The dialog gets the text typed; refused, it comes back holding that text, and is cancelled.
    auto typeOnce = [&](const char* text) {
        // The run counter lives inside the script, so each call of typeOnce starts again at 0 and
        // the lambda has to be mutable. The first run accepts the text, the second one checks and
        // cancels.
        app.prompts.modalScript = [this, text, runs = 0](QDialog& d) mutable {
            auto* caption = dynamic_cast<TCaptionForm*>(&d);
            TEditForm* editor = caption ? nullptr : &static_cast<TEditForm&>(d);
            const QString typed = QString::fromUtf8(text);
            if (runs++ == 0) {
                if (caption)
                    caption->Edit1->setText(typed);
                else
                    editor->RichEdit1->setPlainText(typed);
                return int(QDialog::Accepted);
            }
            EXPECT_EQ(caption ? caption->Edit1->text() : editor->RichEdit1->toPlainText(), typed);
            // The message list was emptied before the command, so exactly one entry means the
            // refusal came between the two runs of the dialog.
            EXPECT_EQ(app.prompts.messageTexts().size(), 1u) << "refused before the dialog came back";
            return int(QDialog::Rejected);
        };
    };
    // The message names each character once, in order of first appearance: x한y글한 gives 한글. Letters
    // that GBK can hold are not listed.
    const struct {
        const char* name;
        Command command;
        const char* typed;
        const char* named;
    } cases[] = {
        {"insert", &TMainForm::EButtonInsertClick, "한", "한"},
        {"modify", &TMainForm::EButtonModifyClick, "x한y글한", "한글"},
        {"full-text edit", &TMainForm::EButtonEditClick, "a\n한\n😀글", "한😀글"},
    };
    load("show.txt", {"a"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(0);
        typeOnce(c.typed);
        app.prompts.records.clear();
        (form->*c.command)();
        EXPECT_EQ(app.prompts.messageTexts(),
                  std::vector<std::string>{"字幕文件 " + home() + "show.txt 无法保存这些字符：" + c.named});
        EXPECT_EQ(lines(), std::vector<std::string>{"a"});
        EXPECT_EQ(form->Caption.CaptionChanged(), 0);
    }

    // A UTF-8 script of characters GBK lacks is refused the same way, before the list changes.
    writeBytes(home() + "script.txt", "\xEF\xBB\xBF한글　第一幕\r\n");
    // An import has no dialog to come back to, so the refusal is a single message and the old
    // lines stay.
    app.prompts.fileAnswers = {home() + "script.txt"};
    app.prompts.records.clear();
    form->EButtonInputClick();
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"剧本未导入。字幕文件 " + home() + "show.txt 无法保存这些字符：한글"});
    EXPECT_EQ(lines(), std::vector<std::string>{"a"});
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"a"});
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);

    // A UTF-8 file holds them and saves them as typed.
    const std::string path = home() + "notes.txt";
    writeBytes(path, "晨光\r\n");
    add(path);
    // The insert goes in front of the selected first row, so the new line comes before 晨光 in the
    // list and in the file.
    answerCaption("한글");
    form->EButtonInsertClick();
    EXPECT_EQ(form->ListView1->topLevelItem(0)->text(1), "한글");
    // Edited again, the line keeps them.
    select(0);
    app.prompts.modalScript = [](QDialog& d) {
        auto& dialog = static_cast<TCaptionForm&>(d);
        EXPECT_EQ(dialog.Edit1->text(), "한글");
        dialog.Edit1->setText(dialog.Edit1->text() + "!");
        return int(QDialog::Accepted);
    };
    form->EButtonModifyClick();
    form->EButtonSaveClick();
    EXPECT_EQ(readBytes(path), "한글!\r\n晨光\r\n");
}

// Starts each test with a lyric file whose song is known to the fake audio library. The last
// caption has no time, so a stamp that lands there by mistake is visible.
class TimeRecording : public CaptionEditing {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, because the file, audio and load helpers work on
        // what it creates. The song is registered before the lyric file is loaded, so that loading
        // finds it.
        CaptionEditing::SetUp();
        file("song.mp3");
        audio.files[home() + "song.mp3"] = kAudioBytesPerSecond * 300;
        load("song.lrc", {"[00:00.00]one", "[00:09.00]two", "three"});
    }
    // Valid only while the form has an open stream, since the result of find is used without a
    // check.
    FakeAudioLib::FakeStream& stream() { return *audio.find(form->AudioStream); }
    // Converts seconds to the byte position that the fake stream keeps; the cast drops any part of
    // a byte.
    void playTo(double seconds) { stream().position = uint64_t(seconds * kAudioBytesPerSecond); }
};

TEST_F(TimeRecording, StepsAndClicksStampThePlayTime)
{
    ASSERT_EQ(form->PlayState, 1);
    // Left-over times that starting a recording has to clear.
    form->CaptionTimes = {1, 2};
    form->EButtonRecordStartClick();
    EXPECT_EQ(form->PlayState, 4);
    EXPECT_TRUE(form->CaptionTimes.empty());
    EXPECT_EQ(audio.calls.back(), "restart " + std::to_string(form->AudioStream));
    EXPECT_TRUE(form->EButtonRecordStop->isEnabled());
    EXPECT_FALSE(form->EButtonInsert->isEnabled());

    // The stamp uses whole seconds and drops the rest: 65.9 gives [01:05.00], not 01:06. The step
    // moves from row 0 to row 1 and stamps the row it arrives at.
    playTo(65.9);
    form->StepCaption(1);
    EXPECT_EQ(form->captionRow(1).key, "[01:05.00]");
    EXPECT_EQ(lines()[1], "[01:05.00]two");
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);

    playTo(70);
    select(0);
    // A click stamps the selected row even though no step is taken, here with 70 seconds as
    // [01:10.00].
    form->ListView1Click();
    EXPECT_EQ(lines()[0], "[01:10.00]one");
    // Selecting alone does not stamp: the key of this row is still empty after both calls.
    select(2);
    form->StepCaption(1); // the last row: no move, no stamp
    EXPECT_EQ(form->captionRow(2).key, "");

    form->EButtonRecordStopClick();
    EXPECT_EQ(form->PlayState, 1);
    const std::string h = std::to_string(form->AudioStream);
    // Looks at the last two calls in order: the stream is stopped first and then set back to its
    // start.
    EXPECT_EQ(std::vector<std::string>(audio.calls.end() - 2, audio.calls.end()),
              (std::vector<std::string>{"stop " + h, "seek " + h + " 0"}));

    // Not recording: a click only selects.
    form->ListView1Click();
    EXPECT_EQ(form->captionRow(2).key, "");

    form->EButtonSaveClick();
    // The saved rows keep the order of the source lines although the first now has a later time
    // than the second.
    const CaptionRows reread = FillLrcRows(readLrcFile(form->Caption.CaptionFilePath()).value());
    EXPECT_EQ(reread[0].key, "[01:10.00]");
    EXPECT_EQ(reread[1].key, "[01:05.00]");
}

TEST_F(TimeRecording, StartNeedsALyricFileWithItsAudio)
{
    // Without audio the start does nothing and shows no message, while a file of the wrong kind is
    // named as the reason below.
    form->AudioFilePath.clear();
    form->EButtonRecordStartClick();
    EXPECT_EQ(form->PlayState, 1);
    EXPECT_TRUE(app.prompts.messageTexts().empty());

    load("show.txt", {"a"});
    // The path is set by hand so that the kind of file is the only thing left to refuse.
    form->AudioFilePath = home() + "song.mp3";
    form->EButtonRecordStartClick();
    EXPECT_EQ(lastMessage(), "只有歌词文件才能录制播放时间。");
    EXPECT_EQ(form->PlayState, 1);
}

TEST_F(TimeRecording, TheEndOfTheAudioAndClosingTheWindowEndTheRecording)
{
    form->EButtonRecordStartClick();
    ASSERT_EQ(form->PlayState, 4);
    stream().state = kAudioStopped;
    // The timer handler notices that the stream has stopped by itself and ends the recording. It
    // is called directly, so the test need not wait for a tick.
    form->TimerSpectrumTimer();
    EXPECT_EQ(form->PlayState, 1);
    EXPECT_FALSE(form->EButtonRecordStop->isEnabled());

    // Recording can be started again after the audio ran out, which gives the close a running one
    // to end.
    form->EButtonRecordStartClick();
    ASSERT_EQ(form->PlayState, 4);
    form->FormClose();
    EXPECT_EQ(form->PlayState, 1);
    EXPECT_EQ(stream().state, kAudioStopped);
}

TEST_F(CaptionEditing, LeavingTheEditPageSavesOrThrowsAwayTheEdits)
{
    load("show.txt", {"a", "b"});
    const std::string path = form->Caption.CaptionFilePath();
    showPage(1);
    // Leaves the list with b alone and one edit pending. The ASSERT inside leaves only this
    // lambda.
    auto edit = [&] {
        select(0);
        form->EButtonDeleteClick();
        ASSERT_EQ(form->Caption.CaptionChanged(), 1);
    };

    edit();
    app.prompts.records.clear();
    app.prompts.messageAnswers = {PromptAnswer::No};
    showPage(0);
    EXPECT_EQ(app.prompts.records.back().text, "当前字幕已经修改，是否保存？");
    EXPECT_EQ(app.prompts.records.back().title, "询问");
    // Answering No reads the file from disk again, so the deleted line is back in both the
    // document and the list.
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rowTexts(), lines());
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);

    showPage(1);
    edit();
    showPage(0); // yes
    EXPECT_EQ(fileLines(path), std::vector<std::string>{"b"});
    EXPECT_EQ(form->Caption.CaptionChanged(), 0);

    // A failed write is reported and the edits stay pending.
    showPage(1);
    edit();
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/taken"); // a folder in the file's place
    app.prompts.records.clear();
    showPage(0);
    // Two entries are the question and the report of the failed write. Clearing the mark here
    // would lose the edit without another question.
    EXPECT_EQ(app.prompts.records.size(), 2u);
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);

    // So does a text file that can no longer be read back when the edits are thrown away.
    showPage(1);
    app.prompts.records.clear();
    app.prompts.messageAnswers = {PromptAnswer::No};
    showPage(0);
    // Again the question and one report, this time because the file cannot be read. Dropping the
    // edits anyway would leave the list with nothing to show in their place.
    EXPECT_EQ(app.prompts.records.size(), 2u);
    EXPECT_EQ(form->Caption.CaptionChanged(), 1);

    // Unchanged: no question.
    std::filesystem::remove_all(path);
    // The path is free again, so the pending edit can be saved. Only then does changing the page
    // ask nothing.
    ASSERT_TRUE(form->saveCaptionEdits());
    showPage(1);
    app.prompts.records.clear();
    showPage(0);
    EXPECT_TRUE(app.prompts.records.empty());
}

// Every way out of a file with edits pending asks once; the edits go to their own file or nowhere.
TEST_F(CaptionEditing, PendingEditsAreSettledOnEveryWayOutOfTheirFile)
{
    // Six ways out with two answers each make twelve rounds that run on the same window, so every
    // round first restores the files, the playlist and the page.
    enum class Way { New, Open, AnotherEntry, Tab, PlayModeNext, Close };
    const std::string a = file("a.txt", {"a1", "a2"}), b = file("b.txt", {"b1"});
    const std::string list = home() + "other.lft";
    writeBytes(list, b + "\r\n");
    // The starting bytes are kept so that a save into the wrong file is found in whichever file it
    // hits.
    const std::string aStored = readBytes(a), bStored = readBytes(b), listStored = readBytes(list);
    form->ComboBoxPlayMode->setCurrentIndex(kLoopList);
    form->CheckBoxAutoCaption->setChecked(true);
    for (Way way : {Way::New, Way::Open, Way::AnotherEntry, Way::Tab, Way::PlayModeNext, Way::Close})
        for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
            SCOPED_TRACE("way " + std::to_string(int(way)) + (answer == PromptAnswer::Yes ? ", yes" : ", no"));
            // A round answered Yes has written its edit into a.txt, so the file must be restored
            // before it is loaded again.
            writeBytes(a, aStored);
            form->PageControl1->setCurrentIndex(0);
            form->MenuNewClick();
            add(a);
            add(b);
            // Adding entries marks the playlist as changed. Without this reset, New and Open would
            // also ask about the playlist and take the queued answer.
            form->PlaylistChanged = 0;
            form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(0));
            ASSERT_EQ(form->Caption.CaptionFilePath(), a);
            showPage(1);
            select(0);
            form->EButtonDeleteClick();
            ASSERT_EQ(form->Caption.CaptionChanged(), 1);
            // Tab and the play timer move to the next entry only while playing, so these two ways
            // need play state 2 first.
            if (way == Way::Tab || way == Way::PlayModeNext) {
                form->CButtonPlayClick(); // F1 works from the edit page
                ASSERT_EQ(form->PlayState, 2);
            }
            app.prompts.records.clear();
            app.prompts.messageAnswers = {answer};
            switch (way) {
            case Way::New: form->MenuNewClick(); break;
            case Way::Open:
                app.prompts.fileAnswers = {list};
                form->MenuOpenClick();
                break;
            case Way::AnotherEntry:
                form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1));
                break;
            case Way::Tab: {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                tab.setTimestamp(int(answer) + 1); // another key press than the last one
                QApplication::sendEvent(form->ListView1, &tab);
                break;
            }
            case Way::PlayModeNext: form->TimerAutoPlayTimer(); break;
            case Way::Close: form->FormCloseQuery(); break;
            }
            // Counted by text and not by the number of records, since other messages may appear on
            // some ways out; the question itself must come exactly once.
            const std::vector<std::string> asked = app.prompts.messageTexts();
            EXPECT_EQ(std::count(asked.begin(), asked.end(), "当前字幕已经修改，是否保存？"), 1);
            // Yes writes the one line left after the delete, and No leaves the bytes as they were.
            // The other file and the playlist are unchanged either way.
            EXPECT_EQ(readBytes(a), answer == PromptAnswer::Yes ? "a2\r\n" : aStored);
            EXPECT_EQ(readBytes(b), bStored);
            EXPECT_EQ(readBytes(list), listStored);
            // New empties the playlist and Close loads nothing, so only the other four ways end
            // with b open.
            if (way != Way::Close && way != Way::New) {
                EXPECT_EQ(form->Caption.CaptionFilePath(), b);
                EXPECT_EQ(rowTexts(), std::vector<std::string>{"b1"});
            }
            EXPECT_EQ(form->Caption.CaptionChanged(), 0);
            form->CButtonStopClick();
        }
}

TEST_F(CaptionEditing, EditsWhoseSaveFailsKeepTheirFileOpen)
{
    const std::string a = file("a.txt", {"a1", "a2"}), b = file("b.txt", {"b1"});
    add(a);
    add(b);
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(0));
    select(0);
    form->EButtonDeleteClick();
    // A folder in the file's place: the save cannot replace it.
    std::filesystem::remove(a);
    std::filesystem::create_directories(a + "/taken");
    form->show();
    form->ComboBoxPlayMode->setCurrentIndex(kLoopList);
    form->CheckBoxAutoCaption->setChecked(true);
    form->UpDown1->setValue(10); // a second between files
    // Each action is one the operator could use to leave a. They run in turn on the same window
    // with the same unsaved edit, so none of them may settle or lose it for the next.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"another entry", [&] { form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1)); }},
        {"the play mode's next entry",
         [&] {
             form->CButtonPlayClick();
             form->TimerAutoPlayTimer(); // a's last caption
             EXPECT_FALSE(form->TimerPlayNext.isActive()) << "the entry that stayed is not played again";
             form->CButtonStopClick();
         }},
        {"remove", [&] { form->CButtonDelClick(); }},
        {"move down", [&] { form->MPopDownClick(); }},
        {"new caption file",
         [&] {
             // Only this way opens the dialog for the kind of file, so the script is set here and
             // removed again afterwards.
             app.prompts.modalScript = [](QDialog& d) {
                 d.findChild<QRadioButton*>("RadioButtonType1")->setChecked(true);
                 return int(QDialog::Accepted);
             };
             app.prompts.fileAnswers = {home() + "new.txt"};
             form->CButtonNewClick();
             app.prompts.modalScript = {};
             // The new file is added as a third entry even though the selection cannot leave a.
             // The checks after each way therefore ask for at least two entries and look at the
             // first two.
             EXPECT_EQ(form->PlaylistFiles.size(), 3u) << "the new file gets its entry, not the selection";
             EXPECT_EQ(form->PageControl1->currentIndex(), 0);
         }},
        {"退出", [&] { form->MenuExit->trigger(); }},
        {"the close box",
         [&] {
             QCloseEvent close;
             QApplication::sendEvent(form, &close);
             EXPECT_FALSE(close.isAccepted());
         }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        app.prompts.records.clear();
        // Yes is queued anew for each way, so each one really tries to save and runs into the
        // folder.
        app.prompts.messageAnswers = {PromptAnswer::Yes};
        leave();
        EXPECT_THAT(lastMessage(), ::testing::HasSubstr("无法写入 " + a));
        EXPECT_TRUE(form->isVisible());
        ASSERT_GE(form->PlaylistFiles.size(), 2u);
        EXPECT_EQ(form->PlaylistFiles[0], a);
        EXPECT_EQ(form->PlaylistFiles[1], b);
        EXPECT_EQ(form->selectedEntryIndex(), 0);
        EXPECT_EQ(form->Caption.CaptionFilePath(), a);
        EXPECT_EQ(form->Caption.CaptionChanged(), 1);
        EXPECT_EQ(rowTexts(), std::vector<std::string>{"a2"});
        EXPECT_EQ(readBytes(b), "b1\r\n");
    }
    // Exit and the close box were both refused, so the thread must still be running; stopping it
    // before the question was settled would leave a visible window without it.
    EXPECT_FALSE(form->LedThread->Terminated());
}

TEST_F(CaptionEditing, TheFileGapDoesNotPlayBehindTheEditPage)
{
    add(file("a.txt", {"a1"}));
    add(file("b.txt", {"b1"}));
    form->ComboBoxPlayMode->setCurrentIndex(kLoopList);
    form->CheckBoxAutoCaption->setChecked(true);
    form->UpDown1->setValue(1); // 100 ms between files
    form->CButtonPlayClick();
    ASSERT_EQ(form->PlayState, 2);
    // a.txt has one caption, so a single tick reaches its end and starts the pause before b.txt.
    form->TimerAutoPlayTimer(); // the file ends: the gap runs
    ASSERT_TRUE(form->TimerPlayNext.isActive());
    ASSERT_EQ(form->Connected, 0);

    showPage(1);
    QElapsedTimer waited;
    waited.start();
    // Events are processed for 400 ms, four times the gap, so a timer that was still running would
    // have fired and started the next file.
    while (waited.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(form->PlayState, 1);
    EXPECT_EQ(form->Connected, 0) << "the link stays closed, so no frame goes to the signs";
}

// F1 plays from the edit page, and the timers go on while an edit command waits for its answer. Playing
// changes no file, so the answer is applied; when its file was left or read again meanwhile, the answer
// belongs to nothing shown: it changes nothing, and the operator is told.
TEST_F(CaptionEditing, AnAnswerIsAppliedWhilePlaybackRunsAndToldWhenItsFileWasLeft)
{
    const std::string a = file("a.txt", {"a1"}), b = file("b.txt", {"b1"});
    const std::string script = file("script.txt", {"s1"});
    add(a);
    add(b);
    form->ComboBoxPlayMode->setCurrentIndex(kLoopList);
    form->CheckBoxAutoCaption->setChecked(true);
    typeIntoEitherDialog(QDialog::Accepted);
    // Each event runs while a command is waiting for its answer. Starting the show leaves a open,
    // the timer tick replaces it with b, and the forced selection loads a afresh under the same
    // path, which the path alone would not reveal.
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        const char* told; // the reason the answer was not applied; nothing when it was
    } events[] = {
        {"the show started", [&] { form->CButtonPlayClick(); }, nullptr},
        {"the list went on to the next file",
         [&] {
             form->CButtonPlayClick();
             form->TimerAutoPlayTimer(); // a's last caption: b is loaded
         },
         "已经关闭"},
        {"the file was read again", [&] { form->forceSelectEntry(0); }, "重新读入"},
    };
    const struct {
        const char* name;
        Command command;
        std::vector<std::string> applied; // a's rows when the answer is applied
    } commands[] = {{"import", &TMainForm::EButtonInputClick, {"s1"}},
                    {"full edit", &TMainForm::EButtonEditClick, {"typed"}},
                    {"insert", &TMainForm::EButtonInsertClick, {"typed", "a1"}},
                    {"modify", &TMainForm::EButtonModifyClick, {"typed"}},
                    {"delete", &TMainForm::EButtonDeleteClick, {}}};
    for (const auto& c : commands)
        for (const auto& event : events) {
            SCOPED_TRACE(std::string(c.name) + ": " + event.name);
            form->CButtonStopClick();
            // The previous round may have left the gap timer running, and its tick would change
            // the file in the middle of this round.
            form->TimerPlayNext.stop();
            // Start from a freshly read a, its last edits thrown away.
            app.prompts.messageAnswers = {PromptAnswer::No};
            // Selecting b and then a makes sure a is read again, because selecting an entry that
            // is already current raises no change. The queued No throws away the last round's
            // edits on the way.
            form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1));
            form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(0));
            ASSERT_EQ(form->Caption.CaptionFilePath(), a);
            ASSERT_EQ(form->Caption.CaptionChanged(), 0);
            showPage(1);
            select(0);
            app.prompts.records.clear();
            // Both kinds of answer are set for each command, although a command uses only the one
            // it asks for. Assigning fresh lists also drops an answer left over from the round
            // before.
            app.prompts.fileAnswers = {script};
            app.prompts.messageAnswers = {PromptAnswer::Yes};
            app.prompts.meanwhile = event.meanwhile;
            (form->*c.command)();
            if (event.told) {
                // The message has to say that nothing was done, name the file the answer was meant
                // for, and give the reason.
                EXPECT_THAT(lastMessage(), ::testing::HasSubstr("修改没有执行"));
                EXPECT_THAT(lastMessage(), ::testing::HasSubstr(a));
                EXPECT_THAT(lastMessage(), ::testing::HasSubstr(event.told));
                EXPECT_EQ(form->Caption.CaptionChanged(), 0);
                // After the move to the next file the list shows b1, after the fresh read a1; in
                // neither case does it show the answer.
                EXPECT_EQ(rowTexts(), std::vector<std::string>{form->Caption.CaptionFilePath() == a ? "a1" : "b1"});
            } else {
                EXPECT_EQ(rowTexts(), c.applied);
                EXPECT_EQ(lines(), c.applied);
                EXPECT_EQ(form->Caption.CaptionChanged(), 1);
            }
            // Even an applied answer changes only the document in memory, so both files keep their
            // bytes until a save.
            EXPECT_EQ(readBytes(a), "a1\r\n");
            EXPECT_EQ(readBytes(b), "b1\r\n");
        }
    form->CButtonStopClick();
}

// Page Down steps the list while the insert dialog is open: the line goes where the list stands at OK.
TEST_F(CaptionEditing, AnInsertGoesInFrontOfTheRowSelectedAtOk)
{
    for (const char* name : {"show.txt", "song.lrc"}) {
        SCOPED_TRACE(name);
        load(name, {"[00:01.00]r0", "[00:02.00]r1", "[00:03.00]r2", "[00:04.00]r3"});
        showPage(1);
        select(1);
        app.prompts.modalScript = [&](QDialog& d) {
            // Moves the selection from row 1 to row 3 while the dialog is open. The new line then
            // goes in front of r3, giving r0, r1, r2, new, r3; the row noted before the dialog
            // would have put it in front of r1.
            form->StepCaption(2);
            static_cast<TCaptionForm&>(d).Edit1->setText("new");
            return int(QDialog::Accepted);
        };
        form->EButtonInsertClick();
        ASSERT_EQ(captionRowCount(), 5);
        EXPECT_EQ(rowText(3), "new");
        EXPECT_EQ(form->selectedCaptionIndex(), 3);
        EXPECT_EQ(lines().at(3), "new");
        // Throws the insert away on leaving the page, so the next file is loaded without a pending
        // question.
        app.prompts.messageAnswers = {PromptAnswer::No};
        showPage(0);
    }
}

// Neither the caption steps nor the gap between files goes on behind the edit page, also when the
// link is closed (cards that could not be reached) and closing it stops nothing.
TEST_F(CaptionEditing, ShowingTheEditPageStopsTheStepAndTheGapTimers)
{
    add(file("a.txt", {"a1"}));
    add(file("b.txt", {"b1"}));
    form->ComboBoxPlayMode->setCurrentIndex(kLoopList);
    form->CheckBoxAutoCaption->setChecked(true);
    form->UpDown1->setValue(10); // the gaps, in tenths of a second
    form->UpDown2->setValue(10);
    // The step timer runs right after play starts. One tick on a file with a single caption ends
    // it and starts the gap timer, so the second case needs one step.
    const struct {
        const char* name;
        QTimer* running;
        int steps; // caption steps run before the page is shown
    } cases[] = {{"stepping the captions", &form->TimerAutoPlay, 0}, {"the gap between files", &form->TimerPlayNext, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(0));
        form->CButtonPlayClick();
        ASSERT_EQ(form->PlayState, 2);
        for (int i = 0; i < c.steps; ++i)
            form->TimerAutoPlayTimer();
        // Set before the page is shown, so closing the link has nothing to do and the page itself
        // has to stop the timers.
        form->Connected = 0;
        ASSERT_TRUE(c.running->isActive());
        showPage(1);
        EXPECT_FALSE(form->TimerAutoPlay.isActive());
        EXPECT_FALSE(form->TimerPlayNext.isActive());
        showPage(0);
        // Brings the window back to a stopped state, so the next case starts playing from the
        // first entry again.
        form->CButtonStopClick();
    }
}

// Leaving the edit page with No reads the file again, whatever its kind: a project brings its own
// settings back, the others the default ones. One that cannot be read keeps the edits: the list shows
// the lines a save writes, and they are still marked for saving.
TEST_F(CaptionEditing, ThrownAwayEditsAreReadAgainOrKeptWhenTheFileCannotBeRead)
{
    // Three different values show where a setting came from: 1 is the default, 2 the one tried in
    // the window and 3 the project's own.
    form->DefaultEffectSettings.Align = 1;
    int n = 0;
    for (const char* kind : {".txt", ".lrc", ".lpf"})
        for (bool readable : {true, false}) {
            SCOPED_TRACE(std::string(kind) + (readable ? ", read again" : ", cannot be read"));
            // A fresh name for each of the six rounds, from show0.txt to show5.lpf, keeps the
            // folder or file of an earlier round out of the way.
            const std::string name = "show" + std::to_string(n++) + kind;
            const bool project = std::string(kind) == ".lpf";
            load(name, project ? std::vector<std::string>{"[FontEffect]", "Align=3", "[Content]", "a", "b"}
                               : std::vector<std::string>{"a", "b"});
            const std::string path = form->Caption.CaptionFilePath();
            form->Windows->FontForm->Effects.Align = 2; // a setting tried and not kept
            showPage(1);
            select(0);
            form->EButtonDeleteClick();
            ASSERT_EQ(form->Caption.CaptionChanged(), 1);
            if (!readable) {
                std::filesystem::remove(path);
                std::filesystem::create_directories(path + "/taken"); // a folder in the file's place
            }
            app.prompts.records.clear();
            app.prompts.messageAnswers = {PromptAnswer::No};
            showPage(0);
            EXPECT_EQ(form->Caption.CaptionFilePath(), path);
            if (readable) {
                EXPECT_EQ(rowTexts(), (std::vector<std::string>{"a", "b"}));
                EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
                EXPECT_EQ(form->Caption.CaptionChanged(), 0);
                // The tried value 2 must be gone after the fresh read: a project gives 3 back and
                // the other kinds give 1.
                EXPECT_EQ(form->Windows->FontForm->Effects.Align, project ? 3 : 1);
                continue;
            }
            EXPECT_THAT(lastMessage(), ::testing::HasSubstr("无法读取 " + path));
            // The list and the document must still agree on the edited state, since going back to
            // a and b in only one of them would make a later save write something other than what
            // is shown.
            EXPECT_EQ(rowTexts(), std::vector<std::string>{"b"});
            EXPECT_EQ(lines(), std::vector<std::string>{"b"});
            EXPECT_EQ(form->Caption.CaptionChanged(), 1);
            std::filesystem::remove_all(path);
            // The kept edit can still be saved once the path is free, and reading the file back
            // gives the line that was shown.
            ASSERT_TRUE(form->saveCaptionEdits());
            EXPECT_EQ(CaptionDocument::read(path, {}).value().CaptionLines(), std::vector<std::string>{"b"});
        }
}

TEST_F(CaptionEditing, ShowingEitherPageClosesTheLink)
{
    load("show.txt", {"a"});
    // The edit page comes first because setting the page that is already current raises no change.
    // Connected is set again before each switch, so both have a link to close.
    for (int page : {1, 0}) {
        form->Connected = 1;
        showPage(page);
        EXPECT_EQ(form->Connected, 0);
    }
}

} // namespace
