// The main window's keys, the wiring of the caption list and the caption editor's view of the window.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionList.h"
#include "app/ui/CaptionKeyFilter.h"
#include "captions/ui/Form_key.h"
#include "cards/ui/FormParam.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Turns key presses into playback and caption commands, and turns selection changes in the lists
// into handler calls. A key is mapped to a FilterKey, judged by decideFilterKey against a snapshot
// of the window's state, and then runs the same click handlers as the buttons. Selection changes
// pass through connectSelection, which can take a change back when the window may not leave the
// old row. wireCaptionHandlers sets up both paths and must run once, after the forms in Windows
// exist.
FilterKey filterKeyOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp: return FilterKey::PageUp;
    case Qt::Key_PageDown: return FilterKey::PageDown;
    case Qt::Key_Tab: return FilterKey::Tab;
    case Qt::Key_F1: return FilterKey::F1;
    case Qt::Key_F2: return FilterKey::F2;
    case Qt::Key_F3: return FilterKey::F3;
    case Qt::Key_F4: return FilterKey::F4;
    default: return FilterKey::Other;
    }
}

// Standard boxes run their own message loop, out of the program's key handling; the password input
// box is one of the program's own windows and is not among them.
bool isStandardBox(const QWidget* w)
{
    // A null widget gives false, which is the usual case when no modal widget is active.
    return w && (qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w));
}

} // namespace

// This and workingScreen return the dialogs' own settings by reference, so a caller that writes to
// them changes what the dialogs hold.
EffectSettings& TMainForm::workingEffects() { return Windows->FontForm->Effects; }
ScreenSettings& TMainForm::workingScreen() { return Windows->ParamForm->Settings; }


// Blank is two empty texts, so it takes the same path through the three screens as a caption does.
void TMainForm::renderBlank() { showOnScreens({}, {}); }

void TMainForm::projectSettingsTaken() { tellSizesBeyondCards(); }

void TMainForm::projectOpened()
{
    ApplyColourLists();
    Windows->TempForm->ColorBox1->setCurrentIndex(0);
    PlacePreviews();
}

void TMainForm::plainFileOpened()
{
    SyncParamForm();
    SyncFontForm();
    PlacePreviews();
}

void TMainForm::showOnScreens(const std::string& current, const std::string& next)
{
    ShowCaption_h(current, next);
    ShowCaption_s(current, next);
    ShowCaption_x(current, next);
}

TCaptionForm& TMainForm::captionForm() { return *Windows->CaptionForm; }
TEditForm& TMainForm::editForm() { return *Windows->EditForm; }

bool TMainForm::ApplicationEvents1Message(QObject* receiver, QKeyEvent* event)
{
    const FilterKey key = filterKeyOf(event->key());
    // Keys other than the seven mapped ones leave here before any window state is read, so
    // ordinary typing costs almost nothing.
    if (key == FilterKey::Other)
        return false;
    KeyContext context;
    context.jump = workingEffects().Jump;
    context.playState = PlayState;
    context.settingsDialogOpen = SettingsDialogOpen != 0;
    // An application-wide filter also sees events for objects that are not widgets. These have no
    // window to test, so the pointer stays null for them.
    const QWidget* window = receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
    // The active modal widget is tested as well, because the key may be on its way to an object
    // outside the box that is open.
    context.inProgramMessageBox = isStandardBox(window) || isStandardBox(QApplication::activeModalWidget());
    context.playEnabled = CButtonPlay->isEnabled();
    context.playFromHereEnabled = CButtonPlayFromHere->isEnabled();
    context.pauseEnabled = CButtonPause->isEnabled();
    context.stopEnabled = CButtonStop->isEnabled();
    const KeyDecision decision = decideFilterKey(key, context);
    switch (decision.action) {
    case KeyAction::None: break;
    case KeyAction::Step: StepCaption(decision.step); break;
    case KeyAction::NextFileAndPlay: {
        CButtonStopClick();
        // Events left pending by the stop run before the selected entry is read, as they may still
        // change the list or its selection.
        QCoreApplication::processEvents();
        const int next = nextPlaylistIndex(selectedEntryIndex(), ListViewFileList->topLevelItemCount());
        // A negative index means there is no entry to move to. Otherwise the move raises the
        // selection handler, which may refuse it, and so the selection is compared with next
        // afterwards instead of being taken for granted.
        if (next >= 0) {
            ListViewFileList->setCurrentItem(ListViewFileList->topLevelItem(next));
            ListViewFileList->scrollToItem(ListViewFileList->topLevelItem(next));
        }
        // Edits that could not be saved keep their file open; it is not played again from the start.
        if (selectedEntryIndex() == next)
            CButtonPlayClick();
        break;
    }
    case KeyAction::PlayFromStart: CButtonPlayClick(); break;
    case KeyAction::PlayFromHere: CButtonPlayFromHereClick(); break;
    case KeyAction::Pause: CButtonPauseClick(); break;
    case KeyAction::Stop: CButtonStopClick(); break;
    }
    return decision.handled;
}

int TMainForm::captionJump() { return Windows->FontForm->Effects.Jump; }
void TMainForm::stepCaption(int step) { StepCaption(step); }
void TMainForm::setCurrentCaptionRow(int row) { ListView1->setCurrentItem(ListView1->topLevelItem(row)); }

void TMainForm::connectSelection(QTreeWidget* list, void (TMainForm::*handler)(QTreeWidgetItem*, bool),
                                 bool (TMainForm::*mayChange)())
{
    // Runs inside the change of selection, once per real change: deselections first, as they happen.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list, handler, mayChange](const QItemSelection& selected, const QItemSelection& deselected) {
                // An exception must not travel back into Qt's signal delivery, so its text ends in
                // the status panel.
                try {
                    // The list has already changed when the question is asked, so a refusal must
                    // put the old selection back by hand. Moving from row 2 to row 5 arrives as
                    // selected 5 and deselected 2; a refusal deselects 5, selects 2 again, and the
                    // handler hears of neither.
                    if (mayChange && !(this->*mayChange)()) {
                        QItemSelectionModel* model = list->selectionModel();
                        // Without the block, the restoring would be reported as a change of its
                        // own, enter this slot again and repeat the question.
                        QSignalBlocker block(model);
                        model->select(selected, QItemSelectionModel::Deselect);
                        model->select(deselected, QItemSelectionModel::Select);
                        // NoUpdate moves only the current index and leaves the restored selection
                        // alone. If nothing was deselected, there is no earlier row to return to.
                        if (!deselected.isEmpty())
                            model->setCurrentIndex(deselected.indexes().first(), QItemSelectionModel::NoUpdate);
                        return;
                    }
                    // A selected row gives one index for each of its columns, so only column 0
                    // counts and the handler runs once per row.
                    for (const QModelIndex& i : deselected.indexes())
                        if (i.column() == 0)
                            (this->*handler)(list->topLevelItem(i.row()), false);
                    for (const QModelIndex& i : selected.indexes())
                        if (i.column() == 0)
                            (this->*handler)(list->topLevelItem(i.row()), true);
                } catch (const std::exception& e) {
                    setStatusText(2, QString::fromUtf8(e.what()));
                }
            });
}

void TMainForm::wireCaptionHandlers()
{
    captions.attachList(*ListView1);
    connectSelection(ListView1, &TMainForm::ListView1SelectItem);
    keyFilter_ = new CaptionKeyFilter(*this);
    // Installed on the application, the filter sees a key before the focused widget does, so the
    // shortcuts do not depend on where the focus is.
    qApp->installEventFilter(keyFilter_);

    wirePlaylistHandlers();

    // The manual control bar.
    Tkey_Form* bar = Windows->key_Form.get();
    // The bar handles its clicks in its own slots, and this pointer is its way back to the window.
    bar->MainForm = this;
    connect(bar->CButtonNew, &QToolButton::clicked, bar, &Tkey_Form::CButtonNewClick);
    connect(bar->CButtonAdd, &QToolButton::clicked, bar, &Tkey_Form::CButtonAddClick);
    connect(bar->CButtonDel, &QToolButton::clicked, bar, &Tkey_Form::CButtonDelClick);
}
