// The caption editor against a fake of the main window: what it asks of the window when a file is read,
// an edit whose save fails, and stepping with the lyric time recording.

#include "captions/CaptionTestFiles.h"
#include "captions/Playback.h"
#include "captions/QuietPlaybackHost.h"
#include "captions/ui/CaptionEditor.h"
#include "captions/ui/FormCaption.h"
#include "captions/ui/FormEdit.h"
#include "platform/FakeAudioLib.h"
#include "platform/Prompts.h"
#include "screens/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The window as the editor and its playback see it; every call the editor makes is noted, in order.
struct FakeWindow : CaptionEditorHost, QuietPlaybackHost {
    FakePrompts shownPrompts;
    ScreenSettings screen;
    EffectSettings effects;
    TCaptionForm captionDialog;
    TEditForm editDialog;
    bool isConnected = false;
    std::vector<std::string> calls;

    Prompts& prompts() override { return shownPrompts; }
    bool connected() override { return isConnected; }
    void menuSentClick() override
    {
        calls.push_back("link toggled");
        isConnected = !isConnected;
    }
    void refreshControls() override { calls.push_back("refresh"); }
    ScreenSettings& workingScreen() override { return screen; }
    EffectSettings& workingEffects() override { return effects; }
    void projectSettingsTaken() override
    {
        calls.push_back("settings taken, width " + std::to_string(screen.Screen[0].ScreenWidth));
    }
    void projectOpened() override { calls.push_back("project opened"); }
    void plainFileOpened() override { calls.push_back("plain file opened"); }
    void showOnScreens(const std::string& current, const std::string& next) override
    {
        calls.push_back("show '" + current + "' '" + next + "'");
    }
    void showOutcome(const QString& text) override { calls.push_back("outcome " + text.toStdString()); }
    TCaptionForm& captionForm() override { return captionDialog; }
    TEditForm& editForm() override { return editDialog; }
};

struct EditorRig {
    TempFolder folder;
    FakeWindow window;
    FakeAudioLib audio;
    Playback playback{audio, window};
    QTreeWidget list;
    CaptionEditor editor{window, playback};

    EditorRig() { editor.attachList(list); }

    // A copy of a fixture, or of the given GBK bytes, opened by the reader of its kind.
    std::string open(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder.touch(name, bytes);
        const bool read = name.ends_with(".lpf") ? editor.LoadLpfFile(path) : editor.LoadLrcFile(path);
        EXPECT_TRUE(read) << path;
        window.calls.clear();
        return path;
    }
    void select(int row) { list.setCurrentItem(list.topLevelItem(row)); }
};

} // namespace

TEST(CaptionEditor, ReadingAFileTellsTheWindowInOrderAndAFailedReadKeepsTheOpenFile)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> calls;
    } cases[] = {
        {"show.lpf", readBytes(captionFixture("written.lpf")),
         {"settings taken, width 320", "project opened", "show '' ''"}},
        {"song.lrc", "[00:01.00]a\r\n[00:02.00]b\r\n", {"plain file opened"}},
        {"show.txt", "a\r\nb\r\n", {"plain file opened"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRig r;
        const std::string path = r.folder.touch(c.name, c.bytes);
        const bool read = std::string(c.name).ends_with(".lpf") ? r.editor.LoadLpfFile(path)
                          : std::string(c.name).ends_with(".lrc") ? r.editor.LoadLrcFile(path)
                                                                 : r.editor.LoadTxtFile(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(r.window.calls, c.calls);
        EXPECT_EQ(r.editor.Caption.CaptionFilePath(), path);
        EXPECT_EQ(r.list.topLevelItemCount(), static_cast<int>(r.editor.Caption.rows().size()));

        const CaptionDocument before = r.editor.Caption;
        r.window.calls.clear();
        const std::string missing = r.folder.file(std::string("missing-") + c.name);
        EXPECT_FALSE(std::string(c.name).ends_with(".lpf") ? r.editor.LoadLpfFile(missing)
                                                           : r.editor.LoadTxtFile(missing));
        ASSERT_EQ(r.window.shownPrompts.records.size(), 1u);
        EXPECT_EQ(r.window.shownPrompts.records[0].title, kAppTitle);
        EXPECT_EQ(r.window.shownPrompts.records[0].icon, PromptIcon::Error);
        EXPECT_TRUE(r.window.calls.empty());
        EXPECT_EQ(r.editor.Caption, before);
    }
}

// The line goes in front of the row selected when the dialog is answered; its save failing is said, and
// the edit stays pending with its file, also through the save question.
TEST(CaptionEditor, AnInsertWhoseSaveFailsIsSaidAndStaysWithItsFile)
{
    EditorRig r;
    const std::string path = r.open("show.txt", "r0\r\nr1\r\nr2\r\n");
    r.select(0);
    r.window.shownPrompts.modalScript = [&](QDialog&) {
        r.editor.StepCaption(1);
        r.window.captionDialog.Edit1->setText("new");
        return int(QDialog::Accepted);
    };
    r.editor.EButtonInsertClick();
    EXPECT_EQ(r.editor.Caption.CaptionLines(), (CaptionLines{"r0", "new", "r1", "r2"}));
    EXPECT_EQ(r.editor.selectedCaptionIndex(), 1);
    EXPECT_EQ(r.list.topLevelItem(1)->text(1), "new");
    EXPECT_EQ(r.window.calls, (std::vector<std::string>{"show '' ''"}));

    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/taken"); // a folder in the file's place
    r.window.shownPrompts.records.clear();
    r.editor.EButtonSaveClick();
    ASSERT_EQ(r.window.shownPrompts.messageTexts().size(), 1u);
    EXPECT_THAT(r.window.shownPrompts.messageTexts()[0], ::testing::HasSubstr("无法写入 " + path));
    EXPECT_TRUE(r.editor.Caption.CaptionChanged());
    EXPECT_EQ(r.editor.Caption.CaptionLines(), (CaptionLines{"r0", "new", "r1", "r2"}));

    r.window.shownPrompts.messageAnswers = {PromptAnswer::Yes};
    EXPECT_FALSE(r.editor.settleCaptionEdits(false));
    EXPECT_TRUE(r.editor.Caption.CaptionChanged());
}

// Stepping stops at either end; while recording, each step and click stamps the row it lands on with the
// play time, and a step past the last row stamps nothing.
TEST(CaptionEditor, SteppingStopsAtTheEndsAndStampsWhileRecording)
{
    EditorRig r;
    r.open("song.lrc", "[00:00.00]a\r\n[00:00.00]b\r\n[00:00.00]c\r\n");
    r.select(2);
    r.editor.StepCaption(1);
    EXPECT_EQ(r.editor.selectedCaptionIndex(), 2);
    r.select(0);
    r.editor.StepCaption(-1);
    EXPECT_EQ(r.editor.selectedCaptionIndex(), 0);

    const std::string song = r.folder.touch("song.mp3", "ID3");
    r.audio.files[song] = 100'000'000;
    r.playback.AudioFilePath = song;
    r.window.isConnected = true;
    r.editor.EButtonRecordStartClick();
    EXPECT_EQ(r.playback.PlayState, 4);
    EXPECT_EQ(r.window.calls, (std::vector<std::string>{"link toggled", "refresh"}));
    r.audio.advance(r.playback.AudioStream, 65.4);

    r.editor.StepCaption(1);
    r.audio.advance(r.playback.AudioStream, 2);
    r.editor.StepCaption(1);
    r.audio.advance(r.playback.AudioStream, 2);
    r.editor.StepCaption(1);
    EXPECT_EQ(r.editor.Caption.CaptionLines(), (CaptionLines{"[00:00.00]a", "[01:05.00]b", "[01:07.00]c"}));
    EXPECT_EQ(r.list.topLevelItem(1)->text(2), "[01:05.00]");
    r.editor.ListView1Click();
    EXPECT_EQ(r.editor.captionRow(2).key, "[01:09.00]");
    EXPECT_EQ(r.list.topLevelItem(2)->text(2), "[01:09.00]");

    r.window.calls.clear();
    r.editor.EButtonRecordStopClick();
    EXPECT_EQ(r.playback.PlayState, 1);
    EXPECT_EQ(r.audio.calls.back(), "seek " + std::to_string(r.playback.AudioStream) + " 0");
    EXPECT_EQ(r.window.calls, (std::vector<std::string>{"refresh"}));
}
