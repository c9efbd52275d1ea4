#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionFiles.h"
#include "link/LedThread.h"
#include "cards/ui/FormParam.h"
#include "platform/AudioLib.h"
#include "platform/Com.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"

#include <QProgressBar>
#include "render/ui/FormFont.h"

bool TMainForm::FormCloseQuery()
{
    if (Connected)
        MenuSentClick();
    // Recorded times or edits must not vanish with the window: when they cannot be saved, it stays open.
    if (!settleCaptionEdits(false))
        return false;
    // A playlist that cannot be written has been reported; closing goes on, as it never refuses.
    askSavePlaylist("LED播放列表(*.lft)|*.lft");
    if (LedThread)
        LedThread->Terminate();
    return true;
}

void TMainForm::FormClose()
{
    if (PlayState == 2 || PlayState == 3)
        CButtonStopClick();
    if (PlayState == 4)
        EButtonRecordStopClick();
    if (Connected)
        MenuSentClick();
    WriteSettingsFile();
}

void TMainForm::FormDestroy()
{
    CaptionRender.reset();
    // The worker is told to stop, woken and joined before anything it uses goes.
    Offline.reset();
    LedThread.reset();
    comUninitialize();
    delete ProgressBarStatus; // created without a parent until the status bar takes it
    ProgressBarStatus = nullptr;
    if (!AudioAvailable)
        return;
    if (Services.audio.state(AudioStream) != kAudioStopped)
        Services.audio.stop(AudioStream);
    Services.audio.streamFree(AudioStream);
    AudioStream = 0;
    Services.audio.free();
}
