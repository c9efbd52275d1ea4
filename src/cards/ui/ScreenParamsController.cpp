#include "cards/ui/ScreenParamsController.h"

#include "cards/ui/AccessCodes.h"
#include "cards/ui/CardSearch.h"
#include "cards/ui/FormParam.h"
#include "platform/Prompts.h"
#include "platform/ui/OffThread.h"

#include <QString>

#include <filesystem>
#include <system_error>

ScreenParamsController::ScreenParamsController(const std::string& appDir, Prompts& prompts, ScreenParamsHost& host)
    : appDir_(appDir), prompts_(prompts), host_(host)
{
}

void ScreenParamsController::useAccessCodes()
{
    // The offline advert opens with the restricted level's code only.
    RestrictedAccessCheck = [this](const std::string& answer) {
        return withoutFreezing([path = accessCodesPath(), answer] {
            return AccessCodes::load(path).matches(ParamAccess::Restricted, answer);
        });
    };
}

bool ScreenParamsController::checkRestrictedAccess(const std::string& answer) const
{
    return RestrictedAccessCheck && RestrictedAccessCheck(answer);
}

std::string ScreenParamsController::accessCodesPath() const { return AccessCodes::filePath(appDir_); }

std::string ScreenParamsController::wrongCodeText() const
{
    const std::string path = accessCodesPath();
    std::error_code ec;
    // A missing file is not damaged; loading it here would only make the default codes again.
    const bool damaged = std::filesystem::is_regular_file(path, ec) && AccessCodes::load(path).damaged();
    return damaged ? AccessCodes::damagedText(path) : "密码错误！";
}

void ScreenParamsController::openDialog()
{
    if (host_.connected()) {
        prompts_.message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    struct DialogOpen {
        ScreenParamsHost& host;
        explicit DialogOpen(ScreenParamsHost& h) : host(h) { host.setSettingsDialogOpen(true); }
        ~DialogOpen() { host.setSettingsDialogOpen(false); }
    } open(host_);

    const std::string answer = prompts_.input("密码", "请输入密码：", "", true).value_or("");
    const ParamAccess level =
        withoutFreezing([path = accessCodesPath(), &answer] { return AccessCodes::load(path).check(answer); });
    if (level == ParamAccess::None) {
        if (!answer.empty())
            prompts_.message("信息", wrongCodeText(), PromptIcon::Information);
        return;
    }
    TParamForm& param = host_.paramForm();
    param.setAccessLevel(level);
    if (prompts_.runModal(param) != QDialog::Accepted)
        return;
    param.takeControls(true);
    applyTaken();
}

void ScreenParamsController::applyDialog()
{
    host_.paramForm().takeControls(false);
    applyTaken();
}

void ScreenParamsController::applyTaken()
{
    host_.showTakenParams();
    const bool project = host_.projectFileOpen();
    // An open project file keeps the settings itself; the defaults stay as they were.
    if (!project)
        host_.setDefaultScreenSettings(host_.paramForm().Settings);
    host_.recutCaptions(project);
    host_.sayCommandSent("发送设置命令完毕");
}
