#include "app/ui/FormMain.h"

void TMainForm::RenderAdverts() {}
