#pragma once
// What the playlist asks of the main window; the main window implements it.

#include "captions/CaptionDocument.h"
#include "captions/CaptionFiles.h"
#include "platform/Result.h"

#include <string>

class QWidget;
class TNewFileForm;

class PlaylistHost {
public:
    virtual ~PlaylistHost() = default;

    // Settles pending edits of the open caption file before it is left: false when they must stay with it.
    virtual bool leaveCaptionEdits() = 0;
    // Reads the caption file with the reader of its kind into the caption list; a file that cannot be
    // read is said there.
    virtual void loadCaptionFile(CaptionKind kind, const std::string& path) = 0;
    // The lyric or text columns of the caption list.
    virtual void showCaptionColumns(CaptionKind kind) = 0;
    // The caption list empties: no file is open.
    virtual void unloadCaptionFile() = 0;
    // Writes a new, empty caption file at path with the working screen and effect settings.
    virtual Result<CaptionDocument> createCaptionFile(const std::string& path) = 0;
    // The made file becomes the open one and the caption page is shown.
    virtual void openCreatedCaptionFile(CaptionDocument made) = 0;
    virtual void showCaptionPage() = 0;
    // -1 when no caption row is selected.
    virtual int selectedCaptionRow() = 0;
    // The caption list takes the focus, its first row current when it has one.
    virtual void focusCaptionList() = 0;
    // The offline dialog is shown: its build selects entries and keeps the caption rows as they are.
    virtual bool offlineDialogShown() = 0;
    // Blank captions on every screen.
    virtual void showBlankCaptions() = 0;
    virtual void setProgress(int percent) = 0; // ProgressBarPlay
    virtual void refreshControls() = 0;

    virtual bool connected() = 0;
    // Opens the link when it is closed, closes it when open.
    virtual void menuSentClick() = 0;

    // The new-file dialog opens over the main window's centre.
    virtual TNewFileForm& newFileForm() = 0;
    virtual QWidget& mainWindow() = 0;
};
