// The main window's caption file, caption list, stepping and keys.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionList.h"
#include "platform/Prompts.h"
#include "app/ui/CaptionKeyFilter.h"
#include "captions/ui/Form_key.h"
#include "cards/ui/FormParam.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

constexpr int kCaptionRowHeight = 24;

void fillCaptionItem(QTreeWidgetItem& item, const CaptionRow& row)
{
    item.setText(0, QString::number(row.number));
    item.setText(1, QString::fromStdString(row.text));
    item.setText(2, QString::fromStdString(row.key));
}

// Every cell paints its slice of the whole row, so the row reads as one drawing.
class CaptionRowDelegate : public QStyledItemDelegate {
public:
    CaptionRowDelegate(TMainForm& form, QTreeWidget* view) : QStyledItemDelegate(view), form_(form), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTreeWidgetItem* item = view_->topLevelItem(index.row());
        if (!item)
            return;
        QHeaderView* header = view_->header();
        const int rowLeft = option.rect.left() - header->sectionViewportPosition(index.column()) +
                            header->sectionViewportPosition(0);
        const QRect row(rowLeft, option.rect.top(), header->length(), option.rect.height());
        painter->save();
        painter->setClipRect(option.rect);
        form_.ListView1DrawItem(*painter, item, row, option.state & QStyle::State_Selected);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kCaptionRowHeight};
    }

private:
    TMainForm& form_;
    QTreeWidget* view_;
};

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
    return w && (qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w));
}

} // namespace

EffectSettings& TMainForm::workingEffects() { return Windows->FontForm->Effects; }
ScreenSettings& TMainForm::workingScreen() { return Windows->ParamForm->Settings; }


QString TMainForm::shownText(const std::string& line) const { return QString::fromStdString(line); }

void TMainForm::renderBlank()
{
    ShowCaption_h({}, {});
    ShowCaption_s({}, {});
    ShowCaption_x({}, {});
}

QColor TMainForm::captionTextColour() const { return ListView1->palette().color(QPalette::Text); }

bool TMainForm::LoadLpfFile(const std::string& path)
{
    try {
        ProjectFile project;
        Result<CaptionDocument> read = CaptionDocument::read(path, {}, &project);
        if (!read) {
            Services.prompts.message(kAppTitle, read.error(), PromptIcon::Error);
            return false;
        }
        project.applyTo(workingScreen(), workingEffects());
        tellSizesBeyondCards();
        Caption = std::move(read.value());
        Caption.layOut(Paragraphs::of(workingEffects()));
        ApplyColourLists();
        Windows->TempForm->ColorBox1->setCurrentIndex(0);
        PlacePreviews();
        showCaptionRows();
        renderBlank();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Lyric and text files play with the default settings. One that cannot be read is reported like the
// platform's file error and loads nothing.
bool TMainForm::loadPlainCaptions(const std::string& path)
{
    Result<CaptionDocument> read = CaptionDocument::read(path, {});
    if (!read) {
        Services.prompts.message(kAppTitle, read.error(), PromptIcon::Error);
        return false;
    }
    Caption = std::move(read.value());
    SyncParamForm();
    SyncFontForm();
    PlacePreviews();
    fillRowsOfKind();
    return true;
}

bool TMainForm::LoadLrcFile(const std::string& path) { return loadPlainCaptions(path); }
bool TMainForm::LoadTxtFile(const std::string& path) { return loadPlainCaptions(path); }

bool TMainForm::SaveLpfFile(const std::string& path)
{
    if (path.empty())
        return false;
    if (path == Caption.CaptionFilePath())
        return Caption.save(workingScreen(), workingEffects()).ok();
    // Any other file (a new one) is GBK.
    return writeLpfFile(path, workingScreen(), workingEffects(), Caption.CaptionLines()).ok();
}

void TMainForm::fillRowsOfKind()
{
    Caption.layOut(Paragraphs::of(workingEffects()));
    showCaptionRows();
}

void TMainForm::showCaptionRows()
{
    {
        // Emptying the list is no deselection the operator made.
        QSignalBlocker block(ListView1->selectionModel());
        ListView1->clear();
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(Caption.rows().size()));
    for (const CaptionRow& row : Caption.rows()) {
        auto* item = new QTreeWidgetItem;
        fillCaptionItem(*item, row);
        items.append(item);
    }
    ListView1->addTopLevelItems(items);
}

void TMainForm::showCaptionRow(int index)
{
    QTreeWidgetItem* item = ListView1->topLevelItem(index);
    if (const CaptionRow* row = Caption.row(index); item && row)
        fillCaptionItem(*item, *row);
}

CaptionRow TMainForm::captionRow(int index) const
{
    const CaptionRow* row = Caption.row(index);
    return row ? *row : CaptionRow{};
}

void TMainForm::setCaptionColumns(CaptionKind kind)
{
    std::vector<CaptionColumn> columns = captionColumns(kind);
    QStringList labels;
    for (const CaptionColumn& c : columns)
        labels << QString::fromUtf8(c.caption);
    ListView1->setColumnCount(static_cast<int>(columns.size()));
    ListView1->setHeaderLabels(labels);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        ListView1->header()->setSectionResizeMode(i, QHeaderView::Interactive);
        ListView1->setColumnWidth(i, columns[i].width);
    }
}

int TMainForm::selectedCaptionIndex() const
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

void TMainForm::ListView1SelectItem(QTreeWidgetItem* item, bool selected)
{
    if (!selected || !item)
        return;
    const int index = ListView1->indexOfTopLevelItem(item);
    const std::string text = captionRow(index).text;
    const std::string next = captionRow(index + 1).text;
    ShowCaption_h(text, next);
    ShowCaption_s(text, next);
    ShowCaption_x(text, next);
    setStatusText(2, QString::fromStdString(captionStatusText(Connected, text)));
}

void TMainForm::ListView1DrawItem(QPainter& painter, QTreeWidgetItem* item, const QRect& rect, bool selected)
{
    const int position = ListView1->indexOfTopLevelItem(item);
    const CaptionKind kind = Caption.kind();
    const CaptionRow row = captionRow(position);
    const Rgb band = rowBackground(selected, kind, position, row);
    painter.fillRect(rect, QColor(band.r, band.g, band.b));
    painter.setPen(QColor(224, 224, 224));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    painter.setFont(ListView1->font());
    painter.setPen(captionTextColour());
    const QFontMetrics metrics(ListView1->font());
    const int top = textTop(rect.top(), rect.height(), metrics.height());
    const int w0 = ListView1->columnWidth(0), w1 = ListView1->columnWidth(1);
    // The row is painted cell by cell, each clipped to its cell: a text is laid out only for the cell it
    // shows in, not once more for every other cell of the row.
    const QRect shown = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : rect;
    auto reaches = [&](int clipLeft, int clipRight) { return clipLeft <= shown.right() && shown.left() < clipRight; };
    auto draw = [&](const TextSpan& span, const QString& text) {
        if (!reaches(span.clipLeft, span.clipRight))
            return;
        painter.save();
        painter.setClipRect(QRect(QPoint(span.clipLeft, top), QPoint(span.clipRight - 1, rect.bottom())),
                            Qt::IntersectClip);
        painter.drawText(span.x, top + metrics.ascent(), text);
        painter.restore();
    };
    draw(numberSpan(rect.left(), w0), item->text(0));
    // The caption's span lies inside its column whatever its alignment.
    if (reaches(rect.left() + w0, rect.left() + w0 + w1)) {
        const QString text = item->text(1);
        draw(captionSpan(workingEffects().Align, rect.left(), w0, w1, metrics.horizontalAdvance(text)), text);
    }
    if (kind == CaptionKind::Lyric)
        draw(keySpan(rect.left(), w0, w1, ListView1->columnWidth(2)), item->text(2));
}

void TMainForm::StepCaption(int step)
{
    std::optional<StepPlan> plan = planStep(selectedCaptionIndex(), ListView1->topLevelItemCount(), step);
    if (!plan)
        return;
    ListView1->setCurrentItem(ListView1->topLevelItem(plan->index));
    ListView1->scrollToItem(ListView1->topLevelItem(plan->makeVisible));
    if (PlayState == 4)
        stampRecordedTime(plan->index);
}

void TMainForm::ListView1KeyPress(int key)
{
    if (key == ' ' || key == '\r')
        StepCaption(spaceStep(workingEffects().Jump));
}

bool TMainForm::ApplicationEvents1Message(QObject* receiver, QKeyEvent* event)
{
    const FilterKey key = filterKeyOf(event->key());
    if (key == FilterKey::Other)
        return false;
    KeyContext context;
    context.jump = workingEffects().Jump;
    context.playState = PlayState;
    context.settingsDialogOpen = SettingsDialogOpen != 0;
    const QWidget* window = receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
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
        QCoreApplication::processEvents();
        const int next = nextPlaylistIndex(selectedEntryIndex(), ListViewFileList->topLevelItemCount());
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

void TMainForm::forceSelectCaptionRow(int index)
{
    QTreeWidgetItem* item = ListView1->topLevelItem(index);
    if (!item)
        return;
    if (item->isSelected())
        ListView1SelectItem(item, true);
    else
        ListView1->setCurrentItem(item);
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
                try {
                    if (mayChange && !(this->*mayChange)()) {
                        QItemSelectionModel* model = list->selectionModel();
                        QSignalBlocker block(model);
                        model->select(selected, QItemSelectionModel::Deselect);
                        model->select(deselected, QItemSelectionModel::Select);
                        if (!deselected.isEmpty())
                            model->setCurrentIndex(deselected.indexes().first(), QItemSelectionModel::NoUpdate);
                        return;
                    }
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
    // The caption list.
    ListView1->setItemDelegate(new CaptionRowDelegate(*this, ListView1));
    ListView1->setUniformRowHeights(true);
    QFont font("宋体");
    font.setPixelSize(16);
    ListView1->setFont(font);
    QPalette palette = ListView1->palette();
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    ListView1->setPalette(palette);
    setCaptionColumns(CaptionKind::Text);
    connectSelection(ListView1, &TMainForm::ListView1SelectItem);
    keyFilter_ = new CaptionKeyFilter(*this);
    qApp->installEventFilter(keyFilter_);

    wirePlaylistHandlers();

    // The manual control bar.
    Tkey_Form* bar = Windows->key_Form.get();
    bar->MainForm = this;
    connect(bar->CButtonNew, &QToolButton::clicked, bar, &Tkey_Form::CButtonNewClick);
    connect(bar->CButtonAdd, &QToolButton::clicked, bar, &Tkey_Form::CButtonAddClick);
    connect(bar->CButtonDel, &QToolButton::clicked, bar, &Tkey_Form::CButtonDelClick);
}
