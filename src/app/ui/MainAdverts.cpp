// The temporary-text command (F6), the global clear key (F4), the advert renderers and the offline-advert
// command of the main window.
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "cards/ui/FormParam.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormTemp.h"

#include <QAction>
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
    form.move(owner.geometry().center() - form.rect().center());
    form.FormShow();
    return prompts.runModal(form) == QDialog::Accepted;
}

// Clears a flag on every way out of a scope.
struct FlagReset {
    uint8_t& flag;
    ~FlagReset() { flag = 0; }
};

} // namespace

void TMainForm::wireAdvertHandlers()
{
    TTempForm& form = *Windows->TempForm;
    form.HorizontalColourKind = [this] { return Windows->ParamForm->Settings.Screen[0].ScreenStyle; };
    form.OnPreview = [this] { RenderAdverts(); };
    connect(MenuSendTempText, &QAction::triggered, this, &TMainForm::MenuSendTempTextClick);
    connect(MenuBackText, &QAction::triggered, this, &TMainForm::MenuBackTextClick);
}

void TMainForm::ShowTempText(ScreenId screen, const std::string& line1, const std::string& line2)
{
    if (!CaptionRender)
        return;
    CaptionRender->ShowTempText(screen, line1, line2, Windows->TempForm->ColorBox1->currentIndex());
    ShowPreviewImage(screen);
}

AdvertSettings TMainForm::advertSettings() const
{
    const TTempForm& form = *Windows->TempForm;
    AdvertSettings a;
    a.face = form.ComboBox1->currentIndex() >= 0 ? form.ComboBox1->currentText().toStdString() : std::string();
    a.sizeText = form.ComboBoxSize->currentText().toStdString();
    a.bold = form.CheckBoxBold1->isChecked();
    a.italic = form.CheckBoxItalic1->isChecked();
    a.colourIndex = form.ColorBox1->currentIndex();
    a.oneRow = form.RadioButtonRow1A->isChecked();
    a.effect = form.ComboBoxEffect1->currentIndex();
    return a;
}

void TMainForm::RenderAdvert(ScreenId screen, const std::string& line1, const std::string& line2)
{
    if (!CaptionRender)
        return;
    CaptionRender->RenderAdvert(screen, line1, line2, advertSettings());
    ShowPreviewImage(screen);
}

void TMainForm::RenderAdverts()
{
    const std::string line1 = typedText(Windows->TempForm->Edit1);
    const std::string line2 = typedText(Windows->TempForm->Edit2);
    RenderAdvert_h(line1, line2);
    RenderAdvert_s(line1, line2);
    RenderAdvert_x(line1, line2);
}

void TMainForm::MenuSendTempTextClick()
{
    if (!Connected) {
        Services.prompts.message(kInfo, "请先连接字幕机再发送临时信息。", PromptIcon::Information);
        return;
    }
    TTempForm& form = *Windows->TempForm;
    if (!runAdvertDialog(Services.prompts, form, *this, "发送临时信息"))
        return;
    const std::string line1 = typedText(form.Edit1);
    const std::string line2 = typedText(form.Edit2);
    ShowTempText_h(line1, line2);
    ShowTempText_s(line1, line2);
    ShowTempText_x(line1, line2);
    // The link may have closed while the dialog was open (playback ending closes it).
    if (Connected)
        setStatusText(2, "【字幕】 " + form.Edit1->text() + "   " + form.Edit2->text());
    else
        setStatusText(2, "未连接屏幕，请先点连接按钮。");
}

void TMainForm::WMHotKey()
{
    if (!Connected) {
        Services.prompts.message(kInfo, "请先连接字幕机再发送清屏命令。", PromptIcon::Information);
        return;
    }
    renderBlank();
    setStatusText(2, "发送清除屏幕命令完毕");
}

bool TMainForm::checkRestrictedAccess(const std::string& answer)
{
    return RestrictedAccessCheck && RestrictedAccessCheck(answer);
}

void TMainForm::MenuBackTextClick()
{
    if (Connected) {
        Services.prompts.message(kInfo, "请先断开与字幕机的连接。", PromptIcon::Information);
        return;
    }
    SettingsDialogOpen = 1;
    FlagReset reset{SettingsDialogOpen};
    const std::string answer = Services.prompts.input("密码", "请输入密码：", "", true).value_or("");
    if (!checkRestrictedAccess(answer)) {
        if (!answer.empty())
            Services.prompts.message(kInfo, wrongCodeText(), PromptIcon::Information);
        return;
    }
    if (!runAdvertDialog(Services.prompts, *Windows->TempForm, *this, "设置脱机文字"))
        return;
    RenderAdverts();
    const ScreenSettings& screens = Windows->ParamForm->Settings;
    for (ScreenId id : kAllScreens)
        if (screens.ScreenKind[screenIndex(id)] != 0 && SendOfflineAdvert)
            SendOfflineAdvert(id);
    setStatusText(2, "发送脱机文字命令完毕");
}
