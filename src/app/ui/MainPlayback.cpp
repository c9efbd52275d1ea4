// The main window's side of playback: the transport controls and timers lead into Playback, and the window
// answers what Playback asks of it.

#include "app/ui/FormMain.h"
#include "captions/Playback.h"
#include "platform/Prompts.h"
#include "platform/ui/QtBitmap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs a function for one kind of event of one widget; true from it ends the event there.
class EventHook : public QObject {
public:
    EventHook(QWidget* target, QEvent::Type type, std::function<bool(QEvent*)> hook)
        : QObject(target), type_(type), hook_(std::move(hook))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == type_ && hook_(event); }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> hook_;
};

// The paint box shows the meter's last picture; before the first one it stays as its parent draws it.
void showMeterPicture(QWidget* box, const Bitmap* picture)
{
    new EventHook(box, QEvent::Paint, [box, picture](QEvent*) {
        if (!picture || picture->empty())
            return false;
        QPainter painter(box);
        painter.drawImage(0, 0, imageView(*picture));
        return true;
    });
}

// Window timers: enabling a running timer does not restart it, a disabled one keeps its interval, and an
// interval of 0 never fires.
void enableWindowTimer(QTimer& timer, bool enabled)
{
    if (!enabled)
        timer.stop();
    else if (!timer.isActive() && timer.interval() > 0)
        timer.start();
}

void setWindowTimerInterval(QTimer& timer, int milliseconds)
{
    if (timer.interval() == milliseconds)
        return;
    const bool running = timer.isActive();
    timer.setInterval(milliseconds); // restarts a running timer with the new interval
    if (running && milliseconds <= 0)
        timer.stop();
}

} // namespace

void TMainForm::CButtonPlayClick() { playback.CButtonPlayClick(); }
void TMainForm::CButtonPlayFromHereClick() { playback.CButtonPlayFromHereClick(); }
void TMainForm::CButtonPauseClick() { playback.CButtonPauseClick(); }
void TMainForm::CButtonStopClick() { playback.CButtonStopClick(); }
void TMainForm::ProgressBarPlayMouseDown(int x) { playback.ProgressBarPlayMouseDown(x, ProgressBarPlay->width()); }
void TMainForm::TimerSpectrumTimer() { playback.TimerSpectrumTimer(); }
void TMainForm::TimerAutoPlayTimer() { playback.TimerAutoPlayTimer(); }
void TMainForm::TimerPlayNextTimer() { playback.TimerPlayNextTimer(); }

void TMainForm::wirePlayback()
{
    TimerSpectrum.setInterval(100);
    TimerAutoPlay.setSingleShot(true);
    TimerPlayNext.setSingleShot(true);

    auto guarded = [this](void (TMainForm::*handler)()) { return guardedHandler(handler); };
    connect(&TimerSpectrum, &QTimer::timeout, this, guarded(&TMainForm::TimerSpectrumTimer));
    connect(&TimerAutoPlay, &QTimer::timeout, this, guarded(&TMainForm::TimerAutoPlayTimer));
    connect(&TimerPlayNext, &QTimer::timeout, this, guarded(&TMainForm::TimerPlayNextTimer));
    connect(CButtonPlay, &QToolButton::clicked, this, guarded(&TMainForm::CButtonPlayClick));
    connect(CButtonPlayFromHere, &QToolButton::clicked, this, guarded(&TMainForm::CButtonPlayFromHereClick));
    connect(CButtonPause, &QToolButton::clicked, this, guarded(&TMainForm::CButtonPauseClick));
    connect(CButtonStop, &QToolButton::clicked, this, guarded(&TMainForm::CButtonStopClick));

    ProgressBarPlay->setCursor(Qt::PointingHandCursor);
    new EventHook(ProgressBarPlay, QEvent::MouseButtonPress, [this](QEvent* event) {
        const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        try {
            ProgressBarPlayMouseDown(x);
        } catch (const std::exception& e) {
            setStatusText(2, QString::fromUtf8(e.what()));
        }
        return false;
    });
}

void TMainForm::buildMeters()
{
    SpectrumDisplay = std::make_unique<TSpectrum>(PaintBox2->width(), PaintBox2->height());
    LevelMeter = std::make_unique<TVolume>(PaintBox3->width(), PaintBox3->height());
    SpectrumDisplay->SetDrawMode(0);
    showMeterPicture(PaintBox2, &SpectrumDisplay->bitmap());
    showMeterPicture(PaintBox3, &LevelMeter->bitmap());
}

PlaybackOptions TMainForm::playbackOptions()
{
    PlaybackOptions o;
    o.playMode = ComboBoxPlayMode->currentIndex();
    o.autoCaption = CheckBoxAutoCaption->isChecked();
    o.fileGapTenths = UpDown1->value();
    o.textGapTenths = UpDown2->value();
    o.jump = workingEffects().Jump;
    return o;
}

bool TMainForm::connected() { return Connected != 0; }
void TMainForm::menuSentClick() { MenuSentClick(); }

int TMainForm::captionRowCount() { return ListView1->topLevelItemCount(); }
std::string TMainForm::captionKey(int row) { return captionRow(row).key; }
int TMainForm::selectedCaptionRow() { return selectedCaptionIndex(); }

void TMainForm::selectCaptionRow(int row) { captions.selectCaptionRow(row); }

int TMainForm::playlistCount() { return ListViewFileList->topLevelItemCount(); }
int TMainForm::selectedPlaylistEntry() { return selectedEntryIndex(); }

void TMainForm::selectPlaylistEntry(int entry) { playlist.selectEntry(entry); }

void TMainForm::setProgress(int percent) { ProgressBarPlay->setValue(percent); }
void TMainForm::setAutoPlayInterval(int milliseconds) { setWindowTimerInterval(TimerAutoPlay, milliseconds); }
void TMainForm::setAutoPlayEnabled(bool enabled) { enableWindowTimer(TimerAutoPlay, enabled); }
void TMainForm::setPlayNextInterval(int milliseconds) { setWindowTimerInterval(TimerPlayNext, milliseconds); }
void TMainForm::setPlayNextEnabled(bool enabled) { enableWindowTimer(TimerPlayNext, enabled); }
void TMainForm::refreshControls() { RefreshControls(); }
void TMainForm::processMessages() { QCoreApplication::processEvents(); }

void TMainForm::recordStop() { EButtonRecordStopClick(); }

void TMainForm::metersDrawn()
{
    // A picture that did not change is not painted again: while nothing plays every tick draws the same
    // meters, and each repaint would wake the main thread a second time for the display's answer.
    auto show = [](QWidget* box, const Bitmap& picture, Bitmap& shown) {
        if (picture == shown)
            return;
        shown = picture;
        box->update();
    };
    if (SpectrumDisplay)
        show(PaintBox2, SpectrumDisplay->bitmap(), shownMeters_[0]);
    if (LevelMeter)
        show(PaintBox3, LevelMeter->bitmap(), shownMeters_[1]);
}

void TMainForm::playbackFault(const std::string& text)
{
    Services.prompts.message(kAppTitle, text, PromptIcon::Warning);
}
