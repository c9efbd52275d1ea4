// The main window's side of the offline data: the generation over the playlist, the offline dialog's
// memo as the senders' report, and the offline-image command.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/ui/Form_key.h"
#include "cards/ui/FormParam.h"
#include "offline/OfflineGeneration.h"
#include "offline/OfflineImage.h"
#include "offline/OfflineReport.h"
#include "offline/ui/FormJindu.h"
#include "offline/ui/FormLogo.h"
#include "platform/Prompts.h"
#include "platform/ui/QtBitmap.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The offline dialog's memo as the senders and the generation see it.
class DialogMemo : public OfflineReport {
public:
    explicit DialogMemo(TtuojiForm* form) : form_(form) {}
    void appendLine(const std::string& line) override
    {
        if (form_)
            form_->appendLine(QString::fromStdString(line));
    }
    void replaceLastLine(const std::string& line) override
    {
        if (form_)
            form_->replaceLastLine(QString::fromStdString(line));
    }
    bool dialogVisible() const override { return form_ && form_->isVisible(); }
    void processEvents() override { QApplication::processEvents(); }

private:
    QPointer<TtuojiForm> form_;
};

} // namespace

void TMainForm::wireOffline()
{
    if (!LedThread || !Windows)
        return;
    if (LedThread->ParamFileDirectory.empty())
        LedThread->ParamFileDirectory = AppDir + "data";
    Windows->tuojiForm->Main = this;
    Windows->LogoForm->Dialogs = &Services.prompts;
    OfflineMemo = std::make_shared<DialogMemo>(Windows->tuojiForm.get());
    TTempForm* advert = Windows->TempForm.get();
    Offline = std::make_unique<OfflineTransfer>(*LedThread);
    Offline->setOfflineServices(OfflineMemo.get(), [advert] {
        return OfflineTransfer::AdvertSettings{advert->ComboBoxEffect1->currentIndex(), advert->UpDownSpeed1->value(),
                                          advert->UpDownStay1->value()};
    });
    SendOfflineAdvert = [this](ScreenId id) { Offline->SendOfflineAdvert(id); };
    connect(MenuBackImage, &QAction::triggered, this, &TMainForm::MenuBackImageClick);
}

QWidget& TMainForm::mainWindow() { return *this; }
OfflineTransfer* TMainForm::offlineTransfer() { return Offline.get(); }
Prompts& TMainForm::prompts() { return Services.prompts; }
QWidget* TMainForm::controlBar() { return Windows ? Windows->key_Form.get() : nullptr; }
void TMainForm::buildOfflineCaptionFiles() { MakeOfflineCaptionFiles(); }
void TMainForm::renderAdverts() { RenderAdverts(); }

void TMainForm::MakeOfflineCaptionFiles()
{
    if (!Offline || !Windows)
        return;
    // Every entry is loaded in turn; edits of the open file are settled before it is left.
    if (!settleCaptionEdits(false))
        return;
    const ScreenSettings& screens = Windows->ParamForm->Settings;
    const std::array<bool, 3> used{screens.ScreenKind[0] != 0, screens.ScreenKind[1] != 0, screens.ScreenKind[2] != 0};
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
    makeOfflineCaptionFiles(*Offline, used, *OfflineMemo, steps);
}

void TMainForm::MenuBackImageClick()
{
    if (Connected == 1) {
        Services.prompts.message("信息", "请先断开与字幕机的连接。", PromptIcon::Information);
        return;
    }
    SettingsDialogOpen = 1;
    struct Reset {
        uint8_t& flag;
        ~Reset() { flag = 0; }
    } reset{SettingsDialogOpen};

    const std::optional<std::string> entry = Services.prompts.input("密码", "请输入密码：", "", true);
    if (!entry || entry->empty())
        return;
    if (!checkRestrictedAccess(*entry)) {
        Services.prompts.message("信息", wrongCodeText(), PromptIcon::Information);
        return;
    }

    const ScreenSettings& screens = Windows->ParamForm->Settings;
    TLogoForm& form = *Windows->LogoForm;
    for (ScreenId id : kAllScreens) {
        const ScreenGeometry& g = screens.Screen[screenIndex(id)];
        form.labels()[screenIndex(id)]->setText(QString("%1脱机图像(%2x%3)：")
                                                    .arg(QString::fromUtf8(screenInfo(id).name))
                                                    .arg(g.ScreenWidth)
                                                    .arg(g.ScreenHeight));
    }
    if (Services.prompts.runModal(form) != QDialog::Accepted)
        return;

    const std::array<QString, 3> files{form.Edit1->text(), form.Edit2->text(), form.Edit3->text()};
    for (ScreenId id : kAllScreens) {
        const QString& file = files[screenIndex(id)];
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        QImage image(file);
        if (image.isNull()) {
            Services.prompts.message("信息", "无法读取图像文件：" + file.toStdString(), PromptIcon::Information);
            continue;
        }
        const ScreenGeometry& g = screens.Screen[screenIndex(id)];
        const Bitmap stretched = stretchBitmap(bitmapOf(image), g.ScreenWidth, g.ScreenHeight);
        Bitmap& led = LedThread->screen(id).LedBitmap;
        if (id == ScreenId::Vertical)
            turnCounterClockwise(stretched, led); // the portrait's top row becomes the left column
        else
            led = stretched;
        Offline->SendOfflineAdvert(id);
    }
    setStatusText(2, "发送脱机图像命令完毕");
}
