#include "app/ui/Startup.h"

#include "app/ui/FormAbout.h"
#include "app/ui/FormMain.h"
#include "app/ui/FormWait.h"
#include "app/ui/jiance.h"
#include "captions/ui/FormCaption.h"
#include "captions/ui/FormEdit.h"
#include "captions/ui/FormNewFile.h"
#include "captions/ui/Form_key.h"
#include "cards/CardNet.h"
#include "link/LedThread.h"
#include "cards/ui/FormParam.h"
#include "offline/ui/FormJindu.h"
#include "offline/ui/FormLogo.h"
#include "platform/Prompts.h"
#include "platform/SingleInstance.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormPreview.h"
#include "render/ui/FormTemp.h"

AppWindows::AppWindows() = default;

AppWindows::~AppWindows()
{
    // The link worker must be stopped before the windows it reports to go.
    if (MainForm) {
        MainForm->Offline.reset();
        MainForm->LedThread.reset();
    }
    CardNetwork.reset();
}

std::vector<QWidget*> AppWindows::all() const
{
    return {MainForm.get(), CaptionForm.get(), FontForm.get(),   ParamForm.get(),   LogoForm.get(),  TempForm.get(),
            EditForm.get(), AboutForm.get(),   WaitForm.get(),   NewFileForm.get(), tuojiForm.get(), jianceForm.get(),
            H_Form.get(),   S_Form.get(),      X_Form.get(),     key_Form.get()};
}

std::unique_ptr<AppWindows> createWindows(AppServices& services)
{
    auto w = std::make_unique<AppWindows>();
    w->MainForm = std::make_unique<TMainForm>(services);
    if (w->MainForm->StartupAborted)
        return nullptr;
    w->MainForm->Windows = w.get();
    w->CaptionForm = std::make_unique<TCaptionForm>();
    w->FontForm = std::make_unique<TFontForm>();
    w->ParamForm = std::make_unique<TParamForm>();
    w->LogoForm = std::make_unique<TLogoForm>();
    w->TempForm = std::make_unique<TTempForm>();
    w->EditForm = std::make_unique<TEditForm>();
    w->AboutForm = std::make_unique<TAboutForm>();
    w->WaitForm = std::make_unique<TWaitForm>();
    w->NewFileForm = std::make_unique<TNewFileForm>();
    w->tuojiForm = std::make_unique<TtuojiForm>();
    w->jianceForm = std::make_unique<TjianceForm>();
    w->H_Form = std::make_unique<TPreviewForm>(ScreenId::Horizontal);
    w->S_Form = std::make_unique<TPreviewForm>(ScreenId::Vertical);
    w->X_Form = std::make_unique<TPreviewForm>(ScreenId::Small);
    w->key_Form = std::make_unique<Tkey_Form>();
    w->MainForm->CreateRenderer();
    w->MainForm->wireEffects();
    w->MainForm->wireCaptionHandlers();
    w->MainForm->wireEditingHandlers();
    w->MainForm->wireAdvertHandlers();
    w->key_Form->show();
    w->MainForm->wireCardLink();
    w->MainForm->wireParamCommands();
    w->MainForm->wireOffline();
    w->MainForm->wireAboutHandlers();
    return w;
}

std::string lockFailureText(const SingleInstanceLock& lock) { return "Tellura 无法启动：" + lock.error(); }

int reportLockFailure(const SingleInstanceLock& lock, Prompts& prompts)
{
    prompts.message("信息", lockFailureText(lock), PromptIcon::Information);
    return 2;
}
