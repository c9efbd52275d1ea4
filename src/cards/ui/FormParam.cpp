/*
 * Builds the parameter dialog in code and moves values between its controls, the Settings copy and
 * the cards. The three screens share their handlers, which pick the widgets by screenIndex.
 * ShowParamSettings fills the controls from Settings; takeControls and takePage copy them back.
 * Cards holds the found lines and records, and the list boxes only show them, so a row number has
 * to mean the same in both. Searches and card choices leave through callbacks, while loads, file
 * writes and role changes go to LedThread; where one of these is unset, that step is skipped.
 */
#include "cards/ui/FormParam.h"

#include "cards/CardOperations.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// In these lists the row number is the value that is stored, so reordering or inserting items
// would change the meaning of saved settings and decoded cards. "双色", for example, is 1.
const QStringList kColourItems{"单色", "双色", "三色"};
const QStringList kOeItems{"高有效", "低有效"};
const QStringList kDataItems{"负极性", "正极性"};
const QStringList kScanItems{"16扫 直行",        "8扫  直行",        "8扫  8列上折1次", "8扫  8列下折1次",
                             "4扫  8列上折1次",  "4扫  8列下折1次",  "4扫  8列上折3次", "4扫  8列下折3次",
                             "4扫  16列上折1次", "4扫  16列下折1次"};
// Settings.Rate holds the row, not the number shown: 3 stands for "30".
const QStringList kRateItems{"0", "10", "20", "30", "40", "50", "100"};

constexpr const char* kUseTexts[3] = {"使用横向显示屏", "使用纵向显示屏", "使用演员屏"};

// A value outside the list's items leaves the list without a selection.
void selectItem(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

QComboBox* fixedList(QWidget* parent, const QString& name, const QStringList& items, int initial)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->addItems(items);
    box->setCurrentIndex(initial);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, which would let the Enter key click one of
    // them.
    b->setAutoDefault(false);
    return b;
}

// A card list in which a card chosen by keyboard (arrows, Home, End, page keys) is decoded as a click
// decodes it, so the page always shows the highlighted card.
class CardListBox : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Called after a key has moved the current row; the base class has updated the list by then.
    // It may be empty.
    std::function<void()> chosenByKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The row is compared before and after the base class handles the key, so a key that moves
        // nothing, such as Up on row 0, does not decode the card again.
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && chosenByKey)
            chosenByKey();
    }
    // The right button only opens the popup: it never selects another line, so the role command moves
    // the card whose values the page shows.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::RightButton)
            QListWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event reports no single button, so the held buttons are tested here, unlike in
        // the press and release handlers.
        if (!(event->buttons() & Qt::RightButton))
            QListWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::RightButton)
            QListWidget::mouseReleaseEvent(event);
    }
};

// No exception may leave a slot.
template <typename F>
auto guarded(Prompts* const& prompts, F f)
{
    // prompts is held by reference, so a service set after the dialog was built is still the one
    // used. The referenced pointer must therefore outlive the connection; f is copied.
    return [&prompts, f] {
        try {
            f();
        } catch (const std::exception& e) {
            if (prompts)
                prompts->message(kAppTitle, e.what(), PromptIcon::Error);
        }
    };
}

} // namespace

// The order of the steps matters: buildScreenPage creates the popup menus to which the actions are
// added afterwards, and the buttons that the last loop hides.
TParamForm::TParamForm()
{
    setupShell(this, "ParamForm", "屏幕参数", {470, 390});
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont face("宋体");
    face.setPixelSize(12);
    setFont(face);

    // The creation event's working copy; the start-up replaces it with the stored defaults.
    Settings.Com = 0;
    Settings.Rate = 3;
    Settings.ScreenKind = {1, 1, 1};
    Settings.Flash = {1, 1, 1};
    for (ScreenGeometry& g : Settings.Screen)
        g = {256, 32, 1, 0, 0, 1, 0};

    auto* outer = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    outer->addWidget(PageControl1);

    auto* general = new QWidget;
    general->setObjectName("TabSheet1");
    TabSheet[0] = general;
    PageControl1->addTab(general, "常规");
    auto* generalLayout = new QVBoxLayout(general);
    GroupBox1 = new QGroupBox("接口参数", general);
    GroupBox1->setObjectName("GroupBox1");
    auto* ports = new QGridLayout(GroupBox1);
    ports->addWidget(new QLabel("连接网卡：", GroupBox1), 0, 0);
    ComboBoxNetwork = new QComboBox(GroupBox1);
    ComboBoxNetwork->setObjectName("ComboBoxNetwork");
    ports->addWidget(ComboBoxNetwork, 0, 1);
    auto* rateLabel = new QLabel("包 间 隔：", GroupBox1);
    rateLabel->hide();
    ports->addWidget(rateLabel, 1, 0);
    ComboBoxRate = fixedList(GroupBox1, "ComboBoxRate", kRateItems, 3);
    ComboBoxRate->hide();
    ports->addWidget(ComboBoxRate, 1, 1);
    // The group is hidden but its lists must exist, because ShowParamSettings and takeControls
    // still use them to carry Com and Rate.
    GroupBox1->hide();
    generalLayout->addWidget(GroupBox1);
    auto* used = new QGroupBox("使用屏幕", general);
    used->setObjectName("GroupBox2");
    auto* usedLayout = new QGridLayout(used);
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        const int digit = screenInfo(id).settingsDigit;
        CheckBox[i] = new QCheckBox(kUseTexts[i], used);
        CheckBox[i]->setObjectName(QString("CheckBox%1").arg(digit));
        CheckBox[i]->setChecked(true);
        usedLayout->addWidget(CheckBox[i], i, 0);
        // Each pair is exclusive on its own.
        auto* pair = new QWidget(used);
        auto* pairLayout = new QHBoxLayout(pair);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        for (int k = 0; k < 2; ++k) {
            // The parent matters: radio buttons exclude their siblings, so with used as parent all
            // six would form one group and only one could be checked.
            auto* radio = new QRadioButton(k == 0 ? "横向文字" : "纵向文字", pair);
            radio->setObjectName(QString("RadioButtonFlash%1%2").arg(digit).arg(k + 1));
            RadioButtonFlash[i][k] = radio;
            pairLayout->addWidget(radio);
        }
        RadioButtonFlash[i][id == ScreenId::Vertical ? 1 : 0]->setChecked(true);
        usedLayout->addWidget(pair, i, 1);
    }
    generalLayout->addWidget(used);
    generalLayout->addStretch();

    for (ScreenId id : kAllScreens) {
        QWidget* page = buildScreenPage(id);
        // Tab 0 is the general page, so a screen's page sits at screenIndex + 1. pageFitsCards
        // relies on the same shift.
        TabSheet[screenIndex(id) + 1] = page;
        PageControl1->addTab(page, QString::fromUtf8(screenInfo(id).name));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonOk = button(this, "ButtonOk", "确定");
    ButtonCancel = button(this, "ButtonCancel", "取消");
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    outer->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each menu offers the two roles its own screen does not have. The numbers do not follow the
    // menus: N1 is in the second one.
    N2 = PopupMenu[0]->addAction("设为纵屏");
    N3 = PopupMenu[0]->addAction("设为小屏");
    N1 = PopupMenu[1]->addAction("设为横屏");
    N4 = PopupMenu[1]->addAction("设为小屏");
    N5 = PopupMenu[2]->addAction("设为横屏");
    N6 = PopupMenu[2]->addAction("设为纵屏");
    // Sorted by number because the loop builds the object name from the position: items[0] is
    // named "N1".
    const std::pair<QAction*, void (TParamForm::*)()> items[] = {{N1, &TParamForm::N1Click}, {N2, &TParamForm::N2Click},
                                                                 {N3, &TParamForm::N3Click}, {N4, &TParamForm::N4Click},
                                                                 {N5, &TParamForm::N5Click}, {N6, &TParamForm::N6Click}};
    for (int k = 0; k < 6; ++k) {
        auto [action, handler] = items[k];
        action->setObjectName(QString("N%1").arg(k + 1));
        // handler is copied into h because a structured binding could not be captured by name
        // before C++20.
        connect(action, &QAction::triggered, this, guarded(prompts, [this, h = handler] { (this->*h)(); }));
    }

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, guarded(prompts, [this] { Timer1Timer(); }));
    for (QPushButton* b : Button_tuoj) // until the parameter command sets a level
        b->hide();
}

// Creates one screen's page and fills that screen's slot in each control array. The vertical
// screen differs only in its starting size, 32 by 256 instead of 256 by 32, and in what its ranges
// and names give.
QWidget* TParamForm::buildScreenPage(ScreenId id)
{
    const int i = screenIndex(id);
    const int digit = screenInfo(id).settingsDigit;
    const char* suffix = screenInfo(id).suffix;
    auto* page = new QWidget;
    page->setObjectName(QString("TabSheet%1").arg(i + 2));
    auto* layout = new QHBoxLayout(page);

    auto* group = new QGroupBox("屏幕参数", page);
    // The general page already uses GroupBox1 and GroupBox2, so the first screen, with i = 0,
    // starts at GroupBox3.
    group->setObjectName(QString("GroupBox%1").arg(i + 3));
    auto* grid = new QGridLayout(group);
    const PageRanges& range = pageRanges(id);
    const bool vertical = id == ScreenId::Vertical;
    for (int k = 0; k < 2; ++k) {
        auto* spin = new QSpinBox(group);
        // Each screen has two spin boxes, width then height. For i = 1 they are slots 2 and 3,
        // named UpDown3 and UpDown4.
        const int n = 2 * i + k + 1;
        spin->setObjectName(QString("UpDown%1").arg(n));
        spin->setAccessibleName(QString("Edit%1").arg(n));
        const SpinRange& r = k == 0 ? range.width : range.height;
        // The range must be set before the value: a new QSpinBox spans 0 to 99 and would cut 256
        // down to 99.
        spin->setRange(r.min, r.max);
        spin->setSingleStep(kPageSpinStep);
        spin->setValue(k == 0 ? (vertical ? 32 : 256) : (vertical ? 256 : 32));
        UpDown[2 * i + k] = spin;
    }
    ComboBoxScreen[i] = fixedList(group, QString("ComboBoxScreen%1").arg(digit), kColourItems, 1);
    ComboBoxOE[i] = fixedList(group, QString("ComboBoxOE%1").arg(digit), kOeItems, 0);
    ComboBoxData[i] = fixedList(group, QString("ComboBoxData%1").arg(digit), kDataItems, 0);
    ComboBoxScan[i] = fixedList(group, QString("ComboBoxScan%1").arg(digit), kScanItems, 0);
    const std::pair<const char*, QWidget*> rows[] = {
        {"宽度：", UpDown[2 * i]},           {"高度：", UpDown[2 * i + 1]},   {"颜色：", ComboBoxScreen[i]},
        {"OE极性：", ComboBoxOE[i]},         {"数据极性：", ComboBoxData[i]}, {"扫描方式：", ComboBoxScan[i]},
    };
    int row = 0;
    for (const auto& [label, control] : rows) {
        // The label uses the row before the next call advances it. After the six pairs row is 6,
        // which is where the file button goes.
        grid->addWidget(new QLabel(label, group), row, 0);
        grid->addWidget(control, row++, 1);
    }
    Button_tuoj[i] = button(group, QString("Button%1_tuoj").arg(suffix), "生成脱机文件");
    grid->addWidget(Button_tuoj[i], row, 1);
    layout->addWidget(group);

    auto* cards = new QVBoxLayout;
    auto* cardList = new CardListBox(page);
    ListBox[i] = cardList;
    ListBox[i]->setObjectName(QString("ListBox") + suffix);
    ListBox[i]->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu[i] = new QMenu(this);
    PopupMenu[i]->setObjectName(QString("PopupMenu%1").arg(i + 1));
    // The popup acts on the selected line; opening it over another line does not select that one.
    connect(ListBox[i], &QListWidget::customContextMenuRequested, this,
            [this, i](const QPoint& at) { PopupMenu[i]->popup(ListBox[i]->viewport()->mapToGlobal(at)); });
    // Covers the mouse, while chosenByKey covers the keyboard. Setting the row in code triggers
    // neither, so refreshCardList can restore a selection without decoding the card again.
    connect(ListBox[i], &QListWidget::itemClicked, this, guarded(prompts, [this, id] { ListBoxClick(id); }));
    cardList->chosenByKey = guarded(prompts, [this, id] { ListBoxClick(id); });
    cards->addWidget(ListBox[i], 1);
    auto* actions = new QHBoxLayout;
    Button_xz[i] = button(page, QString("Button%1_xz").arg(suffix), "寻找");
    Button_jz[i] = button(page, QString("Button%1_jz").arg(suffix), "加载");
    actions->addWidget(Button_xz[i]);
    actions->addWidget(Button_jz[i]);
    cards->addLayout(actions);
    layout->addLayout(cards, 1);

    connect(Button_xz[i], &QPushButton::clicked, this, guarded(prompts, [this, id] { Button_xzClick(id); }));
    // A found card's read-back writes its file through Button_tuojClick unchecked: its size is cut at the
    // hand-over instead.
    connect(Button_jz[i], &QPushButton::clicked, this, guarded(prompts, [this, id] {
                if (pageFitsCards(id))
                    Button_jzClick(id);
            }));
    connect(Button_tuoj[i], &QPushButton::clicked, this, guarded(prompts, [this, id] {
                if (pageFitsCards(id))
                    Button_tuojClick(id);
            }));
    return page;
}

void TParamForm::refreshCardList(ScreenId screen)
{
    QListWidget* list = ListBox[screenIndex(screen)];
    // Remembered because clear drops the selection. It is restored by number, not by text, so it
    // stays on the same card as long as lines were only added at the end; if the list is now
    // shorter than that, nothing is selected.
    const int selected = list->currentRow();
    list->clear();
    for (const std::string& line : Cards.lines(screen))
        list->addItem(QString::fromStdString(line));
    if (selected >= 0 && selected < list->count())
        list->setCurrentRow(selected);
}

int TParamForm::selectedCardRow(ScreenId id) const
{
    const QListWidget* list = ListBox[screenIndex(id)];
    // Qt can have a current item that is not selected, so both are asked for.
    const int row = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    // The list box and Cards are updated in separate steps, so the row is also checked against
    // Cards. Callers use the result as an index after testing only for a negative value.
    return row >= 0 && row < static_cast<int>(Cards.lines(id).size()) ? row : -1;
}

void TParamForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TParamForm::ShowParamSettings()
{
    PageControl1->setCurrentIndex(0);
    selectItem(ComboBoxNetwork, Settings.Com);
    selectItem(ComboBoxRate, Settings.Rate);
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        CheckBox[i]->setChecked(Settings.ScreenKind[i] != 0);
        // 1 checks the first button and any other value the second.
        RadioButtonFlash[i][Settings.Flash[i] == 1 ? 0 : 1]->setChecked(true);
        const ScreenGeometry& g = Settings.Screen[i];
        // The braces fill PageValues by position: width, height, colour, scan, OE, data. This
        // order must match the one pageValues returns.
        setPageValues(id, {g.ScreenWidth, g.ScreenHeight, g.ScreenStyle, g.ScanStyle, g.OePol, g.DataPol});
    }
}

void TParamForm::takeControls(bool withTextDirections)
{
    Settings.Com = ComboBoxNetwork->currentIndex();
    Settings.Rate = ComboBoxRate->currentIndex();
    for (ScreenId id : kAllScreens)
        Settings.ScreenKind[screenIndex(id)] = CheckBox[screenIndex(id)]->isChecked() ? 1 : 0;
    // When this is false, Settings.Flash keeps its earlier values while everything else is copied.
    if (withTextDirections)
        for (ScreenId id : kAllScreens) {
            const auto& pair = RadioButtonFlash[screenIndex(id)];
            // 1 and 2 name the checked button; 3 records that neither is checked.
            Settings.Flash[screenIndex(id)] = pair[0]->isChecked() ? 1 : (pair[1]->isChecked() ? 2 : 3);
        }
    for (ScreenId id : kAllScreens)
        takePage(id);
}

// Only Full shows the load and file buttons and enables the four lists; Restricted and None are
// treated alike. The size boxes and the search buttons are not touched. Disabled lists can still
// be set by code, so a decoded card shows its values at any level.
void TParamForm::setAccessLevel(ParamAccess level)
{
    const bool full = level == ParamAccess::Full;
    for (int i = 0; i < 3; ++i) {
        Button_jz[i]->setVisible(full);
        Button_tuoj[i]->setVisible(full);
        for (QComboBox* box : {ComboBoxScreen[i], ComboBoxScan[i], ComboBoxOE[i], ComboBoxData[i]})
            box->setEnabled(full);
    }
}

PageValues TParamForm::pageValues(ScreenId id) const
{
    const int i = screenIndex(id);
    return {widthSpin(id)->value(),        heightSpin(id)->value(),     ComboBoxScreen[i]->currentIndex(),
            ComboBoxScan[i]->currentIndex(), ComboBoxOE[i]->currentIndex(), ComboBoxData[i]->currentIndex()};
}

void TParamForm::setPageValues(ScreenId id, const PageValues& v)
{
    const int i = screenIndex(id);
    // QSpinBox cuts a value to its range, so a size outside the page's range reads back changed
    // from pageValues. The lists behave differently: a value without an item leaves them
    // unselected.
    widthSpin(id)->setValue(v.width);
    heightSpin(id)->setValue(v.height);
    selectItem(ComboBoxScreen[i], v.colour);
    selectItem(ComboBoxScan[i], v.scan);
    selectItem(ComboBoxOE[i], v.oe);
    selectItem(ComboBoxData[i], v.data);
}

// Stores the page in Settings and returns a copy for the caller to hand on. Only the six values
// the page shows are assigned; anything else in the geometry stays as it was.
ScreenGeometry TParamForm::takePage(ScreenId id)
{
    const PageValues v = pageValues(id);
    ScreenGeometry& g = Settings.Screen[screenIndex(id)];
    g.ScreenWidth = v.width;
    g.ScreenHeight = v.height;
    g.ScreenStyle = v.colour;
    g.ScanStyle = v.scan;
    g.DataPol = v.data;
    g.OePol = v.oe;
    return g;
}

bool TParamForm::pageFitsCards(ScreenId id)
{
    const std::string refusal = sizeRefusal(id, pageValues(id));
    // An empty text means the size is accepted.
    if (refusal.empty())
        return true;
    // Brings the refused page to the front before the message, so the user sees which size is
    // meant. The caller gets false even when there are no prompts to show the reason.
    PageControl1->setCurrentIndex(screenIndex(id) + 1);
    if (prompts)
        prompts->message("信息", refusal, PromptIcon::Information);
    return false;
}

void TParamForm::accept()
{
    // Unticked screens are not checked. The first refusal ends the loop and leaves the dialog
    // open, so the user gets one message at a time.
    for (ScreenId id : kAllScreens)
        if (CheckBox[screenIndex(id)]->isChecked() && !pageFitsCards(id))
            return;
    QDialog::accept();
}

void TParamForm::Button_xzClick(ScreenId id)
{
    // Must happen before the search: addSearchReply drops a line that is already listed and
    // refuses cards once the list is full, so old entries would hide new replies. The new records
    // then fill the table from slot 0.
    Cards.clearList(id);
    ListBox[screenIndex(id)]->clear();
    if (searchCards)
        searchCards(id);
}

void TParamForm::Button_jzClick(ScreenId id)
{
    // A copy: a load's message boxes run the event loop, in which a late search reply may change the list.
    const std::vector<std::string> lines = Cards.lines(id);
    for (const std::string& line : lines) {
        // Read again for each card, so Settings and the panel sent follow the page as it stands at
        // that moment. With an empty list the loop does not run and Settings stays unchanged.
        const ScreenGeometry panel = takePage(id);
        if (LedThread)
            LedThread->LoadCardParams(id, macFromListLine(line), panel);
    }
}

void TParamForm::Button_tuojClick(ScreenId id)
{
    // Settings takes the page even when LedThread is unset. One file is written for the screen,
    // however many cards are listed.
    const ScreenGeometry panel = takePage(id);
    if (LedThread)
        LedThread->WriteParamFile(id, panel);
}

void TParamForm::ListBoxClick(ScreenId id)
{
    if (cardChosen)
        cardChosen(id);
}

void TParamForm::moveSelectedCard(ScreenId from, int to)
{
    // The row is looked up in the list the popup belongs to; without a selected card nothing is
    // sent and no search follows.
    const int row = selectedCardRow(from);
    if (row < 0) {
        if (prompts)
            prompts->message(kAppTitle, "请选中一张卡", PromptIcon::None);
        return;
    }
    // The address is read back from the displayed line, not from the record, so the text built by
    // cardListLine has to stay in the form macFromListLine reads.
    const Mac mac = macFromListLine(Cards.lines(from)[row]);
    if (LedThread)
        LedThread->SetCardRole(mac, screenInfo(from).cardRole, to);
    // After 500 ms all three screens are searched again, so the lists can show the card under its
    // new role. Starting a running QTimer restarts it, so a second move within that time delays
    // the search instead of adding another.
    Timer1.start();
}

void TParamForm::Timer1Timer()
{
    // A QTimer repeats by default; stopping it here gives one round of searches for each start.
    Timer1.stop();
    // Each of these searches empties its list first, so the earlier selection is gone afterwards.
    Button_h_xzClick();
    Button_s_xzClick();
    Button_x_xzClick();
}
