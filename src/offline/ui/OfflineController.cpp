/*
 * Ties the host window, two dialogs and one OfflineTransfer together for the offline commands. The
 * transfer reports into a memo adapter that passes lines on to the dialog, and asks the host for
 * the advert settings through a callback. Captions are generated from the host's screen settings;
 * pictures go from the chosen files, stretched to each screen, into the host's LED picture and
 * then out through the same transfer. The host and the dialogs are borrowed.
 */
#include "offline/ui/OfflineController.h"

#include "offline/OfflineGeneration.h"
#include "offline/OfflineImage.h"
#include "offline/OfflineReport.h"
#include "offline/OfflineTransfer.h"
#include "offline/ui/FormJindu.h"
#include "offline/ui/FormLogo.h"
#include "offline/ui/OfflineCommandsHost.h"
#include "platform/Prompts.h"
#include "platform/ui/QtBitmap.h"
#include "screens/LinkTexts.h"
#include "screens/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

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
    // Turns null when the form is destroyed, so a late report is dropped instead of reaching a
    // dead widget; hence the test in each method.
    QPointer<TtuojiForm> form_;
};

} // namespace

OfflineController::OfflineController(TLedThread& led, TtuojiForm& memoDialog, TLogoForm& pictureDialog,
                                     OfflineCommandsHost& host)
    : pictureDialog_(pictureDialog), host_(host), memo_(std::make_shared<DialogMemo>(&memoDialog)),
      transfer_(std::make_unique<OfflineTransfer>(led))
{
    pictureDialog_.Dialogs = &host_.prompts();
    // A callback rather than a copy: each call reads the settings the host has at that moment.
    transfer_->setOfflineServices(memo_.get(), [this] { return host_.offlineAdvertSettings(); });
}

// Defaulted here, where OfflineTransfer is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
OfflineController::~OfflineController() = default;

void OfflineController::sendOfflineAdvert(ScreenId screen) { transfer_->SendOfflineAdvert(screen); }

void OfflineController::makeCaptionFiles()
{
    // Every entry is loaded in turn; edits of the open file are settled before it is left.
    if (!host_.leaveCaptionEdits())
        return;
    const ScreenSettings& screens = host_.screenSettings();
    // Kind 0 marks a screen as unused: kinds 1, 0, 2 give true, false, true.
    const std::array<bool, 3> used{screens.ScreenKind[0] != 0, screens.ScreenKind[1] != 0, screens.ScreenKind[2] != 0};
    makeOfflineCaptionFiles(*transfer_, used, *memo_, host_.generationSteps());
}

void OfflineController::sendOfflinePictures()
{
    Prompts& prompts = host_.prompts();
    if (host_.connected()) {
        prompts.message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    host_.setSettingsDialogOpen(true);
    // Clears the flag on every way out below: a cancelled password, a refused code, a cancelled
    // dialog or the normal end.
    struct Reset {
        OfflineCommandsHost& host;
        ~Reset() { host.setSettingsDialogOpen(false); }
    } reset{host_};

    const std::optional<std::string> entry = prompts.input("密码", "请输入密码：", "", true);
    // Cancelling and confirming an empty entry both end the command without a message.
    if (!entry || entry->empty())
        return;
    if (!host_.checkRestrictedAccess(*entry)) {
        prompts.message("信息", host_.refusedCodeText(), PromptIcon::Information);
        return;
    }

    const ScreenSettings& screens = host_.screenSettings();
    TLogoForm& form = pictureDialog_;
    for (ScreenId id : kAllScreens) {
        const ScreenGeometry& g = screens.Screen[screenIndex(id)];
        form.labels()[screenIndex(id)]->setText(QString("%1脱机图像(%2x%3)：")
                                                    .arg(QString::fromUtf8(screenInfo(id).name))
                                                    .arg(g.ScreenWidth)
                                                    .arg(g.ScreenHeight));
    }
    if (prompts.runModal(form) != QDialog::Accepted)
        return;

    const std::array<QString, 3> files{form.Edit1->text(), form.Edit2->text(), form.Edit3->text()};
    for (ScreenId id : kAllScreens) {
        const QString& file = files[screenIndex(id)];
        // A blank field or a path that is no file skips its screen silently; only a file that
        // exists but does not decode is reported, and the remaining screens still go on.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        QImage image(file);
        if (image.isNull()) {
            prompts.message("信息", "无法读取图像文件：" + file.toStdString(), PromptIcon::Information);
            continue;
        }
        const ScreenGeometry& g = screens.Screen[screenIndex(id)];
        const Bitmap stretched = stretchBitmap(bitmapOf(image), g.ScreenWidth, g.ScreenHeight);
        // Must come before the send, which is given only the screen id and not the picture.
        host_.putLedPicture(id, stretched);
        transfer_->SendOfflineAdvert(id);
    }
    host_.showOutcome("发送脱机图像命令完毕");
}
