// The main window's side of the temporary text (F6), the global clear key (F4), the advert renderers and
// the offline-advert command: the advert controller does the work.
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "cards/ui/FormParam.h"
#include "render/CaptionRenderer.h"

#include <QAction>

// Creates the advert controller and passes the window's advert commands on to it. Menu actions and
// the hot key lead into the controller, and the window hands itself over as the host that the
// controller can ask for its renderer, settings, previews and status text. wireAdvertHandlers has
// to run before any of the forwarding methods, since they go straight through Adverts, and it
// needs the temporary text form to exist.
void TMainForm::wireAdvertHandlers()
{
    Adverts = std::make_unique<AdvertController>(*Windows->TempForm, static_cast<AdvertHost&>(*this));
    connect(MenuSendTempText, &QAction::triggered, this, &TMainForm::MenuSendTempTextClick);
    connect(MenuBackText, &QAction::triggered, this, &TMainForm::MenuBackTextClick);
}

void TMainForm::ShowTempText(ScreenId screen, const std::string& line1, const std::string& line2)
{
    Adverts->showTempText(screen, line1, line2);
}
void TMainForm::RenderAdvert(ScreenId screen, const std::string& line1, const std::string& line2)
{
    Adverts->renderAdvert(screen, line1, line2);
}
void TMainForm::RenderAdverts() { Adverts->renderAdverts(); }
void TMainForm::MenuSendTempTextClick() { Adverts->sendTempText(); }
void TMainForm::WMHotKey() { Adverts->clearScreens(); }
void TMainForm::MenuBackTextClick() { Adverts->sendOfflineText(); }

bool TMainForm::checkRestrictedAccess(const std::string& answer) { return screenParams.checkRestrictedAccess(answer); }

CaptionRenderer* TMainForm::captionRenderer() { return CaptionRender.get(); }
void TMainForm::showPreviewImage(ScreenId screen) { ShowPreviewImage(screen); }
void TMainForm::showOutcome(const QString& text) { setStatusText(2, text); }
void TMainForm::blankScreens() { renderBlank(); }
const ScreenSettings& TMainForm::screenSettings() { return Windows->ParamForm->Settings; }
std::string TMainForm::refusedCodeText() { return wrongCodeText(); }
// The flag is stored as 0 or 1, and the key handling reads it back as a bool when it decides what
// a key may do.
void TMainForm::setSettingsDialogOpen(bool open) { SettingsDialogOpen = open ? 1 : 0; }

void TMainForm::sendOfflineAdvert(ScreenId screen)
{
    // The callable stays empty until wireOffline fills it, so a request that comes earlier does
    // nothing.
    if (SendOfflineAdvert)
        SendOfflineAdvert(screen);
}
