// Playback through the main window: its controls, its lists, its timers and its meters.

#include "app/ui/CaptionAppFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>

#include <filesystem>

namespace {

// Rounds to whole sample frames before multiplying by the frame size, so a position never lies
// inside a frame. The added 0.5 keeps a product that falls just short of a whole number from
// losing a frame.
uint64_t secondsBytes(double seconds) { return uint64_t(seconds * kAudioFrequency + 0.5) * kAudioFrameBytes; }

// Runs playback on a fake audio library with no real clock: tests move the streams by hand and
// call the timer handlers themselves, so every step happens at a known position.
class MainPlayback : public CaptionApp {
protected:
    void SetUp() override
    {
        // The base class comes first, since the form used below has to exist already.
        CaptionApp::SetUp();
        // Ticks come from the test only.
        form->TimerSpectrum.stop();
        form->CheckBoxAutoCaption->setChecked(true);
    }
    std::string mp3(const std::string& name, double seconds)
    {
        const std::string path = file(name);
        // The length must be registered before the entry is added, because loading an entry opens
        // its audio and reads the length.
        audio.files[path] = secondsBytes(seconds);
        return path;
    }
    // One tick of the spectrum timer after the audio has played another 100 ms.
    void tick()
    {
        // The streams move before the handler runs, so the handler sees the new position. Ten
        // calls make one second; a paused stream stays where it is.
        for (auto& [handle, s] : audio.streams)
            audio.advance(handle, 0.1);
        form->TimerSpectrumTimer();
    }
    // Looks the stream up by the form's current handle on every call, since playing again after a
    // pause opens a new one. Do not keep the reference across such a restart.
    FakeAudioLib::FakeStream& stream()
    {
        FakeAudioLib::FakeStream* s = audio.find(form->AudioStream);
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

TEST_F(MainPlayback, ALyricEntryShowsItsRowsWithTheMusicAndItsEndClosesTheLink)
{
    // The odd length puts the end between two ticks: 80 ticks reach 8.0 s and the 81st passes 8.05
    // s. The loop of 79 ticks below therefore stays within the music.
    mp3("song.mp3", 8.05);
    add(file("song.lrc", {"[00:01.50]one", "[00:03.20]two", "[00:07.00]three"}));
    ASSERT_EQ(form->PlayState, 1);
    ASSERT_TRUE(form->CButtonPlay->isEnabled());
    form->CButtonPlay->click();
    EXPECT_EQ(form->PlayState, 2);
    EXPECT_EQ(form->Connected, 1);
    // Times are cut to whole seconds: 1.50 becomes 1 and 3.20 becomes 3. The second row is
    // therefore due at 3.0 s, not at 3.2 s.
    EXPECT_EQ(form->CaptionTimes, (std::vector<int32_t>{1, 3, 7}));
    EXPECT_TRUE(form->CButtonPause->isEnabled());

    // Row 0 stands from the start: opening the link selected it.
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
    std::vector<std::pair<int, int>> shown; // (tick, row) at every change of the selected row
    int progressAt4s = -1;
    for (int t = 1; t <= 79; ++t) {
        // The row is compared around the tick, which records changes only. Row 0, selected before
        // the loop, does not appear in the list.
        const int before = form->selectedCaptionIndex();
        tick();
        if (form->selectedCaptionIndex() != before)
            shown.push_back({t, form->selectedCaptionIndex()});
        if (t == 40)
            progressAt4s = form->ProgressBarPlay->value();
    }
    // Tick 30 is 3.0 s and tick 70 is 7.0 s, the cut times of rows 1 and 2.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{30, 1}, {70, 2}}));
    // 4 / 8.05 is 49.7 percent, and the fraction is dropped, not rounded.
    EXPECT_EQ(progressAt4s, 49); // 4 s of 8.05
    EXPECT_EQ(rowText(form->selectedCaptionIndex()), "three");

    // Runs until the stream has ended by itself, then gives the handler one more tick to settle.
    // Reaching the end must have the same effect as a stop: state 1, link closed, bar at zero.
    while (stream().state == kAudioPlaying)
        tick();
    tick();
    EXPECT_EQ(form->PlayState, 1);
    EXPECT_EQ(form->Connected, 0);
    EXPECT_EQ(form->ProgressBarPlay->value(), 0);
    EXPECT_FALSE(form->TimerPlayNext.isActive()); // one file, once
    EXPECT_TRUE(form->CButtonPlay->isEnabled());
}

TEST_F(MainPlayback, PlayModesChainTheEntriesAfterTheFileGap)
{
    form->DefaultEffectSettings.Jump = 1; // loading a text file takes the default effects: one row a step
    add(file("a.txt", {"a1", "a2"}));
    add(file("b.txt", {"b1"}));
    // Both gaps are set in tenths of a second: 150 here becomes the 15000 ms wait between files,
    // and 200 in the next box the 20000 ms step between rows.
    form->UpDown1->setValue(150);
    form->UpDown2->setValue(200);
    // Untimed rows step by the text gap; after the last one the file ends and the play mode applies.
    auto play = [&] {
        form->CButtonPlayClick();
        ASSERT_EQ(form->PlayState, 2);
        EXPECT_TRUE(form->TimerAutoPlay.isActive());
        EXPECT_EQ(form->TimerAutoPlay.interval(), 20000);
    };
    // Takes as many steps as there are rows. With two rows the first step moves to the second row
    // and the second step runs past it, which ends the file and closes the link.
    auto stepToTheEnd = [&](int rows) {
        for (int i = 0; i < rows; ++i)
            form->TimerAutoPlayTimer();
        EXPECT_EQ(form->PlayState, 1);
        EXPECT_FALSE(form->TimerAutoPlay.isActive());
        EXPECT_EQ(form->Connected, 0);
    };

    form->ComboBoxPlayMode->setCurrentIndex(kLoopList);
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(0));
    play();
    stepToTheEnd(2);
    // The next entry is selected and loaded at once, but it does not play until the gap timer
    // fires; until then the state stays 1.
    EXPECT_EQ(form->selectedEntryIndex(), 1);
    EXPECT_EQ(rowText(0), "b1");
    EXPECT_TRUE(form->TimerPlayNext.isActive());
    EXPECT_EQ(form->TimerPlayNext.interval(), 15000);
    form->TimerPlayNextTimer();
    EXPECT_FALSE(form->TimerPlayNext.isActive());
    EXPECT_EQ(form->PlayState, 2);
    EXPECT_EQ(form->Connected, 1);
    stepToTheEnd(1);
    EXPECT_EQ(form->selectedEntryIndex(), 0); // the loop goes round
    EXPECT_TRUE(form->TimerPlayNext.isActive());

    // The loop has left a start pending. It must be stopped, or the final check for an idle timer
    // would see the old one.
    form->TimerPlayNext.stop();
    form->ComboBoxPlayMode->setCurrentIndex(kPlayListOnce);
    form->ListViewFileList->setCurrentItem(form->ListViewFileList->topLevelItem(1));
    play();
    stepToTheEnd(1);
    EXPECT_EQ(form->selectedEntryIndex(), 1); // the last entry: nothing follows
    EXPECT_FALSE(form->TimerPlayNext.isActive());
}

TEST_F(MainPlayback, PauseThenPlayRestartsAndPauseThenContinueGoesOn)
{
    mp3("song.mp3", 10);
    add(file("song.lrc", {"[00:01.00]one"}));
    form->CButtonPlay->click();
    // Twenty ticks of 100 ms bring the stream to 2 s, the position that has to survive the pause.
    for (int i = 0; i < 20; ++i)
        tick();
    const uint64_t at2s = stream().position;

    form->CButtonPause->click();
    EXPECT_EQ(form->PlayState, 3);
    EXPECT_EQ(stream().state, kAudioPaused);
    // This tick tries to advance the stream as well; the position holds because the stream is
    // paused. The link to the screen stays open meanwhile.
    tick();
    EXPECT_EQ(stream().position, at2s);
    EXPECT_EQ(form->Connected, 1);
    form->CButtonPlayFromHere->click();
    EXPECT_EQ(form->PlayState, 2);
    EXPECT_EQ(stream().state, kAudioPlaying);
    EXPECT_EQ(stream().position, at2s);

    form->CButtonPause->click();
    // The old handle is kept to show that play after a pause opens another stream at position 0,
    // while continuing above went on with the same one at 2 s.
    const AudioHandle paused = form->AudioStream;
    form->CButtonPlay->click();
    EXPECT_EQ(form->PlayState, 2);
    EXPECT_NE(form->AudioStream, paused); // reopened
    EXPECT_EQ(stream().position, 0u);
    EXPECT_EQ(audio.calls.back(), "restart " + std::to_string(form->AudioStream));

    form->CButtonStop->click();
    EXPECT_EQ(form->PlayState, 1);
    EXPECT_EQ(form->Connected, 0);
}

TEST_F(MainPlayback, AClickOnTheProgressBarSeeksOnlyWhilePlaying)
{
    mp3("song.mp3", 10);
    add(file("song.lrc", {"[00:01.00]one"}));
    form->ProgressBarPlay->resize(200, 16);
    // The event is sent straight to the bar and handled before sendEvent returns, so the position
    // can be checked at once.
    auto click = [&](int x) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 8), form->ProgressBarPlay->mapToGlobal(QPointF(x, 8)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(form->ProgressBarPlay, &press);
    };
    form->CButtonPlay->click();
    // The bar is 200 wide, so x = 100 is half of the 10 s. The later click at 150 would mean 7.5
    // s, but while paused the position has to stay at 5 s.
    click(100);
    EXPECT_EQ(stream().position, secondsBytes(5));
    form->CButtonPause->click();
    click(150);
    EXPECT_EQ(stream().position, secondsBytes(5));
}

TEST_F(MainPlayback, ThePaintBoxesShowTheMetersLastPictures)
{
    mp3("song.mp3", 10);
    add(file("song.lrc", {"[00:01.00]one"}));
    form->CButtonPlay->click();
    // The stream exists only once play has been clicked, so its spectrum and level cannot be set
    // earlier.
    stream().spectrum[5] = 0.2f; // a full bar in the first band
    // Two levels share one word, 16384 in the upper half and 32768 in the lower.
    stream().level = (16384u << 16) | 32768u;
    for (int i = 0; i < 15; ++i)
        tick();
    for (auto [box, picture] : {std::pair{form->PaintBox2, &form->SpectrumDisplay->bitmap()},
                                std::pair{form->PaintBox3, &form->LevelMeter->bitmap()}}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB888);
        // The sizes must agree before the loop, which reads both pictures at the same coordinates.
        ASSERT_EQ(shown.size(), QSize(picture->width(), picture->height()));
        int lit = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                const Rgb want = picture->pixel(x, y);
                ASSERT_EQ((Rgb{uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))}), want) << x << "," << y;
                // Counts the pixels that are not black. Two blank pictures would also be equal, so
                // at least one lit pixel is required.
                lit += want != Rgb{};
            }
        EXPECT_GT(lit, 0);
    }
}

TEST_F(MainPlayback, IdleTicksPaintNothingUntilAMeterChanges)
{
    // Counts the paints of both meters.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            // Returning false lets the event go on to the widget, so counting does not suppress
            // the painting.
            return false;
        }
    } counter;
    // A hidden window gets no paint events, and a count of zero would then prove nothing.
    form->show();
    // The first picture is drawn before the filters are installed, so it is not counted as an idle
    // repaint.
    tick(); // the first picture of the idle meters
    QApplication::processEvents();
    form->PaintBox2->installEventFilter(&counter);
    form->PaintBox3->installEventFilter(&counter);

    for (int i = 0; i < 5; ++i) {
        tick();
        // Repaints are queued and arrive only when events are processed. Doing this after each
        // tick exposes any repaint that a tick asks for.
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0) << "nothing plays: the meters stay as they are";

    mp3("song.mp3", 10);
    add(file("song.lrc", {"[00:01.00]one"}));
    form->CButtonPlay->click();
    stream().spectrum[5] = 0.2f;
    stream().level = (16384u << 16) | 32768u;
    for (int i = 0; i < 15; ++i)
        tick();
    QApplication::processEvents();
    // Requests from the 15 ticks may merge into a single paint per meter before events are
    // processed, so the check sets a lower bound and not an exact number.
    EXPECT_GE(counter.paints, 2) << "both meters show the music";
}

// Run by hand (--gtest_also_run_disabled_tests) to look at the main window while a lyric file plays on the
// silent device.
TEST(MainPlaybackLook, DISABLED_Screenshot)
{
    // Declared before the fixture, which gets only a plain pointer to it. Locals are destroyed in
    // reverse order, so the library outlives the window using it.
    std::unique_ptr<AudioLib> silent = createSilentAudioLib();
    AppFixture app(true, silent.get());
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    TMainForm& m = *w->MainForm;
    const std::string home = app.home().string() + "/";
    std::filesystem::copy_file(std::string(TELLURA_SOURCE_DIR) + "/tests/fixtures/audio/tone.mp3", home + "歌.mp3");
    {
        // The inner block closes the stream, so the lyric file is complete on disk before the add
        // command reads it.
        std::ofstream lyric(home + "歌.lrc", std::ios::binary);
        for (const char* line : {"[00:00.50]第一句歌词", "[00:01.00]第二句歌词", "[00:02.00]第三句歌词"})
            lyric << utf8ToAnsiLossy(line) << "\r\n";
    }
    app.prompts.fileAnswers.push_back(home + "歌.lrc");
    m.CButtonAddClick();
    m.show(); // the first show reads the settings into the playlist page
    m.CheckBoxAutoCaption->setChecked(true);
    m.CButtonPlay->click();
    QElapsedTimer clock;
    clock.start();
    // Real time passes here and the form's own timers run. At 1.3 s the picture is taken after the
    // second line, due at 1.0 s, and before the third at 2.0 s.
    while (clock.elapsed() < 1300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    m.grab().save(QString(TELLURA_SOURCE_DIR) + "/build/playback-main.png");
    m.CButtonStop->click();
}

} // namespace
