// The main window's side of the screen parameters: the wiring of the parameter commands, what the apply
// does to the window and the caption file, what the card searches read of the window, and the small card
// commands.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/TextFiles.h"
#include "cards/ui/CardSearch.h"
#include "cards/ui/FormParam.h"
#include "offline/ui/FormJindu.h"
#include "platform/ui/Shell.h"
#include "platform/Prompts.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

// Wires the parameter, brightness, reset, clear and card search commands, and carries out in the
// window what applying new parameters asks for. Clicks and timer ticks go through one guarded
// binding into the window's handlers, which mostly pass the work to screenParams and liveLink. The
// parameter dialog reaches back through the callables set here, so the wiring needs both Windows
// and LedThread and does nothing without them.
void TMainForm::wireParamCommands()
{
    if (!Windows || !LedThread)
        return;
    TParamForm& param = *Windows->ParamForm;
    param.LedThread = LedThread.get();
    param.prompts = &Services.prompts;
    // The dialog calls these with the screen concerned, so a search or a card choice made there is
    // carried out by the window.
    param.searchCards = [this](ScreenId id) { get_list(id); };
    param.cardChosen = [this](ScreenId id) { gaib_cans(id); };
    LedThread->ParamFileDirectory = AppDir + "data";
    screenParams.useAccessCodes();

    // No exception may leave a slot.
    auto bind = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
        // The signal's own arguments are ignored, and having the window as context ends the
        // connection when the window goes. A failure opens a message box here, whereas
        // guardedHandler writes to the status panel.
        connect(sender, signal, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                Services.prompts.message(kAppTitle, e.what(), PromptIcon::Error);
            }
        });
    };
    bind(MenuScreenParam, &QAction::triggered, &TMainForm::MenuScreenParamClick);
    bind(ButtonParam, &QToolButton::clicked, &TMainForm::MenuScreenParamClick);
    bind(MenuLight, &QAction::triggered, &TMainForm::MenuLightClick);
    bind(ButtonLight, &QToolButton::clicked, &TMainForm::MenuLightClick);
    bind(MenuReset, &QAction::triggered, &TMainForm::MenuResetClick);
    bind(MenuSynSwitch, &QAction::triggered, &TMainForm::MenuSynSwitchClick);
    bind(ButtonSyn, &QToolButton::clicked, &TMainForm::MenuSynSwitchClick);
    bind(MenuClearScreen, &QAction::triggered, &TMainForm::MenuClearScreenClick);
    bind(ToolButton4, &QToolButton::clicked, &TMainForm::ToolButton4Click);
    // The array order is h, s, x and must match the handlers; a swapped pair would run the handler
    // of another screen.
    bind(&SearchTimer[0], &QTimer::timeout, &TMainForm::Timer_hTimer);
    bind(&SearchTimer[1], &QTimer::timeout, &TMainForm::Timer_sTimer);
    bind(&SearchTimer[2], &QTimer::timeout, &TMainForm::Timer_xTimer);
    bind(&Timer_huidu, &QTimer::timeout, &TMainForm::Timer_huiduTimer);
    for (QTimer& timer : SearchTimer) {
        // Each start gives one timeout, so a search window closes once and has to be started again
        // for the next search.
        timer.setSingleShot(true);
        timer.setInterval(CardSearch::kSearchWindowMs);
    }
    // Only the interval is set, so this timer keeps repeating until something stops it.
    Timer_huidu.setInterval(CardSearch::kReadBackMs);
}

void TMainForm::showTakenParams()
{
    tellSizesBeyondCards();
    ApplyColourLists();
    Windows->TempForm->ColorBox1->setCurrentIndex(0);
    PlacePreviews();
    // Set before the refresh, so that the controls are brought up to date with the new mode
    // already in place.
    OfflineMode = 1;
    RefreshControls();
}

bool TMainForm::projectFileOpen()
{
    const std::string& path = Caption.CaptionFilePath();
    // The file must still exist on disk, so a project deleted after it was opened no longer counts
    // as open.
    return !path.empty() && fileExists(path) && lowerExtension(path) == ".lpf";
}

void TMainForm::setDefaultScreenSettings(const ScreenSettings& settings) { DefaultScreenSettings = settings; }

void TMainForm::recutCaptions(bool saveProject)
{
    // The rows are filled again first, so the optional save comes after the new cut. The blank
    // comes last and takes captions cut the old way off the screens.
    fillRowsOfKind();
    if (saveProject)
        saveCaptionEdits();
    renderBlank();
}

void TMainForm::sayCommandSent(const QString& done) { liveLink.sayCommandSent(done); }

void TMainForm::tellSizesBeyondCards() { liveLink.tellSizesBeyondCards(Windows->ParamForm->Settings); }

// Null until wireCardLink has built the network.
CardNet* TMainForm::cardNetwork() { return Windows->CardNetwork.get(); }

TParamForm& TMainForm::paramForm() { return *Windows->ParamForm; }

void TMainForm::applyReadBack() { screenParams.applyDialog(); }

void TMainForm::MenuLightClick() { liveLink.raiseBrightness(*ButtonLight); }

void TMainForm::MenuSynSwitchClick()
{
    // The offline dialog does not open while the link is up; the operator is told to disconnect
    // and nothing else changes.
    if (Connected == 1) {
        Services.prompts.message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    // Kept above the main window, which it disables, while it is open.
    ownBy(*Windows->tuojiForm, this);
    // The call returns at once and the dialog stays open, so other code asks the form itself
    // whether it is visible or running a command.
    Windows->tuojiForm->show();
}

// The menu item and the global F4 are one command.
void TMainForm::MenuClearScreenClick() { WMHotKey(); }
