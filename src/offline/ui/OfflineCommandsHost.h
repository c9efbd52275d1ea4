#pragma once
// What the offline commands ask of the main window; the main window implements it.

#include "offline/OfflineGeneration.h"
#include "offline/OfflineTransfer.h"

#include <string>

class Bitmap;
class Prompts;
class QString;
struct ScreenSettings;

class OfflineCommandsHost {
public:
    virtual ~OfflineCommandsHost() = default;

    virtual Prompts& prompts() = 0;
    virtual bool connected() = 0;
    // The working screen settings: the used screens and their sizes.
    virtual const ScreenSettings& screenSettings() = 0;
    // True when answer is the restricted access level's code.
    virtual bool checkRestrictedAccess(const std::string& answer) = 0;
    // What a refused access code is told.
    virtual std::string refusedCodeText() = 0;
    // Raised while a settings dialog or its password prompt is open.
    virtual void setSettingsDialogOpen(bool open) = 0;
    // The outcome panel of the status bar.
    virtual void showOutcome(const QString& text) = 0;
    // A picture the size of the screen into its LED bitmap, as the screen draws it.
    virtual void putLedPicture(ScreenId screen, const Bitmap& picture) = 0;
    // The advert dialog's effect, speed and pause, read when an advert is sent.
    virtual OfflineTransfer::AdvertSettings offlineAdvertSettings() = 0;
    // Settles pending caption edits before the generation leaves the open file; false when they stay.
    virtual bool leaveCaptionEdits() = 0;
    // How the generation walks the playlist and renders on the main window.
    virtual OfflineGenerationSteps generationSteps() = 0;
};
