#pragma once
// The screen-parameter command: its access prompt against Access.ini, the dialog, and the apply of what
// the dialog holds.

#include "cards/ui/ScreenParamsHost.h"

#include <functional>
#include <string>

class Prompts;

class ScreenParamsController {
public:
    // appDir is the program folder, read at each use (it is set once the window is created).
    ScreenParamsController(const std::string& appDir, Prompts& prompts, ScreenParamsHost& host);

    // Decides whether a code opens the offline advert; unset, no code does.
    std::function<bool(const std::string&)> RestrictedAccessCheck;
    // Makes RestrictedAccessCheck accept the restricted level's code of Access.ini.
    void useAccessCodes();
    bool checkRestrictedAccess(const std::string& answer) const;

    std::string accessCodesPath() const;
    // What a refused access code is told: "密码错误！", or that Access.ini is damaged and opens nothing.
    std::string wrongCodeText() const;

    // Refused while the link is open; otherwise the code's level decides what the dialog offers, and its
    // OK takes the controls and applies them.
    void openDialog();
    // The dialog's controls (text directions kept) into the working copy, then everything that follows.
    void applyDialog();

private:
    void applyTaken();

    const std::string& appDir_;
    Prompts& prompts_;
    ScreenParamsHost& host_;
};
