// The main window's side of the screen parameters: the parameter command with its access prompt and the
// apply, what the card searches and the read-back read of the window, and the small card commands.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/TextFiles.h"
#include "cards/ui/AccessCodes.h"
#include "cards/ui/CardSearch.h"
#include "cards/ui/FormParam.h"
#include "offline/ui/FormJindu.h"
#include "platform/ui/Shell.h"
#include "platform/Prompts.h"
#include "platform/ui/OffThread.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

std::string TMainForm::accessCodesPath() const { return AccessCodes::filePath(AppDir); }

std::string TMainForm::wrongCodeText() const
{
    const std::string path = accessCodesPath();
    // A missing file is not damaged; loading it here would only make the default codes again.
    const bool damaged = fileExists(path) && AccessCodes::load(path).damaged();
    return damaged ? AccessCodes::damagedText(path) : "密码错误！";
}

void TMainForm::wireParamCommands()
{
    if (!Windows || !LedThread)
        return;
    TParamForm& param = *Windows->ParamForm;
    param.LedThread = LedThread.get();
    param.prompts = &Services.prompts;
    param.searchCards = [this](ScreenId id) { get_list(id); };
    param.cardChosen = [this](ScreenId id) { gaib_cans(id); };
    LedThread->ParamFileDirectory = AppDir + "data";
    // The offline advert opens with the restricted level's code only.
    RestrictedAccessCheck = [this](const std::string& answer) {
        return withoutFreezing([path = accessCodesPath(), answer] {
            return AccessCodes::load(path).matches(ParamAccess::Restricted, answer);
        });
    };

    // No exception may leave a slot.
    auto bind = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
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
    bind(&SearchTimer[0], &QTimer::timeout, &TMainForm::Timer_hTimer);
    bind(&SearchTimer[1], &QTimer::timeout, &TMainForm::Timer_sTimer);
    bind(&SearchTimer[2], &QTimer::timeout, &TMainForm::Timer_xTimer);
    bind(&Timer_huidu, &QTimer::timeout, &TMainForm::Timer_huiduTimer);
    for (QTimer& timer : SearchTimer) {
        timer.setSingleShot(true);
        timer.setInterval(CardSearch::kSearchWindowMs);
    }
    Timer_huidu.setInterval(CardSearch::kReadBackMs);
}

void TMainForm::MenuScreenParamClick()
{
    if (Connected == 1) {
        Services.prompts.message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    struct DialogOpen {
        uint8_t& flag;
        explicit DialogOpen(uint8_t& f) : flag(f) { flag = 1; }
        ~DialogOpen() { flag = 0; }
    } open(SettingsDialogOpen);

    const std::string answer = Services.prompts.input("密码", "请输入密码：", "", true).value_or("");
    const ParamAccess level =
        withoutFreezing([path = accessCodesPath(), &answer] { return AccessCodes::load(path).check(answer); });
    if (level == ParamAccess::None) {
        if (!answer.empty())
            Services.prompts.message("信息", wrongCodeText(), PromptIcon::Information);
        return;
    }
    TParamForm& param = *Windows->ParamForm;
    param.setAccessLevel(level);
    if (Services.prompts.runModal(param) != QDialog::Accepted)
        return;
    param.takeControls(true);
    applyTakenParams();
}

void TMainForm::ApplyScreenParams()
{
    Windows->ParamForm->takeControls(false);
    applyTakenParams();
}

void TMainForm::applyTakenParams()
{
    const ScreenSettings& working = Windows->ParamForm->Settings;
    tellSizesBeyondCards();
    ApplyColourLists();
    Windows->TempForm->ColorBox1->setCurrentIndex(0);
    PlacePreviews();
    OfflineMode = 1;
    RefreshControls();

    const std::string& path = Caption.CaptionFilePath();
    const std::string ext = !path.empty() && fileExists(path) ? lowerExtension(path) : std::string();
    // An open project file keeps the settings itself; the defaults stay as they were.
    if (ext != ".lpf")
        DefaultScreenSettings = working;
    fillRowsOfKind();
    if (ext == ".lpf")
        saveCaptionEdits();
    renderBlank();
    setStatusText(2, Connected == 1 ? "发送设置命令完毕" : kNotConnected);
}

void TMainForm::tellSizesBeyondCards() { liveLink.tellSizesBeyondCards(Windows->ParamForm->Settings); }

CardNet* TMainForm::cardNetwork() { return Windows->CardNetwork.get(); }

TParamForm& TMainForm::paramForm() { return *Windows->ParamForm; }

void TMainForm::applyReadBack() { ApplyScreenParams(); }

void TMainForm::MenuLightClick() { liveLink.raiseBrightness(*ButtonLight); }

void TMainForm::MenuSynSwitchClick()
{
    if (Connected == 1) {
        Services.prompts.message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    // Kept above the main window, which it disables, while it is open.
    ownBy(*Windows->tuojiForm, this);
    Windows->tuojiForm->show();
}

// The menu item and the global F4 are one command.
void TMainForm::MenuClearScreenClick() { WMHotKey(); }
