// The main window's side of the text effects, the preview animations and the preview windows: the
// effects controller does the work.
#include "app/ConfigFile.h"
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "render/ui/FormFont.h"

#include <QAction>
#include <QToolButton>

// Gives the effects controller the forms, preview widgets and configuration path it works with,
// and opens the effect settings from the menu or the toolbar. The form pointers are borrowed:
// Windows keeps ownership, so its forms must exist before the wiring.
void TMainForm::wireEffects()
{
    effects.attach({Windows->FontForm.get(),
                    Windows->TempForm.get(),
                    {Windows->H_Form.get(), Windows->S_Form.get(), Windows->X_Form.get()},
                    PreviewImages,
                    PreviewPanels,
                    configFilePath(AppDir)});
    // The menu item and the button share one handler, and the lambdas drop the checked flag that
    // both signals carry.
    connect(MenuFont, &QAction::triggered, this, [this] { MenuFontEffectClick(); });
    connect(ButtonFont, &QToolButton::clicked, this, [this] { MenuFontEffectClick(); });
    Windows->FontForm->MainForm = this;
}

void TMainForm::renderCaptionsAgain() { effects.applyEffects(); }

// The answer comes from the link worker, so LedThread must exist when this is called.
int TMainForm::sentShortSide(ScreenId screen) { return LedThread->SentLimits(screen).shortSide; }
void TMainForm::applyColourLists() { ApplyColourLists(); }
const CaptionDocument& TMainForm::captionDocument() { return Caption; }
void TMainForm::setDefaultEffectSettings(const EffectSettings& settings) { DefaultEffectSettings = settings; }
