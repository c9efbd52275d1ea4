/*
 * Checks what the user meets when the program starts: messages, windows, audio and the lock that
 * allows one running copy. Most tests build an AppFixture, adjust its fakes, call start() and then
 * read the recorded prompts and the window objects in the same process. Fakes have to be set
 * before start(), and positions are read only after the main window is shown. The lock tests at
 * the end run the built program as a separate process, with environment variables that steer where
 * its lock file goes.
 */
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/ui/Form_key.h"
#include "link/LedThread.h"
#include "platform/Prompts.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

namespace fs = std::filesystem;

// The false given to the fixture stands for a computer without a network adapter. start() then
// returns null, so this test looks only at the prompts, the home folder and Qt's own list of
// windows.
TEST(Startup, NoEthernetAdapterShowsOneMessageAndEndsBeforeAnyWindow)
{
    AppFixture app(false);
    EXPECT_EQ(app.start(), nullptr);
    ASSERT_EQ(app.prompts.records.size(), 1u);
    EXPECT_EQ(app.prompts.records[0].title, "信息");
    EXPECT_EQ(app.prompts.records[0].text, "您的电脑没有网卡或未安装网卡驱动！");
    EXPECT_EQ(app.prompts.records[0].icon, PromptIcon::Information);
    // An empty home folder shows that the start ended before it wrote anything.
    EXPECT_TRUE(fs::is_empty(app.home())) << "Config.ini must not be touched";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

// Neither audio failure ends the start: each adds its message, in this order, and the windows are
// still created.
TEST(Startup, WrongAudioVersionAndNoDeviceGiveBothMessagesAndGoOnWithoutAudio)
{
    AppFixture app;
    app.audio.versionWord = 0x02030000;
    app.audio.deviceWorks = false;
    ASSERT_NE(app.start(), nullptr);
    EXPECT_EQ(app.prompts.messageTexts(),
              (std::vector<std::string>{"An incorrect version of BASS.DLL was loaded", "不能打开默认的音频设备"}));
    // The audio library is released exactly once on this path, although no device was opened.
    EXPECT_EQ(app.audio.frees, 1);
    TMainForm& main = *app.windows->MainForm;
    EXPECT_FALSE(main.AudioAvailable);
    // Without audio the two displays stay null, so code that draws them has to check
    // AudioAvailable or the pointers first.
    EXPECT_EQ(main.SpectrumDisplay, nullptr);
    EXPECT_EQ(main.LevelMeter, nullptr);
    EXPECT_FALSE(main.TimerSpectrum.isActive());
    ASSERT_NE(main.LedThread, nullptr);
    // The link to the cards does not depend on audio. Its thread object exists after the start but
    // stays suspended.
    EXPECT_TRUE(main.LedThread->Suspended());
}

// The counterpart of the failing case: with the fixture's fakes left as they are, both displays
// exist, the timer runs and no prompt is recorded.
TEST(Startup, WorkingAudioStartsTheSpectrumTimerWithoutMessages)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    EXPECT_TRUE(app.prompts.records.empty());
    TMainForm& main = *app.windows->MainForm;
    EXPECT_TRUE(main.AudioAvailable);
    ASSERT_NE(main.SpectrumDisplay, nullptr);
    ASSERT_NE(main.LevelMeter, nullptr);
    EXPECT_EQ(main.SpectrumDisplay->bitmap().width(), 162);
    EXPECT_EQ(main.LevelMeter->bitmap().width(), 22);
    EXPECT_EQ(main.TimerSpectrum.interval(), 100);
    EXPECT_TRUE(main.TimerSpectrum.isActive());
    EXPECT_EQ(main.OfflineMode, 1);
    // AppDir ends in a slash, so file names can be appended to it directly.
    EXPECT_EQ(main.AppDir, app.home().string() + "/");
}

TEST(Startup, WindowsAreCreatedInOrderAndOnlyMainAndControlBarShow)
{
    AppFixture app;
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    // start() leaves showing the main window to its caller. The test never shows key_Form itself,
    // yet expects it to be visible below.
    w->MainForm->show();
    QStringList names;
    QStringList visible;
    for (QWidget* window : w->all()) {
        names << window->objectName();
        if (window->isVisible())
            visible << window->objectName();
    }
    // Comparing the joined names checks the number of windows, their names and their order in one
    // step. A new window has to be added here at its place in the order.
    EXPECT_EQ(names.join(",").toStdString(),
              "MainForm,CaptionForm,FontForm,ParamForm,LogoForm,TempForm,EditForm,AboutForm,WaitForm,NewFileForm,"
              "tuojiForm,jianceForm,H_Form,S_Form,X_Form,key_Form");
    EXPECT_EQ(visible.join(",").toStdString(), "MainForm,key_Form");
    EXPECT_TRUE(w->key_Form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->MainForm->PageControl1->currentIndex(), 0);
    // The picture is only for looking at. The result of save() is not checked, so a folder that
    // cannot be written does not fail the test.
    w->MainForm->grab().save(QString(TELLURA_SOURCE_DIR) + "/build/main-window.png");
}

TEST(Startup, MainWindowOpensCentredAndTheControlBarOnTheBottomEdgeAtTheirDesignedSizes)
{
    AppFixture app;
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& main = *w->MainForm;
    main.show();
    // Layout and placement may still be waiting as events after show(). Handling them first makes
    // the sizes and positions below the settled ones.
    QApplication::processEvents();
    const QSize designed(1008, 646);
    EXPECT_EQ(main.size(), designed);
    // expandedTo takes the larger value of each dimension: a hint of 1100x600 and a minimum of
    // 900x700 would give 1100x700. If either side went beyond 1008x646, the layout would force the
    // window to be larger than designed.
    const QSize least = main.minimumSizeHint().expandedTo(main.minimumSize());
    EXPECT_LE(least.width(), designed.width());
    EXPECT_LE(least.height(), designed.height()) << "the designed size cannot be had";

    // availableGeometry leaves out panels and task bars where the platform reports them. The
    // Manhattan length adds both offsets, so 5 pixels across and 3 down just pass the limit of 8.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame, known only once a window is shown, may shift the client area by its width.
    EXPECT_LE((main.geometry().center() - desktop.center()).manhattanLength(), 8);
    // The bar stays on top of everything: on the bottom edge it covers none of the boxes centred on the
    // program's windows.
    Tkey_Form& bar = *w->key_Form;
    // The frame's bottom must not pass the desktop's, while the client area may end up to 40
    // pixels higher, which leaves room for a frame below it.
    EXPECT_LE(std::abs(bar.geometry().center().x() - desktop.center().x()), 8);
    EXPECT_LE(bar.frameGeometry().bottom(), desktop.bottom());
    EXPECT_GE(bar.geometry().bottom(), desktop.bottom() - 40);
    EXPECT_EQ(bar.size(), QSize(1018, 76));
    EXPECT_EQ(bar.minimumSize(), bar.maximumSize()) << "a fixed size";
}

// Checks the parent chain and not only the looks: each listed control sits directly in a group box
// with the given title, and that box sits directly on the given page.
TEST(Startup, SidePagesGroupTheirControlsUnderTheirCaptions)
{
    AppFixture app;
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    const struct {
        QWidget* page;
        const char* group;
        std::vector<QWidget*> controls;
    } groups[] = {
        {m.TabSheet1, "播放模式", {m.ComboBoxPlayMode, m.CheckBoxAutoCaption}},
        {m.TabSheet1, "时间间隔", {m.Label1, m.Edit1, m.Label2, m.Edit2, m.Label4}},
        {m.TabSheet2, "编辑字幕内容",
         {m.EButtonInput, m.EButtonEdit, m.EButtonInsert, m.EButtonModify, m.EButtonDelete, m.EButtonSave}},
        {m.TabSheet2, "录制字幕时间", {m.EButtonRecordStart, m.EButtonRecordStop}},
    };
    for (const auto& g : groups)
        for (QWidget* control : g.controls) {
            // The cast gives null when the parent is some other kind of widget. The ASSERT then
            // ends the test before the box is used.
            auto* box = qobject_cast<QGroupBox*>(control->parentWidget());
            ASSERT_NE(box, nullptr) << control->objectName().toStdString() << " stands outside " << g.group;
            EXPECT_EQ(box->title().toStdString(), g.group) << control->objectName().toStdString();
            EXPECT_EQ(box->parentWidget(), g.page) << g.group;
        }
}

namespace {

struct ProgramRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the built program to its end, for at most 20 seconds, and collects what it printed. The
// rest of the environment is passed on unchanged, and the offscreen platform lets it run without a
// display.
ProgramRun runProgram(const QString& runtimeDir)
{
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(TELLURA_BINARY, {});
    p.waitForFinished(20000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

TEST(Startup, SecondCopyEndsAtOnceSilentlyWithZero)
{
    // The process id in the name keeps test runs at the same time from sharing a lock folder.
    fs::path dir = fs::temp_directory_path() / ("tellura-second-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // This process plays the first copy. The lock object lives until the test ends, so it is still
    // held while the program runs with the same folder as its runtime folder.
    SingleInstanceLock running(dir.string());
    ASSERT_EQ(running.acquire(), SingleInstanceLock::Outcome::Acquired);
    ProgramRun r = runProgram(QString::fromStdString(dir.string()));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    fs::remove_all(dir);
}

TEST(Startup, UncreatableLockIsReportedButAMissingRuntimeFolderStopsNoStart)
{
    // A runtime folder that neither the program nor Qt can make: its parent is a plain file.
    const fs::path blocker = fs::temp_directory_path() / ("tellura-nolock-" + std::to_string(getpid()));
    std::ofstream(blocker) << "x";
    const std::string runtime = (blocker / "runtime").string();
    SingleInstanceLock lock(runtime);
    // Creating a folder below a plain file fails even for root, so this outcome does not depend on
    // who runs the test.
    ASSERT_EQ(lock.acquire(), SingleInstanceLock::Outcome::Failed);
    FakePrompts prompts;
    EXPECT_EQ(reportLockFailure(lock, prompts), 2);
    ASSERT_EQ(prompts.records.size(), 1u) << "a start from the desktop has no terminal";
    EXPECT_EQ(prompts.records[0].title, "信息");
    EXPECT_EQ(prompts.records[0].text, "Tellura 无法启动：无法创建单实例锁文件 " + lock.path() + "：文件夹不存在");

    // Such a runtime folder does not stop a start: the lock goes to the user's state folder, where a
    // second copy of the same user still finds it.
    const fs::path home = fs::temp_directory_path() / ("tellura-home-" + std::to_string(getpid()));
    fs::create_directories(home);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    env.insert("HOME", QString::fromStdString(home.string()));
    // An inherited XDG_STATE_HOME would send the lock to another place. With it removed, the state
    // folder is .local/state below the HOME set above, where the test looks.
    env.remove("XDG_STATE_HOME");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(TELLURA_BINARY, {});
    const fs::path lockFile = home / ".local/state/tellura" / ("RunOnlyOneTellura-" + std::to_string(geteuid()));
    // Waits up to 2000 times 10 ms, about 20 seconds, for the lock file. waitForFinished serves as
    // the pause, and it returns at once if the program has already ended.
    for (int i = 0; i < 2000 && !fs::exists(lockFile); ++i)
        first.waitForFinished(10);
    EXPECT_TRUE(fs::exists(lockFile));
    // The first copy has to be alive here, or the second one's quick end would say nothing about
    // the lock.
    EXPECT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(TELLURA_BINARY, {});
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    // The first copy is ended and waited for before its home folder is removed, so that it cannot
    // write there during the removal.
    first.kill();
    first.waitForFinished();
    fs::remove_all(home);
    fs::remove(blocker);
}
