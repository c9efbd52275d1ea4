/*
 * Starts the application on a prepared home folder and checks what the first shown window holds:
 * the reopened playlist, the rows and preview of its first caption, the panel sizes, and the
 * message about unreadable settings. Each test lays out its files, then puts Config.ini in place,
 * and only then calls start(), because the settings and the last playlist are taken from disk on
 * the way to the first window. The main window is reached through the pointer that start()
 * returns, which is asserted before use.
 */
#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "captions/Playlist.h"
#include "platform/Ansi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps each \r\n as two bytes, and the temporary stream closes at the end of the
    // statement, so the bytes are on disk before the next step. A missing parent folder would make
    // the write fail silently.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A Config.ini that reopens show/list.lft, written with the given lines, with the given screens used.
ConfigState configReopening(AppFixture& app, const std::string& playlist, std::array<uint8_t, 3> used)
{
    ConfigState c;
    c.screens.ScreenKind = used;
    c.options.lastPlaylist = (app.home() / "show" / "list.lft").string();
    // The folder show must exist before this helper is called.
    writeBytes(c.options.lastPlaylist, playlist);
    EXPECT_TRUE(writeConfig(app.home().string() + "/Config.ini", c));
    return c;
}

} // namespace

TEST(FirstShow, ReopensTheLastPlaylistAndRendersItsFirstCaption)
{
    AppFixture app;
    const auto show = app.home() / "show";
    std::filesystem::create_directories(show);
    writeBytes(show / "act1.txt", utf8ToAnsiLossy("第一句\r\n第二句\r\n"));
    // The third entry differs from the first only by its trailing blank, so the single expected
    // entry also shows that the blank is not trimmed: trimming it would name act1.txt a second
    // time.
    const ConfigState c = configReopening(app,
                                          (show / "act1.txt").string() + "\r\n" + (show / "missing.txt").string() +
                                              "\r\n" + (show / "act1.txt").string() + " \r\n",
                                          {1, 0, 0});
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();

    EXPECT_EQ(m.PlaylistPath, c.options.lastPlaylist);
    EXPECT_EQ(m.windowTitle().toStdString(), "Tellura -- [" + c.options.lastPlaylist + "]");
    EXPECT_EQ(m.PlaylistFiles, std::vector<std::string>{(show / "act1.txt").string()})
        << "a missing file and a line ending in a blank are skipped";
    EXPECT_EQ(m.PlayState, 1);
    ASSERT_EQ(m.ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(m.ListView1->indexOfTopLevelItem(m.ListView1->currentItem()), 0);
    // Counts preview pixels that differ from a default Rgb, so the check does not depend on exact
    // glyph shapes.
    int lit = 0;
    for (int y = 0; y < m.PreviewImage[0].height(); ++y)
        for (int x = 0; x < m.PreviewImage[0].width(); ++x)
            lit += m.PreviewImage[0].pixel(x, y) != Rgb{};
    EXPECT_GT(lit, 20) << "the first caption is rendered";
    EXPECT_EQ(m.PlaylistChanged, 0);
}

TEST(FirstShow, AMissingLastPlaylistLeavesTheWindowUntitled)
{
    AppFixture app;
    ConfigState c;
    c.options.lastPlaylist = "/nonexistent/list.lft";
    ASSERT_TRUE(writeConfig(app.home().string() + "/Config.ini", c));
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    w->MainForm->show();
    EXPECT_TRUE(w->MainForm->PlaylistPath.empty());
    EXPECT_EQ(w->MainForm->windowTitle().toStdString(), "Tellura -- [未命名.lft]");
    EXPECT_TRUE(app.prompts.records.empty());
}

TEST(FirstShow, PanelsHaveTheirLaidOutSizesAndLyricColumnsFit)
{
    AppFixture app;
    const auto show = app.home() / "show";
    std::filesystem::create_directories(show);
    writeBytes(show / "song.lrc", utf8ToAnsiLossy("[00:00.50]第一行\r\n[00:01.50]第二行\r\n"));
    configReopening(app, (show / "song.lrc").string() + "\r\n", {1, 1, 1});
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();
    QApplication::processEvents();

    EXPECT_EQ(m.PreviewPanels[0]->size(), QSize(639, 65));
    // The vertical preview stands beside the rest at the window's full height, which the designed window
    // size makes less than the panel's 576 of the laid-out design.
    EXPECT_EQ(m.PreviewPanels[1]->width(), 132);
    EXPECT_EQ(m.PreviewPanels[1]->y(), m.PreviewPanels[0]->y());
    EXPECT_EQ(m.PreviewPanels[1]->geometry().bottom(), m.PaintBox2->geometry().bottom());
    EXPECT_EQ(m.PreviewPanels[2]->size(), QSize(639, 61));
    ASSERT_EQ(m.ListView1->columnCount(), 3);
    // The columns are compared with the viewport because a frame or a vertical scroll bar takes
    // room from the list's own width.
    const int columns = m.ListView1->columnWidth(0) + m.ListView1->columnWidth(1) + m.ListView1->columnWidth(2);
    EXPECT_LE(columns, m.ListView1->viewport()->width()) << "the time column of a lyric file is cut off";
}

// The program's own GBK playlist of entries in folders whose GBK names also read as UTF-8 (谢幕 is D0 BB C4 BB)
// opens again with every entry, and each entry shows its captions.
TEST(FirstShow, APlaylistOfShortChineseFolderNamesReopensWithEveryEntry)
{
    AppFixture app;
    std::vector<std::string> entries;
    for (const char* folder : {"谢幕", "第一幕"}) {
        const auto dir = app.home() / "show" / folder;
        std::filesystem::create_directories(dir);
        writeBytes(dir / "谢谢.txt", utf8ToAnsiLossy(std::string(folder) + "\r\n谢谢\r\n"));
        entries.push_back((dir / "谢谢.txt").string());
    }
    // The empty playlist only serves to get a Config.ini that names the path; the program's own
    // writer then fills it.
    ConfigState c = configReopening(app, "", {1, 0, 0});
    ASSERT_TRUE(writeLftFile(c.options.lastPlaylist, entries).ok());
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    m.show();
    ASSERT_EQ(m.PlaylistFiles, entries);
    // Each file's first line is its folder's name, so mixing up the two equally named files would
    // show.
    for (int i = 0; i < 2; ++i) {
        m.ListViewFileList->setCurrentItem(m.ListViewFileList->topLevelItem(i));
        ASSERT_EQ(m.ListView1->topLevelItemCount(), 2);
        EXPECT_EQ(m.ListView1->topLevelItem(0)->text(1).toStdString(), i == 0 ? "谢幕" : "第一幕");
        EXPECT_EQ(m.ListView1->topLevelItem(1)->text(1).toStdString(), "谢谢");
    }
}

TEST(FirstShow, AConfigFileThatCannotBeReadIsNamedAndTheDefaultsServe)
{
    AppFixture app;
    // A folder of this name makes the path exist without being readable as a file, which differs
    // from having no settings at all.
    std::filesystem::create_directories(app.home() / "Config.ini");
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    w->MainForm->show();
    EXPECT_EQ(app.prompts.messageTexts(),
              std::vector<std::string>{"无法读取 " + (app.home() / "Config.ini").string() +
                                       "：这是一个文件夹\n本次使用默认设置，关闭时不保存设置，" +
                                       (app.home() / "Config.ini").string() + "保持原样。"});
}
