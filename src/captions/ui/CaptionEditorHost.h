#pragma once
// What the caption editor asks of the main window; the main window implements it.

#include <string>

class Prompts;
class QString;
class TCaptionForm;
class TEditForm;
struct EffectSettings;
struct ScreenSettings;

class CaptionEditorHost {
public:
    virtual ~CaptionEditorHost() = default;

    virtual Prompts& prompts() = 0;
    virtual bool connected() = 0;
    // Opens the link when it is closed, closes it when open.
    virtual void menuSentClick() = 0;
    virtual void refreshControls() = 0;
    // The working copies of the parameter and text-effect dialogs: what the open file is laid out, drawn
    // and saved with.
    virtual ScreenSettings& workingScreen() = 0;
    virtual EffectSettings& workingEffects() = 0;
    // A project file's settings are in the working copies; sizes the cards cannot show are said now.
    virtual void projectSettingsTaken() = 0;
    // A project file is open: the colour lists, the advert colour and the previews follow its settings.
    virtual void projectOpened() = 0;
    // A lyric or text file is open: the working copies take the defaults again and the previews follow.
    virtual void plainFileOpened() = 0;
    // The current and the next caption on every screen's preview and sign; empty texts blank them.
    virtual void showOnScreens(const std::string& current, const std::string& next) = 0;
    // The outcome panel of the status bar.
    virtual void showOutcome(const QString& text) = 0;
    // The one-caption dialog and the full-text editor.
    virtual TCaptionForm& captionForm() = 0;
    virtual TEditForm& editForm() = 0;
};
