// The main window's side of the offline data: the offline controller over the link, and what its
// generation walks and renders.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/ui/Form_key.h"
#include "offline/ui/FormJindu.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>

// Creates the offline controller over the link worker and supplies what it needs from the window:
// captions, adverts, pictures and the steps for walking the playlist. Commands go from the menu or
// the advert callable into the controller, which turns back to the window to load entries and
// render rows. wireOffline has to follow the creation of LedThread and Windows, and leaves
// everything unwired without them.
void TMainForm::wireOffline()
{
    if (!LedThread || !Windows)
        return;
    // A directory that is already set is kept. The name is appended without a separator, so AppDir
    // must end with one.
    if (LedThread->ParamFileDirectory.empty())
        LedThread->ParamFileDirectory = AppDir + "data";
    Windows->tuojiForm->Main = this;
    Offline = std::make_unique<OfflineController>(*LedThread, *Windows->tuojiForm, *Windows->LogoForm,
                                                  static_cast<OfflineCommandsHost&>(*this));
    // This fills the callable that sendOfflineAdvert tests, so advert requests have an effect from
    // here on.
    SendOfflineAdvert = [this](ScreenId id) { Offline->sendOfflineAdvert(id); };
    connect(MenuBackImage, &QAction::triggered, this, &TMainForm::MenuBackImageClick);
}

QWidget& TMainForm::mainWindow() { return *this; }
// Null before wireOffline has built the controller, and again once FormDestroy has released it.
OfflineTransfer* TMainForm::offlineTransfer() { return Offline ? &Offline->transfer() : nullptr; }
Prompts& TMainForm::prompts() { return Services.prompts; }
QWidget* TMainForm::controlBar() { return Windows ? Windows->key_Form.get() : nullptr; }
void TMainForm::buildOfflineCaptionFiles() { MakeOfflineCaptionFiles(); }
void TMainForm::renderAdverts() { RenderAdverts(); }

void TMainForm::MakeOfflineCaptionFiles()
{
    if (Offline)
        Offline->makeCaptionFiles();
}

void TMainForm::MenuBackImageClick() { Offline->sendOfflinePictures(); }

OfflineTransfer::AdvertSettings TMainForm::offlineAdvertSettings()
{
    const TTempForm& advert = *Windows->TempForm;
    // The effect is passed as its position in the list, which Qt reports as -1 when nothing is
    // chosen.
    return {advert.ComboBoxEffect1->currentIndex(), advert.UpDownSpeed1->value(), advert.UpDownStay1->value()};
}

bool TMainForm::leaveCaptionEdits() { return settleCaptionEdits(false); }

void TMainForm::putLedPicture(ScreenId screen, const Bitmap& picture)
{
    // A reference to the link's own bitmap, so both branches below write directly into the picture
    // the link holds.
    Bitmap& led = LedThread->screen(screen).LedBitmap;
    // The vertical picture is turned on its way in: a portrait 64 wide and 256 high is stored 256
    // wide and 64 high.
    if (screen == ScreenId::Vertical)
        turnCounterClockwise(picture, led); // the portrait's top row becomes the left column
    else
        led = picture;
}

OfflineGenerationSteps TMainForm::generationSteps()
{
    // The steps capture the window and read its lists when they are called, not now. Counts and
    // titles therefore follow the lists as they are at that moment, and the steps must not outlive
    // the window.
    OfflineGenerationSteps steps;
    steps.entryCount = [this] { return ListViewFileList->topLevelItemCount(); };
    steps.entryCaption = [this](int i) { return ListViewFileList->topLevelItem(i)->text(0).toStdString(); };
    steps.renderTitle = [this](const std::string& title) {
        ShowCaption_h(title, {});
        ShowCaption_s(title, {});
        ShowCaption_x(title, {});
    };
    steps.loadEntry = [this](int i) { forceSelectEntry(i); };
    steps.rowCount = [this] { return ListView1->topLevelItemCount(); };
    steps.renderRow = [this](int j) { forceSelectCaptionRow(j); };
    steps.message = [this](const std::string& text) { Services.prompts.message(kAppTitle, text, PromptIcon::None); };
    return steps;
}
