#include "app/ui/FormMain.h"

void TMainForm::ShowCaption(ScreenId, const std::string&, const std::string&)
{
    // Rendering is wired in with the renderer.
}
