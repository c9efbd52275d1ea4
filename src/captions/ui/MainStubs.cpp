// Placeholders for handlers that playback and the card link provide; each is replaced by its owner.

#include "app/ui/FormMain.h"

void TMainForm::CButtonPlayClick() {}
void TMainForm::CButtonPlayFromHereClick() {}
void TMainForm::CButtonPauseClick() {}
void TMainForm::CButtonStopClick() {}
