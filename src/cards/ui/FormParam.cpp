#include "cards/ui/FormParam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QListWidget>

TParamForm::TParamForm()
{
    setupShell(this, "ParamForm", "屏幕参数", {640, 480});
    auto* page = new QVBoxLayout(this);
    ComboBoxNetwork = new QComboBox(this);
    ComboBoxNetwork->setObjectName("ComboBoxNetwork");
    page->addWidget(ComboBoxNetwork);
    auto* lists = new QHBoxLayout;
    page->addLayout(lists);
    for (ScreenId id : kAllScreens) {
        auto* list = new QListWidget(this);
        list->setObjectName(QString("ListBox") + screenInfo(id).suffix);
        ListBox[screenIndex(id)] = list;
        lists->addWidget(list);
    }
}

void TParamForm::refreshCardList(ScreenId screen)
{
    QListWidget* list = ListBox[screenIndex(screen)];
    list->clear();
    for (const std::string& line : Cards.lines(screen))
        list->addItem(QString::fromStdString(line));
}
