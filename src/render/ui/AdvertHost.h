#pragma once
// What the advert commands ask of the main window; the main window implements it.

#include "screens/Screens.h"

#include <string>

class CaptionRenderer;
class Prompts;
class QString;
class QWidget;
struct ScreenSettings;

class AdvertHost {
public:
    virtual ~AdvertHost() = default;

    // The advert dialog opens over its centre.
    virtual QWidget& mainWindow() = 0;
    virtual Prompts& prompts() = 0;
    virtual bool connected() = 0;
    // Null until the renderer exists; nothing is drawn then.
    virtual CaptionRenderer* captionRenderer() = 0;
    virtual void showPreviewImage(ScreenId screen) = 0;
    // The outcome panel of the status bar.
    virtual void showOutcome(const QString& text) = 0;
    // Blank frames on every used screen.
    virtual void blankScreens() = 0;
    // The working screen settings: the used screens and the horizontal screen's colour kind.
    virtual const ScreenSettings& screenSettings() = 0;
    // True when answer is the restricted access level's code.
    virtual bool checkRestrictedAccess(const std::string& answer) = 0;
    // What a refused access code is told.
    virtual std::string refusedCodeText() = 0;
    // The offline sender of one used screen.
    virtual void sendOfflineAdvert(ScreenId screen) = 0;
    // Raised while a settings dialog or its password prompt is open.
    virtual void setSettingsDialogOpen(bool open) = 0;
};
