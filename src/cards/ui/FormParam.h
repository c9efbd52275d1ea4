#pragma once
#include "app/Screens.h"
#include "app/Settings.h"
#include "app/ui/Shell.h"
#include "cards/CardTables.h"

#include <QDialog>

#include <array>

class QComboBox;
class QListWidget;

// The screen-parameter dialog; holds the working ScreenSettings that the renderers and the link read, and
// the card lists with their card tables.
class TParamForm : public QDialog {
public:
    TParamForm();
    ScreenSettings Settings;
    CardTables Cards;

    QComboBox* ComboBoxNetwork; // one entry per local address; its index is Com
    // ListBox_h, ListBox_s, ListBox_x: show Cards' lines of each screen.
    std::array<QListWidget*, 3> ListBox{};
    QListWidget* ListBox_h() const { return ListBox[0]; }
    QListWidget* ListBox_s() const { return ListBox[1]; }
    QListWidget* ListBox_x() const { return ListBox[2]; }
    void refreshCardList(ScreenId screen);
};
