#pragma once
// What the screen-parameter commands ask of the main window; the main window implements it.

class QString;
class TParamForm;
struct ScreenSettings;

class ScreenParamsHost {
public:
    virtual ~ScreenParamsHost() = default;

    virtual bool connected() = 0;
    virtual TParamForm& paramForm() = 0;
    // Raised while the parameter dialog or its password prompt is open.
    virtual void setSettingsDialogOpen(bool open) = 0;

    // The working settings just taken: sizes the cards cannot show said, the colour lists, the preview
    // panels and the controls redone for them, offline mode on.
    virtual void showTakenParams() = 0;
    // An existing project file is open; it keeps the screen settings itself.
    virtual bool projectFileOpen() = 0;
    // The settings a new caption file starts with.
    virtual void setDefaultScreenSettings(const ScreenSettings& settings) = 0;
    // The caption rows cut again with the working settings and, when saveProject, saved to the open
    // project file; then the previews blanked.
    virtual void recutCaptions(bool saveProject) = 0;
    // The link's status panel: done while the link is open, else that it is not connected.
    virtual void sayCommandSent(const QString& done) = 0;
};
