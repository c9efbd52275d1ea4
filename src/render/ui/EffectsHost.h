#pragma once
// What the text effects, the preview animations and the preview windows ask of the main window; the main
// window implements it.

#include "screens/Screens.h"

class CaptionDocument;
class Prompts;
class QWidget;
struct EffectSettings;
struct ScreenSettings;

class EffectsHost {
public:
    virtual ~EffectsHost() = default;

    // The effect dialog opens over its centre.
    virtual QWidget& mainWindow() = 0;
    virtual Prompts& prompts() = 0;
    virtual bool connected() = 0;
    virtual void showPreviewImage(ScreenId screen) = 0;
    // The working screen settings; the effect dialog offers what they allow.
    virtual const ScreenSettings& screenSettings() = 0;
    // How far across its short side the cards' bits reach on the screen, as last sent.
    virtual int sentShortSide(ScreenId screen) = 0;
    // The colour lists of the dialogs redone for the working settings.
    virtual void applyColourLists() = 0;
    // The open caption file.
    virtual const CaptionDocument& captionDocument() = 0;
    // The effects a new caption file starts with.
    virtual void setDefaultEffectSettings(const EffectSettings& effects) = 0;
    // The caption rows cut again with the working settings and, when saveProject, saved to the open
    // project file; then the previews blanked.
    virtual void recutCaptions(bool saveProject) = 0;
};
