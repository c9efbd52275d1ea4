// The dialog's card buttons against simulated cards: search windows, the decode of a chosen card, the
// load into every listed card and the role change with its re-search.

#include "ParamAppFixture.h"

#include "captions/CaptionTestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <tuple>

using namespace std::chrono_literals;

namespace {

// Counts the messages equal to text as a whole. Each comparison adds 0 or 1, which lets a test
// tell one file write from two by the success message.
int successes(const FakePrompts& prompts, const std::string& text)
{
    int n = 0;
    for (const std::string& t : prompts.messageTexts())
        n += t == text;
    return n;
}

} // namespace

// No simulator is started, so the request goes unanswered. The box is unticked first because a
// close that finds a card ticks it; staying unticked is then a result and not the starting state.
TEST_F(ParamApp, SearchWithoutCardsChangesNothing)
{
    param->CheckBox[0]->setChecked(false);
    const PageValues before = param->pageValues(ScreenId::Horizontal);
    param->Button_xz[0]->click();
    EXPECT_TRUE(main->Timer_h().isActive());
    EXPECT_TRUE(windows->CardNetwork->EndpointActive(ScreenId::Horizontal));

    // Calling the timer's handler directly ends the window at once, and the close has to stop the
    // timer and the screen's endpoint as well.
    main->Timer_hTimer();
    EXPECT_FALSE(main->Timer_h().isActive());
    EXPECT_FALSE(windows->CardNetwork->EndpointActive(ScreenId::Horizontal));
    EXPECT_EQ(param->ListBox_h()->count(), 0);
    EXPECT_FALSE(param->CheckBox[0]->isChecked());
    EXPECT_EQ(param->pageValues(ScreenId::Horizontal), before);
    EXPECT_TRUE(app.prompts.records.empty());
    EXPECT_FALSE(std::filesystem::exists(home() + "data/cs_h.bin"));
}

// The second press must send a new request and leave the running timer alone. Restarting the timer
// on each press would let repeated presses keep the window open.
TEST_F(ParamApp, SecondPressInsideTheWindowDoesNotLengthenIt)
{
    startSim({card(0x01)});
    param->Button_h_xzClick();
    std::this_thread::sleep_for(30ms);
    param->Button_h_xzClick(); // clears the list and asks again
    // remainingTime is in milliseconds and has to go on counting from the first press, at least 30
    // ms earlier.
    EXPECT_LT(main->Timer_h().remainingTime(), 400);

    ASSERT_TRUE(settle([&] { return !main->Timer_h().isActive(); }));
    pump(500); // time for a second close, which must not come
    // Both requests reached the card, yet it is listed once and the file is written once: the
    // second press cleared the list, and only one close followed.
    EXPECT_EQ(param->ListBox_h()->count(), 1);
    EXPECT_EQ(successes(app.prompts, "横屏参数文件生成成功！"), 1);
    EXPECT_EQ(sim->received().size(), 2u);
}

TEST_F(ParamApp, FirstCardFoundIsDecodedAndWrittenAndAClickDecodesAnother)
{
    cardsim::CardConfig first = card(0x01), second = card(0x02);
    // The two cards differ in every value that is decoded. Scan code 0x24 with mode code 5 must
    // show as colour 0 and scan entry 5, and 0x08 with 8 as colour 2 and scan entry 1, so a mix-up
    // of the cards can't go unseen.
    first.width = 512, first.height = 64, first.scanCode = 0x24, first.modeCode = 5;
    second.width = 128, second.height = 16, second.scanCode = 0x08, second.modeCode = 8;
    second.behaviour.delayMs = 60; // answers second
    startSim({first, second});
    param->CheckBox[0]->setChecked(false);

    param->Button_xz[0]->click();
    closeWindowWith(ScreenId::Horizontal, 2);
    ASSERT_EQ(param->ListBox_h()->count(), 2);
    // Four characters of "mac:" and seventeen of the address make 21; the rest of the line is left
    // out of the comparison.
    EXPECT_EQ(param->ListBox_h()->item(0)->text().toStdString().substr(0, 21), "mac:00-1A-2B-3C-4D-01");
    EXPECT_EQ(param->ListBox_h()->currentRow(), 0);
    EXPECT_TRUE(param->CheckBox[0]->isChecked());
    EXPECT_EQ(param->pageValues(ScreenId::Horizontal), (PageValues{512, 64, 0, 5, 0, 0}));
    EXPECT_EQ(param->Settings.Screen[0].ScreenWidth, 512);
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"横屏参数文件生成成功！"});
    std::string file = readBytes(home() + "data/cs_h.bin");
    ASSERT_EQ(file.size(), 512u);
    // The file holds the width in bytes of eight pixels, low byte first: 512 / 8 = 64. The height
    // in byte 2 is in pixels and happens to be 64 too. For the second card the width byte becomes
    // 128 / 8 = 16.
    EXPECT_EQ(uint8_t(file[0]) | uint8_t(file[1]) << 8, 64);
    EXPECT_EQ(uint8_t(file[2]), 64);
    EXPECT_EQ(uint8_t(file[4]), 0x24);
    EXPECT_EQ(uint8_t(file[6]), 1);

    // A click on the second line decodes that card and writes the file again.
    QListWidget* list = param->ListBox_h();
    // Setting the row from code emits no itemClicked, so the click is sent by hand. The total of 2
    // writes below shows that the two steps together decode once.
    list->setCurrentRow(1);
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(param->pageValues(ScreenId::Horizontal), (PageValues{128, 16, 2, 1, 0, 0}));
    EXPECT_EQ(successes(app.prompts, "横屏参数文件生成成功！"), 2);
    file = readBytes(home() + "data/cs_h.bin");
    EXPECT_EQ(uint8_t(file[0]), 16);
    EXPECT_EQ(uint8_t(file[6]), 8);

    // Choosing by keyboard decodes like a click: Home goes back to the first card, End to the last.
    for (auto [key, width, written] : {std::tuple{Qt::Key_Home, 512, 3}, std::tuple{Qt::Key_End, 128, 4},
                                       std::tuple{Qt::Key_Up, 512, 5}, std::tuple{Qt::Key_Up, 512, 5}}) {
        // The third number of each tuple is the running total of writes. Home, End and the first
        // Up each change the row and bring it from 2 to 3, 4 and 5; the second Up is already on
        // the top line, moves nothing and leaves it at 5.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        EXPECT_EQ(param->pageValues(ScreenId::Horizontal).width, width) << key;
        EXPECT_EQ(successes(app.prompts, "横屏参数文件生成成功！"), written) << "one write per move";
    }
    EXPECT_EQ(uint8_t(readBytes(home() + "data/cs_h.bin")[6]), 1);

    // Nothing selected: the decode does nothing.
    list->clearSelection();
    main->gaib_cans_h();
    EXPECT_EQ(successes(app.prompts, "横屏参数文件生成成功！"), 5);
}

TEST_F(ParamApp, LoadSendsThePageToEveryListedCardInOrder)
{
    startSim({card(0x01, 1), card(0x02, 1)});
    param->Button_s_jzClick(); // nothing listed: nothing sent, nothing said
    EXPECT_TRUE(app.prompts.records.empty());

    param->Button_s_xzClick();
    closeWindowWith(ScreenId::Vertical, 2);
    // Closing the window has decoded the first card and reported its file; those messages are
    // dropped so that the next check sees the load's alone.
    app.prompts.records.clear();
    // A page the cards cannot hold is refused before anything goes to them.
    param->setPageValues(ScreenId::Vertical, {48, 256, 2, 1, 0, 0});
    const size_t before = sim->received().size();
    param->Button_jz[1]->click();
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"纵屏的宽度不能超过32（三色，8扫 直行）。"});
    // Packets arrive on their own time; the pause gives a wrongly sent one the chance to be
    // counted before the comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sim->received().size(), before) << "nothing sent to the cards";
    // The refusal also comes before the page is taken into Settings, so the working copy still has
    // its former width.
    EXPECT_NE(param->Settings.Screen[1].ScreenWidth, 48);
    app.prompts.records.clear();

    param->widthSpin(ScreenId::Vertical)->setValue(32);
    param->heightSpin(ScreenId::Vertical)->setValue(256);
    param->Button_jz[1]->click();
    EXPECT_EQ(app.prompts.messageTexts(),
              (std::vector<std::string>{"00-1A-2B-3C-4D-01->加载成功！", "00-1A-2B-3C-4D-02->加载成功！"}));
    EXPECT_EQ(param->Settings.Screen[1].ScreenWidth, 32);
    EXPECT_EQ(param->Settings.Screen[1].ScreenHeight, 256);
    for (int i = 0; i < 2; ++i) { // the card keeps the long side first
        // For the vertical screen the long side is the height: params[0] carries it in bytes, 256
        // / 8 = 32, and params[2] the width of 32 in pixels.
        EXPECT_EQ(sim->card(i).params[0], 256 / 8);
        EXPECT_EQ(sim->card(i).params[2], 32);
    }
}

TEST_F(ParamApp, RoleChangeMovesTheSelectedCardAndSearchesAgain)
{
    startSim({card(0x01), card(0x02)});
    // Nothing selected: a message and no re-search.
    param->N3->trigger();
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"请选中一张卡"});
    EXPECT_FALSE(param->Timer1.isActive());

    param->Button_h_xzClick();
    closeWindowWith(ScreenId::Horizontal, 2);
    param->ListBox_h()->setCurrentRow(1);
    app.prompts.records.clear();
    param->N3->trigger();
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"00-1A-2B-3C-4D-02->设置成功！"});
    EXPECT_TRUE(param->Timer1.isActive());
    EXPECT_EQ(param->ListBox_h()->count(), 2) << "listed under the old screen until the re-search";

    // Calling the handler replaces the wait for Timer1. It opens the windows of all three screens,
    // because the moved card may now answer under another one.
    param->Timer1Timer();
    EXPECT_FALSE(param->Timer1.isActive());
    for (ScreenId id : kAllScreens)
        EXPECT_TRUE(main->SearchTimer[screenIndex(id)].isActive());
    // The horizontal list has to shrink from two lines to one, as the moved card now answers for
    // the small screen. The vertical list is expected empty, so its window closes without any card
    // to wait for.
    closeWindowWith(ScreenId::Horizontal, 1);
    closeWindowWith(ScreenId::Small, 1);
    closeWindowWith(ScreenId::Vertical, 0);
    EXPECT_EQ(param->Cards.lines(ScreenId::Small)[0].substr(0, 21), "mac:00-1A-2B-3C-4D-02");
    EXPECT_EQ(param->Cards.lines(ScreenId::Horizontal)[0].substr(0, 21), "mac:00-1A-2B-3C-4D-01");
}

TEST_F(ParamApp, ARightClickOverAnotherLineLeavesTheSelectionAndTheRoleMovesTheShownCard)
{
    cardsim::CardConfig first = card(0x01), second = card(0x02);
    first.width = 320;
    second.width = 640;
    startSim({first, second});
    // The list has to be visible on its own page, or its lines would have no laid-out rectangles
    // for the mouse positions below. Page 1 is the horizontal screen's.
    param->show();
    param->PageControl1->setCurrentIndex(1);
    param->Button_h_xzClick();
    closeWindowWith(ScreenId::Horizontal, 2);
    QListWidget* list = param->ListBox_h();
    // Item views take mouse events on their viewport, so they are sent there. A release reports no
    // button still held, as in real input, while a press reports its own.
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button, int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QMouseEvent e(type, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 0);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 0);
    ASSERT_EQ(param->selectedCardRow(ScreenId::Horizontal), 0);
    const int shownWidth = param->widthSpin(ScreenId::Horizontal)->value();
    EXPECT_EQ(shownWidth, 320) << "the clicked card's values";

    mouse(QEvent::MouseButtonPress, Qt::RightButton, 1);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, 1);
    const QPoint over = list->visualItemRect(list->item(1)).center();
    // Events made by hand don't bring a context menu event after them, so the one a right click
    // would cause is sent separately.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, over, list->viewport()->mapToGlobal(over));
    QApplication::sendEvent(list->viewport(), &menu);
    EXPECT_EQ(param->selectedCardRow(ScreenId::Horizontal), 0) << "the popup over another line selects nothing";
    EXPECT_EQ(param->widthSpin(ScreenId::Horizontal)->value(), shownWidth);
    param->PopupMenu[0]->hide();

    app.prompts.records.clear();
    param->N3->trigger();
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"00-1A-2B-3C-4D-01->设置成功！"});
    // Had the right click moved the selection, the second card would have changed role while the
    // page still showed the first card's 320 pixels.
    EXPECT_EQ(sim->card(0).config.role, 2) << "the card the page shows moves";
    EXPECT_EQ(sim->card(1).config.role, 0);
    param->Timer1.stop();
}

// Each row names the screen whose popup holds the item, the role the card must end with and the
// handler to call. An item wired to the wrong list would find no card selected, and one with the
// wrong role would leave another number in the simulator.
TEST_F(ParamApp, EveryPopupItemSendsItsOwnRole)
{
    struct Row {
        const char* item;
        ScreenId from;
        int to;
        void (TParamForm::*click)();
    };
    const Row rows[] = {
        {"N1 设为横屏", ScreenId::Vertical, 0, &TParamForm::N1Click},
        {"N2 设为纵屏", ScreenId::Horizontal, 1, &TParamForm::N2Click},
        {"N3 设为小屏", ScreenId::Horizontal, 2, &TParamForm::N3Click},
        {"N4 设为小屏", ScreenId::Vertical, 2, &TParamForm::N4Click},
        {"N5 设为横屏", ScreenId::Small, 0, &TParamForm::N5Click},
        {"N6 设为纵屏", ScreenId::Small, 1, &TParamForm::N6Click},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Every round replaces the simulator by one whose only card answers for the screen under
        // test.
        startSim({card(0x31, screenIndex(row.from))});
        param->Button_xzClick(row.from);
        closeWindowWith(row.from, 1);
        param->ListBox[screenIndex(row.from)]->setCurrentRow(0);
        app.prompts.records.clear();
        (param->*row.click)();
        EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"00-1A-2B-3C-4D-31->设置成功！"});
        EXPECT_EQ(sim->card(0).config.role, row.to);
        // A pending re-search would otherwise fire during the next row and mix its windows with
        // that row's own search.
        param->Timer1.stop();
    }
}

TEST_F(ParamApp, RoleChangeThatTimesOutStillSearchesAgain)
{
    cardsim::CardConfig mute = card(0x03, 2);
    startSim({mute});
    param->Button_x_xzClick();
    closeWindowWith(ScreenId::Small, 1);
    // The card has to answer the search first, or there would be no line to select; it falls
    // silent only for the role change.
    sim->setBehaviour(0, cardsim::Behaviour{.silent = true});
    param->ListBox_x()->setCurrentRow(0);
    app.prompts.records.clear();
    param->N6Click();
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"00-1A-2B-3C-4D-03->连接超时！"});
    // After a timeout the program can't tell which role the card has now, and only a new search
    // shows where it answers.
    EXPECT_TRUE(param->Timer1.isActive());
    EXPECT_FALSE(windows->CardNetwork->EndpointActive(ScreenId::Small));
}
