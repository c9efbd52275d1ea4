/*
 * Passes the control bar's clicks on to the main window and selects the first row when a step
 * leaves none selected.
 */
#include "captions/ui/Form_key.h"

#include "captions/CaptionList.h"

void Tkey_Form::CButtonNewClick() { MainForm->menuSentClick(); }
void Tkey_Form::CButtonAddClick() { step(false); }
void Tkey_Form::CButtonDelClick() { step(true); }

void Tkey_Form::step(bool forward)
{
    MainForm->stepCaption(jumpStep(MainForm->captionJump(), forward));
    if (MainForm->selectedCaptionRow() < 0 && MainForm->captionRowCount() > 0)
        MainForm->setCurrentCaptionRow(0);
}
