#pragma once
// Every window of the program, created once at start in a fixed order and kept until the program ends.

#include "app/ui/AppServices.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;
class TMainForm;
class TCaptionForm;
class TFontForm;
class TParamForm;
class TLogoForm;
class TTempForm;
class TEditForm;
class TAboutForm;
class TWaitForm;
class TNewFileForm;
class TtuojiForm;
class TjianceForm;
class TPreviewForm;
class Tkey_Form;
class CardNet;
class Prompts;
class SingleInstanceLock;

struct AppWindows {
    AppWindows();
    ~AppWindows();

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TCaptionForm> CaptionForm;
    std::unique_ptr<TFontForm> FontForm;
    std::unique_ptr<TParamForm> ParamForm;
    std::unique_ptr<TLogoForm> LogoForm;
    std::unique_ptr<TTempForm> TempForm;
    std::unique_ptr<TEditForm> EditForm;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TWaitForm> WaitForm;
    std::unique_ptr<TNewFileForm> NewFileForm;
    std::unique_ptr<TtuojiForm> tuojiForm;
    std::unique_ptr<TjianceForm> jianceForm;
    std::unique_ptr<TPreviewForm> H_Form;
    std::unique_ptr<TPreviewForm> S_Form;
    std::unique_ptr<TPreviewForm> X_Form;
    std::unique_ptr<Tkey_Form> key_Form;
    // The three card endpoints over ParamForm's card tables; built once the windows exist.
    std::unique_ptr<CardNet> CardNetwork;

    // In the order of creation.
    std::vector<QWidget*> all() const;
};

// What a lock that could not be taken (not a second copy) says, on standard error and in a message box.
std::string lockFailureText(const SingleInstanceLock& lock);
// The message box, since a start from the desktop has no terminal. Returns the program's exit code.
int reportLockFailure(const SingleInstanceLock& lock, Prompts& prompts);

// Creates the main window and, unless its creation handler ended the program, the other fifteen windows.
// Returns null when the program is to end at once.
std::unique_ptr<AppWindows> createWindows(AppServices& services);
