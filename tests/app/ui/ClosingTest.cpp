/*
 * Closes the started main window and checks what closing asks, what it writes and what it leaves
 * alone. Answers must be queued before close(), which has asked its questions and saved playlist
 * and settings by the time it returns; the results are then read back from the program folder.
 * Whether Config.ini may be written is settled by how it was read at the start, not by its state
 * at closing.
 */
#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "link/LedThread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

TEST(Closing, AChangedUntitledPlaylistIsOfferedForSavingAndReopensNextTime)
{
    struct Case {
        const char* name;
        PromptAnswer answer;
        const char* typed; // nothing typed: the save dialog is cancelled
        const char* written;
    } cases[] = {
        {"yes, plain name", PromptAnswer::Yes, "show", "show.lft"},
        {"yes, upper-case extension kept", PromptAnswer::Yes, "show.LFT", "show.LFT"},
        {"yes, other extension gets .lft", PromptAnswer::Yes, "show.txt", "show.txt.lft"},
        {"no", PromptAnswer::No, nullptr, nullptr},
        {"yes, dialog cancelled", PromptAnswer::Yes, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Each case needs a program of its own, because closing ends the link thread.
        AppFixture app;
        AppWindows* w = app.start();
        ASSERT_NE(w, nullptr);
        TMainForm& m = *w->MainForm;
        m.show();
        const fs::path entry = app.home() / "song.txt";
        std::ofstream(entry) << "a\r\n";
        // The list is filled directly and has no file name yet, so saving has to go through the
        // file dialog.
        m.PlaylistFiles = {entry.string()};
        m.PlaylistChanged = 1;
        app.prompts.messageAnswers = {c.answer};
        // The extension is recognised in either case and otherwise added, not exchanged:
        // "show.txt" is saved as "show.txt.lft".
        if (c.typed)
            app.prompts.fileAnswers = {(app.home() / c.typed).string()};
        m.close();

        ASSERT_FALSE(app.prompts.records.empty()) << c.name;
        EXPECT_EQ(app.prompts.records[0].title, "询问") << c.name;
        EXPECT_EQ(app.prompts.records[0].text, "当前列表已经发生改变，是否保存？") << c.name;
        // Read from the written file, so this also proves that the settings are saved after the
        // playlist has got its name.
        const std::string last = readConfig((app.home() / "Config.ini").string()).options.lastPlaylist;
        if (c.written) {
            EXPECT_TRUE(fs::exists(app.home() / c.written)) << c.name;
            EXPECT_EQ(last, (app.home() / c.written).string()) << c.name;
        } else {
            EXPECT_EQ(last, "") << c.name;
        }
        // The form outlives its closing and can still be asked. Cancelling the save dialog does
        // not keep the program open: the thread has ended in that case too.
        EXPECT_TRUE(m.LedThread->Terminated()) << c.name;
    }
}

TEST(Closing, AnUnchangedPlaylistAsksNothing)
{
    AppFixture app;
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    w->MainForm->show();
    w->MainForm->close();
    EXPECT_TRUE(app.prompts.records.empty());
    // The settings are written at closing even when nothing was changed.
    EXPECT_TRUE(fs::exists(app.home() / "Config.ini"));
}

TEST(Closing, AConfigFileUnreadableAtTheStartIsSaidThenAndNotOverwritten)
{
    AppFixture app;
    const fs::path config = app.home() / "Config.ini";
    fs::create_directory(config); // exists, opens, cannot be read: also for root
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    w->MainForm->show();
    ASSERT_EQ(app.prompts.messageTexts().size(), 1u);
    EXPECT_EQ(app.prompts.messageTexts()[0], "无法读取 " + config.string() + "：这是一个文件夹" +
                                                 "\n本次使用默认设置，关闭时不保存设置，" + config.string() +
                                                 "保持原样。");

    // Readable by the closing, it still holds the operator's settings, not the defaults this run used.
    fs::remove(config);
    // Light=9 marks the file as the operator's own: it would be lost if closing wrote this run's
    // settings.
    std::ofstream(config) << "[ScreenParam]\r\nLight=9\r\n";
    app.prompts.records.clear();
    w->MainForm->close();
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"设置未保存：启动时无法读取 " + config.string() + "，没有写入它。"});
    std::ifstream in(config, std::ios::binary);
    // Read in binary and compared whole, so that even a rewrite with other line ends would show.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[ScreenParam]\r\nLight=9\r\n");
}
