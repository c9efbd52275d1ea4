/*
 * Drives the main window's caption list from its several inputs (row selection, StepCaption, keys
 * sent to various windows, the control bar's buttons) and checks which row ends up selected, what
 * is rendered and how the rows are painted. The tests share the form and windows of CaptionApp and
 * load captions by writing a file and adding it to the playlist, which selects row 0. Rendering is
 * observed through status panel 2, which names the rendered caption only while Connected is set.
 */
#include "app/ui/CaptionAppFixture.h"

#include "app/ui/Startup.h"
#include "captions/ui/FormCaption.h"
#include "captions/ui/Form_key.h"
#include "cards/ui/FormParam.h"
#include "render/ui/FormTemp.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Gives the tests a list of numbered captions, a way to send a single key press, and the text of
// the status panel that reports rendering.
class CaptionList : public CaptionApp {
protected:
    // A text file of `count` lines "line 1" ... loaded through the playlist; row 0 is then selected.
    void loadLines(int count)
    {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back("line " + std::to_string(i));
        add(file("show.txt", lines));
        // Loading puts the default settings into Effects, so a step size written before the file
        // is added would be lost.
        form->Windows->FontForm->Effects.Jump = 1; // a text file plays with the defaults
        form->Connected = 1; // the status panel then names the rendered caption
    }
    // sendEvent delivers the key before it returns, so the selection can be checked at once. A key
    // event starts out accepted, and a widget with no use for the key ignores it, so the result
    // tells whether somebody took the key.
    bool sendKey(QWidget* to, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        return press.isAccepted();
    }
    QString status() { return form->statusText(2); }
};

TEST_F(CaptionList, SelectingARowRendersItAndReportsByConnection)
{
    loadLines(3);
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(2));
    EXPECT_EQ(status(), "【字幕】 line 3");
    form->Connected = 0;
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(1));
    EXPECT_EQ(status(), "未连接屏幕，请先点连接按钮。");
}

TEST_F(CaptionList, StepCaptionMovesWithinTheListWithoutWrapping)
{
    // A step that would leave the rows 0 to 4 is dropped as a whole and not shortened to the
    // nearest end: from row 3 a step of 2 would reach 5, so row 3 stays, and from row 1 a step of
    // -2 would reach -1, so row 1 stays.
    const struct {
        const char* name;
        int from, step, to;
    } cases[] = {
        {"one forward", 0, 1, 1},     {"two forward", 0, 2, 2},      {"last row stays", 4, 1, 4},
        {"two from the last but one", 3, 2, 3}, {"one back", 3, -1, 2}, {"two back from row 1", 1, -2, 1},
        {"other step", 2, 3, 2},
    };
    loadLines(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->ListView1->setCurrentItem(form->ListView1->topLevelItem(c.from));
        // Emptied after the start row is selected, so a caption name found later can only come
        // from the step itself.
        form->setStatusText(2, "");
        form->StepCaption(c.step);
        EXPECT_EQ(form->selectedCaptionIndex(), c.to);
        EXPECT_EQ(form->ListView1->currentItem(), form->ListView1->topLevelItem(c.to));
        // Only a move renders again.
        EXPECT_EQ(status(), c.to == c.from ? QString() : QString("【字幕】 line %1").arg(c.to + 1));
    }
    // clearSelection leaves Qt's current item in place, so the selected index has to follow the
    // selection. With none, a step picks no row, unlike the control bar's button, which then
    // selects the first.
    form->ListView1->clearSelection();
    form->StepCaption(1);
    EXPECT_EQ(form->selectedCaptionIndex(), -1);
}

TEST_F(CaptionList, ForcedSelectionRendersTheSelectedRowAgain)
{
    loadLines(2);
    form->setStatusText(2, "");
    // Row 0 is already current after loading, so setting it again raises no change and renders
    // nothing. That is why a forced selection is needed to render the same row twice.
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(0));
    EXPECT_EQ(status(), "");
    form->forceSelectCaptionRow(0);
    EXPECT_EQ(status(), "【字幕】 line 1");
    form->forceSelectCaptionRow(1);
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
}

TEST_F(CaptionList, PageKeysStepFromAnyWindowAndGoNoFurther)
{
    loadLines(6);
    QWidget* elsewhere = windows->CaptionForm.get();
    EXPECT_TRUE(sendKey(elsewhere, Qt::Key_PageDown));
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
    // From row 1 the next Page Down now lands on 3, and Page Up goes back by the same two rows to
    // 1.
    form->Windows->FontForm->Effects.Jump = 2;
    sendKey(form->ListViewFileList, Qt::Key_PageDown);
    EXPECT_EQ(form->selectedCaptionIndex(), 3);
    sendKey(elsewhere, Qt::Key_PageUp);
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
    // Space steps only inside the caption list.
    sendKey(form->ListView1, Qt::Key_Space);
    EXPECT_EQ(form->selectedCaptionIndex(), 3);
    sendKey(elsewhere, Qt::Key_Space);
    EXPECT_EQ(form->selectedCaptionIndex(), 3);
}

TEST_F(CaptionList, EnterInTheCaptionListStepsAsSpaceDoes)
{
    // Eight rows leave room for three double steps, 0 to 2 to 4 to 6; with fewer than seven the
    // last key would not move and the check would fail.
    loadLines(8);
    form->Windows->FontForm->Effects.Jump = 2;
    int expected = 0;
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        EXPECT_TRUE(sendKey(form->ListView1, key)) << key;
        // The macro evaluates its arguments once, so expected grows by 2 per key. The second check
        // then compares with the grown value.
        EXPECT_EQ(form->selectedCaptionIndex(), expected += 2) << key;
        sendKey(windows->CaptionForm.get(), key);
        EXPECT_EQ(form->selectedCaptionIndex(), expected) << "stepped outside the list: " << key;
    }
    EXPECT_EQ(form->statusText(0), "Space/Enter=发送; F4=清屏");
}

TEST_F(CaptionList, KeysInsideTheProgramsMessageBoxesAreNotTaken)
{
    loadLines(4);
    QMessageBox box(QMessageBox::Information, "信息", "text");
    // exec() blocks in its own event loop, so the key and the closing call are queued beforehand
    // and run inside it. Without the closing call exec() would not return.
    QTimer::singleShot(0, &box, [&] {
        sendKey(&box, Qt::Key_PageDown);
        box.accept();
    });
    box.exec();
    EXPECT_EQ(form->selectedCaptionIndex(), 0);

    // The password input box is the program's own window: the captions step from there too.
    QInputDialog prompt;
    prompt.setTextEchoMode(QLineEdit::Password);
    QTimer::singleShot(0, &prompt, [&] {
        EXPECT_TRUE(sendKey(&prompt, Qt::Key_PageDown));
        prompt.reject();
    });
    prompt.exec();
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
}

TEST_F(CaptionList, KeysOfAnInputMethodComposingInAFieldAreItsOwn)
{
    loadLines(6);
    QDialog window; // "修改字幕"
    auto* field = new QLineEdit(&window);
    // A preedit text without a commit puts the field into composing; a commit or an empty preedit
    // ends it.
    auto compose = [&](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(field, &event);
    };
    compose("ma", "");
    // The field ignores the paging keys, which then travel on to the dialog.
    for (int key : {Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_F1, Qt::Key_F4}) {
        // The key is sent to the field and then to the dialog by hand, so both stops on its way
        // are covered while the composition is open.
        sendKey(field, key);
        sendKey(&window, key);
    }
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
    EXPECT_EQ(form->PlayState, 1) << "F1 while composing plays nothing";
    sendKey(windows->CaptionForm.get(), Qt::Key_PageDown);
    EXPECT_EQ(form->selectedCaptionIndex(), 1) << "only the composing field's keys are the input method's";
    compose("", "吗");
    EXPECT_EQ(field->text(), "吗");
    // With the text committed the field is no longer composing, so the same key steps again, from
    // row 1 to row 2.
    sendKey(field, Qt::Key_PageDown);
    EXPECT_EQ(form->selectedCaptionIndex(), 2);
    compose("ni", "");
    compose("", ""); // given up
    sendKey(field, Qt::Key_PageUp);
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
}

TEST_F(CaptionList, TabWhilePlayingMovesToTheNextEntryOnceAndWrapsAround)
{
    add(file("a.txt", {"a"}));
    add(file("b.txt", {"b"}));
    form->PlayState = 2;
    // A key nobody takes travels up to the parents; it still moves one entry only.
    QWidget window;
    auto* label = new QLabel("x", &window);
    // With two entries, one move from the last wraps to index 0. If the press were counted again
    // at the parent window, the selection would be back at 1.
    sendKey(label, Qt::Key_Tab);
    EXPECT_EQ(form->selectedEntryIndex(), 0);
    EXPECT_EQ(form->Caption.CaptionFilePath(), app.home().string() + "/a.txt");
    form->PlayState = 2;
    sendKey(label, Qt::Key_Tab);
    EXPECT_EQ(form->selectedEntryIndex(), 1);
    // Outside play state 2 Tab does not change the entry.
    form->PlayState = 1;
    sendKey(label, Qt::Key_Tab);
    EXPECT_EQ(form->selectedEntryIndex(), 1);
}

TEST_F(CaptionList, ControlBarStepsAndSelectsTheFirstRowWhenNoneIs)
{
    loadLines(5);
    Tkey_Form& bar = *windows->key_Form;
    form->ListView1->clearSelection();
    // CButtonDel steps forward and CButtonAdd steps back. With nothing selected, the first press
    // only selects row 0 and the second one moves to row 1.
    bar.CButtonDel->click();
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
    bar.CButtonDel->click();
    EXPECT_EQ(form->selectedCaptionIndex(), 1);
    bar.CButtonAdd->click();
    // The second press back has no row before 0 to go to and leaves the selection there.
    bar.CButtonAdd->click();
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
    form->Windows->FontForm->Effects.Jump = 2;
    bar.CButtonDel->click();
    EXPECT_EQ(form->selectedCaptionIndex(), 2);
}

TEST_F(CaptionList, AClickOnTheControlBarLeavesTheFocusSoSpaceStepsOn)
{
    loadLines(8);
    form->show();
    QApplication::setActiveWindow(form);
    form->ListView1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->ListView1);
    Tkey_Form& bar = *windows->key_Form;
    bar.show();
    const int state = form->PlayState;
    int expected = 0;
    for (QToolButton* button : {bar.CButtonDel, bar.CButtonAdd, bar.CButtonNew}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QPoint at = button->rect().center();
        // Real press and release events are sent because click() produces no mouse event, and it
        // is the mouse press that can move the focus to a button.
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
        // Read after the button has acted, since the press itself may have stepped the list. Space
        // must then add exactly one to it.
        expected = form->selectedCaptionIndex();
        EXPECT_EQ(QApplication::focusWidget(), form->ListView1);
        // A window manager that activates the bar all the same gives none of its buttons the focus.
        QApplication::setActiveWindow(&bar);
        EXPECT_EQ(bar.focusWidget(), nullptr);
        QApplication::setActiveWindow(form);
        ASSERT_EQ(QApplication::focusWidget(), form->ListView1);
        // Also taken after the press, so a change can only come from Space activating the button
        // once more.
        const int connected = form->Connected;
        sendKey(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(form->selectedCaptionIndex(), expected + 1) << "Space steps the caption";
        EXPECT_EQ(form->Connected, connected) << "Space does not press the bar's button again";
        EXPECT_EQ(form->PlayState, state);
    }
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowDoesNotAcceptFocus) << "the window manager leaves the focus";
    EXPECT_EQ(bar.minimumSize(), QSize(1018, 76));
    EXPECT_EQ(bar.maximumSize(), QSize(1018, 76));
}

TEST_F(CaptionList, ControlBarDoesNothingOnAnEmptyList)
{
    windows->key_Form->CButtonDel->click();
    windows->key_Form->CButtonNew->click();
    EXPECT_EQ(form->selectedCaptionIndex(), -1);
}

TEST_F(CaptionList, ProjectFileSetsColoursPreviewsAndRows)
{
    QComboBox* colours = windows->FontForm->ColorBoxColor[0];
    // The previews, colour lists and rows all follow from this one project file; only the lines
    // after [Content] become captions, hence two rows.
    const std::string path = file("show.lpf", {"[ScreenParam]", "ScreenKind1=1", "ScreenKind2=2", "ScreenKind3=1",
                                               "ScreenWidth1=128", "ScreenHeight1=16", "ScreenStyle1=1",
                                               "ScreenStyle3=0", "[FontEffect]", "Color1=2", "Color3=2",
                                               "[Content]", "第一幕", "第二幕"});
    add(path);
    EXPECT_EQ(form->Caption.CaptionFilePath(), path);
    EXPECT_EQ(captionRowCount(), 2);
    EXPECT_EQ(rowText(1), "第二幕");
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
    EXPECT_EQ(form->captionTextColour(), QColor(0, 128, 0));
    EXPECT_EQ(colours->count(), 3);
    EXPECT_EQ(windows->TempForm->ColorBox1->count(), 3);
    // The file asks for Color3=2, but the third screen ends up with 1.
    EXPECT_EQ(windows->FontForm->Effects.Screen[2].Color, 1); // single-colour screen
    QLabel* image1 = form->PreviewImages[0];
    EXPECT_EQ(image1->size(), QSize(128, 16));
    // The image is centred with integer division: in a panel 639 wide it would start at 255.
    EXPECT_EQ(image1->x(), (form->PreviewPanels[0]->width() - 128) / 2);
    // isVisibleTo asks whether the image would show if its panel did. The form is not shown here,
    // so isVisible() would be false in either case.
    EXPECT_FALSE(form->PreviewImages[1]->isVisibleTo(form->PreviewPanels[1]));
    EXPECT_FALSE(form->SaveLpfFile(""));
}

TEST_F(CaptionList, RowsAreDrawnWithTheirBands)
{
    // Two rows cut from one line share a band; the selected row has its own colour.
    form->Windows->FontForm->Effects.AutoPara = 1;
    form->Windows->FontForm->Effects.ParaLen = 2;
    // A ParaLen of 2 cuts after four letters, so abcdefgh gives rows 0 and 1 and ij gives row 2.
    // Row 0 is selected after loading, row 1 shows the first line's band and row 2 the next one.
    add(file("cut.lpf", {"[FontEffect]", "AutoPara=1", "ParaLen=2", "[Content]", "abcdefgh", "ij"}));
    ASSERT_EQ(captionRowCount(), 3);
    form->ListView1->resize(600, 200);
    QImage shot = form->ListView1->viewport()->grab().toImage();
    auto bandAt = [&](int row) {
        QRect r = form->ListView1->visualItemRect(form->ListView1->topLevelItem(row));
        // Samples near the row's corner, where the background shows and not the text.
        return shot.pixelColor(r.left() + 1, r.top() + 2);
    };
    EXPECT_EQ(bandAt(0), QColor(204, 204, 153));
    EXPECT_EQ(bandAt(1), QColor(253, 253, 253));
    EXPECT_EQ(bandAt(2), QColor(234, 242, 242));
}

TEST_F(CaptionList, ARowPaintedCellByCellLooksAsTheWholeRow)
{
    // Each cell lays out only the texts it shows; together the cells show the row as drawn in one piece.
    add(file("row.txt", {"第一句", "第二句 床前明月光，疑是地上霜。"}));
    for (int align : {0, 1, 2}) {
        form->Windows->FontForm->Effects.Align = align;
        form->ListView1->resize(600, 200);
        const QImage shot = form->ListView1->viewport()->grab().toImage();
        QTreeWidgetItem* item = form->ListView1->topLevelItem(1);
        // The comparison stops at the last column and at the bottom of the picture, because beyond
        // them the grabbed image holds no cells.
        const QRect row = form->ListView1->visualItemRect(item).intersected(
            QRect(0, 0, form->ListView1->header()->length(), shot.height()));
        QImage whole(shot.size(), shot.format());
        whole.fill(Qt::white);
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&whole);
            form->ListView1DrawItem(painter, item, row, false);
        }
        // Counting all differing pixels instead of stopping at the first shows how far off a
        // failed row is.
        int differing = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                differing += shot.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0) << "align " << align;
    }
}

} // namespace
