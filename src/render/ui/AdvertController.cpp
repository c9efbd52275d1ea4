/*
 * Runs the temporary text, clear and offline advert commands over one shared dialog. The text
 * commands check the link, run the dialog modally, read its two lines and pass them screen by
 * screen to the caption renderer, then show each preview image. Temporary text needs an open link,
 * while the offline advert needs a closed one and sends only after all adverts are rendered. The
 * controller holds references to the form and host, so both must outlive it.
 */
#include "render/ui/AdvertController.h"

#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"
#include "render/ui/AdvertHost.h"
#include "render/ui/FormTemp.h"
#include "screens/LinkTexts.h"
#include "screens/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr const char* kInfo = "信息";

std::string typedText(const QLineEdit* edit) { return edit->text().toStdString(); }

// Shows the one advert dialog under the command's title, centred on the main window; true when closed
// with "确定".
bool runAdvertDialog(Prompts& prompts, TTempForm& form, const QWidget& owner, const char* title)
{
    form.setWindowTitle(title);
    // Subtracting the dialog's own half size from the window's centre gives the top-left corner
    // that centres it.
    form.move(owner.geometry().center() - form.rect().center());
    form.FormShow();
    return prompts.runModal(form) == QDialog::Accepted;
}

// Lowers the settings-dialog flag on every way out of a scope.
struct DialogOpenReset {
    AdvertHost& host;
    ~DialogOpenReset() { host.setSettingsDialogOpen(false); }
};

} // namespace

AdvertController::AdvertController(TTempForm& form, AdvertHost& host) : form_(form), host_(host)
{
    // Both callbacks capture this, so the form must not call them once the controller is gone.
    form_.HorizontalColourKind = [this] { return host_.screenSettings().Screen[0].ScreenStyle; };
    form_.OnPreview = [this] { renderAdverts(); };
}

void AdvertController::showTempText(ScreenId screen, const std::string& line1, const std::string& line2)
{
    CaptionRenderer* renderer = host_.captionRenderer();
    // Without a renderer the preview image is left alone as well.
    if (!renderer)
        return;
    renderer->ShowTempText(screen, line1, line2, form_.ColorBox1->currentIndex());
    host_.showPreviewImage(screen);
}

AdvertSettings AdvertController::advertSettings() const
{
    AdvertSettings a;
    // Index -1 means that no face is selected; the empty name passes that on to the renderer.
    a.face = form_.ComboBox1->currentIndex() >= 0 ? form_.ComboBox1->currentText().toStdString() : std::string();
    a.sizeText = form_.ComboBoxSize->currentText().toStdString();
    a.bold = form_.CheckBoxBold1->isChecked();
    a.italic = form_.CheckBoxItalic1->isChecked();
    a.colourIndex = form_.ColorBox1->currentIndex();
    a.oneRow = form_.RadioButtonRow1A->isChecked();
    a.effect = form_.ComboBoxEffect1->currentIndex();
    return a;
}

void AdvertController::renderAdvert(ScreenId screen, const std::string& line1, const std::string& line2)
{
    CaptionRenderer* renderer = host_.captionRenderer();
    if (!renderer)
        return;
    renderer->RenderAdvert(screen, line1, line2, advertSettings());
    host_.showPreviewImage(screen);
}

void AdvertController::renderAdverts()
{
    const std::string line1 = typedText(form_.Edit1);
    const std::string line2 = typedText(form_.Edit2);
    for (ScreenId id : kAllScreens)
        renderAdvert(id, line1, line2);
}

void AdvertController::sendTempText()
{
    if (!host_.connected()) {
        host_.prompts().message(kInfo, "请先连接字幕机再发送临时信息。", PromptIcon::Information);
        return;
    }
    if (!runAdvertDialog(host_.prompts(), form_, host_.mainWindow(), "发送临时信息"))
        return;
    // Read only after the dialog was accepted, so cancelling draws and sends nothing.
    const std::string line1 = typedText(form_.Edit1);
    const std::string line2 = typedText(form_.Edit2);
    for (ScreenId id : kAllScreens)
        showTempText(id, line1, line2);
    // The link may have closed while the dialog was open (playback ending closes it).
    if (host_.connected())
        host_.showOutcome(kShownCaption + form_.Edit1->text() + "   " + form_.Edit2->text());
    else
        host_.showOutcome(kNotConnected);
}

void AdvertController::clearScreens()
{
    if (!host_.connected()) {
        host_.prompts().message(kInfo, "请先连接字幕机再发送清屏命令。", PromptIcon::Information);
        return;
    }
    host_.blankScreens();
    host_.showOutcome("发送清除屏幕命令完毕");
}

void AdvertController::sendOfflineText()
{
    if (host_.connected()) {
        host_.prompts().message(kInfo, kDisconnectFirst, PromptIcon::Information);
        return;
    }
    host_.setSettingsDialogOpen(true);
    // Declared right after the flag is raised, so that a refused code, a cancelled dialog and the
    // normal end all lower it. It stays raised while the adverts are sent.
    DialogOpenReset reset{host_};
    const std::string answer = host_.prompts().input("密码", "请输入密码：", "", true).value_or("");
    if (!host_.checkRestrictedAccess(answer)) {
        // A cancelled prompt arrives here as an empty answer; when refused, it ends the command
        // without a message.
        if (!answer.empty())
            host_.prompts().message(kInfo, host_.refusedCodeText(), PromptIcon::Information);
        return;
    }
    if (!runAdvertDialog(host_.prompts(), form_, host_.mainWindow(), "设置脱机文字"))
        return;
    // Must come before the sending loop, since the offline senders take the bitmaps that this
    // fills. It also draws what was typed after the last preview.
    renderAdverts();
    const ScreenSettings& screens = host_.screenSettings();
    // Kind 0 marks a screen that is not in use.
    for (ScreenId id : kAllScreens)
        if (screens.ScreenKind[screenIndex(id)] != 0)
            host_.sendOfflineAdvert(id);
    host_.showOutcome("发送脱机文字命令完毕");
}
