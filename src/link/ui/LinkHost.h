#pragma once
// What the link controller asks of the main window; the main window implements it.

#include "link/LedThread.h"

#include <string>

class QPlainTextEdit;
class QString;

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The offline senders use the link's packet buffer and sequence byte while they run: true while they
    // do, once the operator has been told that the link cannot open.
    virtual bool offlineBlocksConnect() = 0;
    // A playing or paused playback stops when the link closes.
    virtual void stopPlayback() = 0;
    // The selected caption row, or the first one when none is, goes to the signs; its text, or empty
    // without a row.
    virtual std::string showSelectedCaption() = 0;
    virtual void setLinkStatus(const QString& text) = 0;
    virtual void refreshControls() = 0;
    // What the link reads of the dialogs and the frame bitmaps, copied now.
    virtual TLedThread::LinkSettings linkSettings() const = 0;
    // The advert dialog's play box: the adverts play on once the link closes.
    virtual bool advertPlayChecked() = 0;
    // The communication monitor's memo while the monitor is shown; null otherwise.
    virtual QPlainTextEdit* shownMonitor() = 0;
};
