#include "captions/ui/Form_key.h"

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionList.h"
#include "render/ui/FormFont.h"

#include <QTreeWidget>

void Tkey_Form::CButtonNewClick() { MainForm->MenuSentClick(); }
void Tkey_Form::CButtonAddClick() { step(false); }
void Tkey_Form::CButtonDelClick() { step(true); }

void Tkey_Form::step(bool forward)
{
    MainForm->StepCaption(jumpStep(MainForm->Windows->FontForm->Effects.Jump, forward));
    if (MainForm->selectedCaptionIndex() < 0 && MainForm->ListView1->topLevelItemCount() > 0)
        MainForm->ListView1->setCurrentItem(MainForm->ListView1->topLevelItem(0));
}
