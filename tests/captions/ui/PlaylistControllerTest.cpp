// The playlist controller against a fake of the main window: what opening, leaving and saving a playlist
// ask of the window, and what they leave in the list.

#include "captions/CaptionTestFiles.h"
#include "captions/Playback.h"
#include "captions/QuietPlaybackHost.h"
#include "captions/Playlist.h"
#include "captions/ui/FormNewFile.h"
#include "captions/ui/PlaylistController.h"
#include "platform/FakeAudioLib.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

struct FakePlaylistHost : PlaylistHost, QuietPlaybackHost { // the playlist tests never play
    bool editsLeave = true;        // what leaveCaptionEdits answers
    std::vector<std::string> calls; // in order

    bool leaveCaptionEdits() override
    {
        calls.push_back("leave");
        return editsLeave;
    }
    void loadCaptionFile(CaptionKind kind, const std::string& path) override
    {
        calls.push_back(std::string(kind == CaptionKind::Text ? "load text " : "load other ") + path);
    }
    void showCaptionColumns(CaptionKind) override {}
    void unloadCaptionFile() override { calls.push_back("unload"); }
    Result<CaptionDocument> createCaptionFile(const std::string&) override { return Result<CaptionDocument>::failure("x"); }
    void openCreatedCaptionFile(CaptionDocument) override {}
    void showCaptionPage() override {}
    int selectedCaptionRow() override { return -1; }
    void focusCaptionList() override { calls.push_back("focus"); }
    bool offlineDialogShown() override { return false; }
    void showBlankCaptions() override { calls.push_back("blank"); }
    void setProgress(int) override {}
    void refreshControls() override {}
    bool connected() override { return false; }
    void menuSentClick() override {}
    TNewFileForm& newFileForm() override { return newFile; }
    QWidget& mainWindow() override { return window; }

    TNewFileForm newFile;
    QWidget window;
};

class PlaylistControllerTest : public ::testing::Test {
protected:
    PlaylistControllerTest()
    {
        playlist.attach(list);
        // The window's selection wiring, without its gate: every real change reaches the controller.
        QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, &list,
                         [this](const QItemSelection& selected, const QItemSelection& deselected) {
                             for (const QModelIndex& i : deselected.indexes())
                                 if (i.column() == 0)
                                     playlist.entrySelected(list.topLevelItem(i.row()), false);
                             for (const QModelIndex& i : selected.indexes())
                                 if (i.column() == 0)
                                     playlist.entrySelected(list.topLevelItem(i.row()), true);
                         });
    }

    // A playlist of the given text files, opened through the open command.
    void openPlaylistOf(const std::vector<std::string>& names)
    {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(folder.touch(name, "一句\r\n"));
        ASSERT_TRUE(writeLftFile(folder.file("show.lft"), paths));
        prompts.fileAnswers = {folder.file("show.lft")};
        playlist.open();
        ASSERT_EQ(playlist.PlaylistFiles, paths);
        host.calls.clear();
    }

    TempFolder folder;
    FakePrompts prompts;
    FakeAudioLib audio;
    FakePlaylistHost host;
    Playback playback{audio, host};
    PlaylistController playlist{prompts, audio, playback, host};
    QTreeWidget list;
};

TEST_F(PlaylistControllerTest, OpeningShowsTheEntriesAndLoadsTheFirst)
{
    const std::string a = folder.touch("a.txt", "一句\r\n"), b = folder.touch("b.txt", "两句\r\n");
    ASSERT_TRUE(writeLftFile(folder.file("show.lft"), {a, b}));
    prompts.fileAnswers = {folder.file("show.lft")};
    playlist.open();

    EXPECT_EQ(playlist.PlaylistPath, folder.file("show.lft"));
    EXPECT_EQ(playlist.PlaylistFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(playlist.PlaylistChanged, 0);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "b.txt");
    EXPECT_EQ(playlist.selectedEntryIndex(), 0);
    // Nothing was pending, so the old file is left without a question, then the first entry is loaded.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"leave", "unload", "unload", "load text " + a, "focus"}));
    EXPECT_EQ(playback.PlayState, 1);
}

TEST_F(PlaylistControllerTest, EditsThatStayKeepTheEntriesAndTheLoadedOne)
{
    const struct {
        const char* name;
        std::function<void(PlaylistController&)> command;
    } cases[] = {
        {"remove", [](PlaylistController& p) { p.removeEntry(); }},
        {"move down", [](PlaylistController& p) { p.moveEntry(false); }},
        {"reload the selected entry", [](PlaylistController& p) { p.forceSelectEntry(0); }},
        {"new playlist", [](PlaylistController& p) { p.newPlaylist(); }},
    };
    openPlaylistOf({"a.txt", "b.txt"});
    const std::vector<std::string> files = playlist.PlaylistFiles;
    host.editsLeave = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        c.command(playlist);
        EXPECT_EQ(host.calls, std::vector<std::string>{"leave"}) << "nothing unloaded or loaded";
        EXPECT_EQ(playlist.PlaylistFiles, files);
        EXPECT_EQ(list.topLevelItemCount(), 2);
        EXPECT_EQ(playlist.selectedEntryIndex(), 0);
        EXPECT_EQ(playlist.PlaylistChanged, 0);
        EXPECT_EQ(playback.PlayState, 1);
    }
    EXPECT_EQ(prompts.records.size(), 1u) << "only the open dialog was shown";
}

TEST_F(PlaylistControllerTest, AFailedWriteIsSaidAndKeepsThePlaylistChanged)
{
    prompts.fileAnswers = {folder.touch("a.txt", "x\r\n")};
    playlist.addEntry();
    ASSERT_EQ(playlist.PlaylistChanged, 1);
    const std::string unwritable = folder.file("no/such/folder/list");
    prompts.records.clear();

    prompts.fileAnswers = {unwritable};
    playlist.saveAs();
    // The new command asks first; its save fails, so the playlist stays and nothing is unloaded.
    prompts.messageAnswers = {PromptAnswer::Yes};
    prompts.fileAnswers = {unwritable};
    host.calls.clear();
    playlist.newPlaylist();

    ASSERT_EQ(prompts.records.size(), 5u);
    for (size_t i : {1u, 4u}) {
        EXPECT_EQ(prompts.records[i].icon, PromptIcon::Error);
        EXPECT_NE(prompts.records[i].text.find(unwritable + ".lft"), std::string::npos) << prompts.records[i].text;
    }
    EXPECT_EQ(prompts.records[2].text, "当前列表已经发生改变，是否保存？");
    EXPECT_EQ(playlist.PlaylistChanged, 1);
    EXPECT_TRUE(playlist.PlaylistPath.empty());
    EXPECT_EQ(playlist.PlaylistFiles.size(), 1u);
    EXPECT_EQ(list.topLevelItemCount(), 1);
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
