#include "render/ui/FormFont.h"

#include "render/ui/FormTemp.h"

#include <QComboBox>
#include <QFormLayout>

TFontForm::TFontForm()
{
    setupShell(this, "FontForm", "文字特效", {520, 420});
    auto* form = new QFormLayout(this);
    for (int i = 0; i < 3; ++i) {
        ColorBoxColor[i] = new QComboBox(this);
        ColorBoxColor[i]->setObjectName(QString("ColorBoxColor%1").arg(i + 1));
        fillColourList(ColorBoxColor[i], true);
        form->addRow("颜色：", ColorBoxColor[i]);
    }
}
