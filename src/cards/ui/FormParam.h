#pragma once
#include "cards/CardDecode.h"
#include "cards/CardTables.h"
#include "cards/ui/AccessCodes.h"
#include "platform/ui/Shell.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class Prompts;
class CardOperations;

// The screen-parameter dialog "屏幕参数"; holds the working ScreenSettings that the renderers and the link
// read, and the card lists with their card tables. Per-screen controls are arrays indexed by screenIndex().
class TParamForm : public QDialog {
public:
    TParamForm();
    ScreenSettings Settings;
    CardTables Cards;

    // What the dialog's own buttons reach; set by the main window once everything exists.
    CardOperations* LedThread = nullptr;
    Prompts* prompts = nullptr;
    std::function<void(ScreenId)> searchCards; // the screen's search window (TMainForm.get_h_list ...)
    std::function<void(ScreenId)> cardChosen;  // decode of the selected card (TMainForm.gaib_cans_h ...)

    QTabWidget* PageControl1;
    std::array<QWidget*, 4> TabSheet{}; // TabSheet1 "常规" .. TabSheet4 "小屏"
    QGroupBox* GroupBox1;               // "接口参数": never shown
    QComboBox* ComboBoxNetwork;         // one entry per local address; its index is Com
    QComboBox* ComboBoxRate;
    std::array<QCheckBox*, 3> CheckBox{};                       // CheckBox1..3: screen used
    std::array<std::array<QRadioButton*, 2>, 3> RadioButtonFlash{}; // [screen][0] "横向文字", [1] "纵向文字"
    // UpDown1/Edit1 .. UpDown6/Edit6: width spinner of screen i at 2i, height at 2i + 1.
    std::array<QSpinBox*, 6> UpDown{};
    std::array<QComboBox*, 3> ComboBoxScreen{}, ComboBoxScan{}, ComboBoxOE{}, ComboBoxData{};
    std::array<QPushButton*, 3> Button_xz{}, Button_jz{}, Button_tuoj{}; // "寻找", "加载", "生成脱机文件"
    // ListBox_h, ListBox_s, ListBox_x: show Cards' lines of each screen.
    std::array<QListWidget*, 3> ListBox{};
    std::array<QMenu*, 3> PopupMenu{};
    QAction *N1, *N2, *N3, *N4, *N5, *N6;
    QPushButton *ButtonOk, *ButtonCancel;
    QTimer Timer1; // the re-search half a second after a role change

    QListWidget* ListBox_h() const { return ListBox[0]; }
    QListWidget* ListBox_s() const { return ListBox[1]; }
    QListWidget* ListBox_x() const { return ListBox[2]; }
    QSpinBox* widthSpin(ScreenId id) const { return UpDown[2 * screenIndex(id)]; }
    QSpinBox* heightSpin(ScreenId id) const { return UpDown[2 * screenIndex(id) + 1]; }
    void refreshCardList(ScreenId screen);
    // The selected line of the screen's list that has a record, or -1.
    int selectedCardRow(ScreenId id) const;

    // The working copy into the controls (each activation, and the end of the start-up).
    void ShowParamSettings();
    void FormActivate() { ShowParamSettings(); }
    // The controls into the working copy; the text directions only when asked (the read-back keeps them).
    void takeControls(bool withTextDirections);
    // Shows or hides the load and file buttons and enables the four lists of every page.
    void setAccessLevel(ParamAccess level);

    PageValues pageValues(ScreenId id) const;
    void setPageValues(ScreenId id, const PageValues& values);

    // "寻找": empties the screen's list and starts its search.
    void Button_xzClick(ScreenId id);
    void Button_h_xzClick() { Button_xzClick(ScreenId::Horizontal); }
    void Button_s_xzClick() { Button_xzClick(ScreenId::Vertical); }
    void Button_x_xzClick() { Button_xzClick(ScreenId::Small); }
    // "加载": the page's values into every listed card of the screen, one after the other.
    void Button_jzClick(ScreenId id);
    void Button_h_jzClick() { Button_jzClick(ScreenId::Horizontal); }
    void Button_s_jzClick() { Button_jzClick(ScreenId::Vertical); }
    void Button_x_jzClick() { Button_jzClick(ScreenId::Small); }
    // "生成脱机文件": the page's values into the working copy and the screen's parameter file.
    void Button_tuojClick(ScreenId id);
    void Button_h_tuojClick() { Button_tuojClick(ScreenId::Horizontal); }
    void Button_s_tuojClick() { Button_tuojClick(ScreenId::Vertical); }
    void Button_x_tuojClick() { Button_tuojClick(ScreenId::Small); }
    void ListBoxClick(ScreenId id);
    void ListBox_hClick() { ListBoxClick(ScreenId::Horizontal); }
    void ListBox_sClick() { ListBoxClick(ScreenId::Vertical); }
    void ListBox_xClick() { ListBoxClick(ScreenId::Small); }

    // Moves the card selected in the list of screen `from` to role `to`, then starts Timer1.
    void moveSelectedCard(ScreenId from, int to);
    void N1Click() { moveSelectedCard(ScreenId::Vertical, 0); }
    void N2Click() { moveSelectedCard(ScreenId::Horizontal, 1); }
    void N3Click() { moveSelectedCard(ScreenId::Horizontal, 2); }
    void N4Click() { moveSelectedCard(ScreenId::Vertical, 2); }
    void N5Click() { moveSelectedCard(ScreenId::Small, 0); }
    void N6Click() { moveSelectedCard(ScreenId::Small, 1); }
    void Timer1Timer();

    // Refuses, with a message naming the largest size, a page whose long side the cards cannot hold in
    // the chosen colour and scan; true when it fits.
    bool pageFitsCards(ScreenId id);
    // "确定": closes only when every used screen's page fits its cards.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildScreenPage(ScreenId id);
    // The page's values into the working copy of the screen, its frame type kept.
    ScreenGeometry takePage(ScreenId id);
};
