/*
 * Drives RefreshControls from a table of states and checks which controls it enables, then checks
 * the titles, labels and images it sets. Each test writes the window's fields directly and calls
 * RefreshControls by hand, so the result depends on those fields and on what the controls held
 * before. The table runs twice, from enabled and from disabled controls, because some states leave
 * a control as it was.
 */
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// One row of the table: the first five fields are the input, the rest the expected result. In the
// expected fields '1' means enabled and '0' disabled.
struct Case {
    const char* name;
    int playState;
    bool connected;
    bool caption;
    bool audio;
    // Expected enabled states; 'x' = untouched (keeps what it had).
    const char* play;     // Play, FromHere, Pause, Stop
    char group;           // the playlist group
    // One character serves both widgets, so they are expected to change together.
    char addAndList;      // CButtonAdd, ListViewFileList
    char recordStart, recordStop, editing;
};

// The rows pair up to isolate one input: with a caption and audio loaded, connecting turns editing
// from '1' to '0' but leaves recordStart at '1', and dropping the audio turns recordStart to '0'.
// The last row uses a play state outside 0 to 4, where the play buttons and the list group stay
// untouched while recording and editing are still switched off.
const Case kCases[] = {
    {"nothing loaded", 0, false, false, false, "0000", '1', '1', '0', '0', '0'},
    {"nothing loaded, connected", 0, true, false, false, "0000", '0', 'x', '0', '0', '0'},
    {"lyric with audio loaded", 1, false, true, true, "1000", '1', '1', '1', '0', '1'},
    {"lyric with audio loaded, connected", 1, true, true, true, "1000", '0', 'x', '1', '0', '0'},
    {"loaded without audio", 1, false, true, false, "1000", '1', '1', '0', '0', '1'},
    {"playing", 2, true, true, true, "0011", '0', 'x', '0', '0', '0'},
    {"paused", 3, false, true, true, "1101", '0', 'x', '0', '0', '0'},
    {"recording times", 4, false, true, true, "0000", '0', 'x', '0', '1', '0'},
    {"unknown state", 7, false, true, true, "xxxx", 'x', 'x', '0', '0', '0'},
};

// Resolves 'x' to the state the widget was given before the refresh; the text in what names the
// failing case.
void expectState(QWidget* w, char expected, bool start, const std::string& what)
{
    bool want = expected == 'x' ? start : expected == '1';
    EXPECT_EQ(w->isEnabled(), want) << what << " " << w->objectName().toStdString();
}

} // namespace

TEST(RefreshControls, EnablesEveryControlByPlayStateConnectionAndFiles)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    TMainForm& m = *app.windows->MainForm;
    // The order must match the characters of Case::play, as both are read with the same index.
    const std::vector<QWidget*> play{m.CButtonPlay, m.CButtonPlayFromHere, m.CButtonPause, m.CButtonStop};
    const std::vector<QWidget*> group{m.CButtonNew, m.CButtonDel, m.ComboBoxPlayMode, m.CheckBoxAutoCaption, m.Label1,
                                      m.Label2,     m.Label4,     m.Edit1,            m.Edit2,               m.UpDown1,
                                      m.UpDown2};
    const std::vector<QWidget*> editing{m.EButtonInput,  m.EButtonEdit,   m.EButtonInsert,
                                        m.EButtonModify, m.EButtonDelete, m.EButtonSave};
    // Holds every widget that is checked, so that none carries its state over from the case
    // before.
    std::vector<QWidget*> every = play;
    every.insert(every.end(), group.begin(), group.end());
    every.insert(every.end(), editing.begin(), editing.end());
    // A braced list needs one element type, hence the casts from the different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(m.CButtonAdd), static_cast<QWidget*>(m.ListViewFileList),
                       static_cast<QWidget*>(m.EButtonRecordStart), static_cast<QWidget*>(m.EButtonRecordStop)})
        every.push_back(w);

    // A single pass could not tell "left alone" from "set": for an 'x' the expected value is true
    // in the first pass and false in the second, and a '1' proves something only when starting
    // from disabled.
    for (bool start : {true, false}) {
        for (const Case& c : kCases) {
            const std::string what = std::string(c.name) + (start ? " (from enabled)" : " (from disabled)");
            for (QWidget* w : every)
                w->setEnabled(start);
            m.PlayState = c.playState;
            m.Connected = c.connected;
            // A default CaptionDocument stands for no caption loaded; the loaded one has a path
            // but an empty second argument, which is enough for these checks.
            m.Caption = c.caption ? CaptionDocument("/shows/act1/song.lrc", {}) : CaptionDocument();
            m.AudioFilePath = c.audio ? "/shows/act1/song.mp3" : "";
            m.RefreshControls();
            for (int i = 0; i < 4; ++i)
                expectState(play[i], c.play[i], start, what);
            for (QWidget* w : group)
                expectState(w, c.group, start, what);
            expectState(m.CButtonAdd, c.addAndList, start, what);
            expectState(m.ListViewFileList, c.addAndList, start, what);
            expectState(m.EButtonRecordStart, c.recordStart, start, what);
            expectState(m.EButtonRecordStop, c.recordStop, start, what);
            for (QWidget* w : editing)
                expectState(w, c.editing, start, what);
            // The label shows the file name without its folder, or a fixed text when no caption is
            // loaded.
            EXPECT_EQ(m.LabelCurrentFile->text().toStdString(), c.caption ? "song.lrc" : "(无字幕文件)") << what;
            EXPECT_EQ(m.statusText(0).toStdString(), "Space/Enter=发送; F4=清屏");
        }
    }
}

TEST(RefreshControls, TitleAndConnectionLook)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    TMainForm& m = *app.windows->MainForm;
    EXPECT_EQ(m.windowTitle().toStdString(), "Tellura -- [未命名.lft]");
    EXPECT_EQ(m.MenuSent->text().toStdString(), "连接字幕机");
    EXPECT_EQ(m.ButtonSent->text().toStdString(), "连接");
    EXPECT_EQ(m.ButtonSent->property("imageIndex").toInt(), kImageConnect);
    EXPECT_EQ(m.ButtonSyn->text().toStdString(), "脱机");
    EXPECT_EQ(m.ButtonSyn->property("imageIndex").toInt(), kImageOffline);
    EXPECT_FALSE(m.ProgressBarStatus->isVisible());

    m.show(); // the first show sets OfflineMode again
    m.PlaylistPath = "/shows/a.lft";
    m.Connected = 1;
    m.OfflineMode = 0;
    // Assigning the fields does not update the controls; the checks below depend on this call.
    m.RefreshControls();
    EXPECT_EQ(m.windowTitle().toStdString(), "Tellura -- [/shows/a.lft]");
    EXPECT_EQ(m.MenuSent->text().toStdString(), "断开字幕机");
    EXPECT_EQ(m.ButtonSent->text().toStdString(), "断开");
    EXPECT_EQ(m.ButtonSent->property("imageIndex").toInt(), kImageDisconnect);
    EXPECT_EQ(m.ButtonSyn->text().toStdString(), "同步");
    EXPECT_EQ(m.ButtonSyn->property("imageIndex").toInt(), kImageSync);
    // isHidden looks at the bar's own state, whereas isVisible also depends on its parents being
    // shown.
    EXPECT_FALSE(m.ProgressBarStatus->isHidden());

    m.Connected = 0;
    m.RefreshControls();
    EXPECT_FALSE(m.ProgressBarStatus->isHidden()) << "closing the link leaves the bar as it was";
}
