/*
 * Connects the caption list on the form with the open caption document: it loads and saves files,
 * fills and paints the rows, follows the selection and runs the edit commands. The document holds
 * the text and the list is a view of it, so a list row and a document row share one index and the
 * list is refreshed after a change. Selecting a row sends its text and the next row's to the
 * screens. An edit command that opens a dialog notes the file and revision first, checks them
 * after the answer, and only then changes the document and shows the result.
 */
#include "captions/ui/CaptionEditor.h"

#include "captions/CaptionEditing.h"
#include "captions/CaptionFiles.h"
#include "captions/CaptionList.h"
#include "captions/Playback.h"
#include "captions/TextFiles.h"
#include "captions/ui/DialogFilter.h"
#include "captions/ui/FormCaption.h"
#include "captions/ui/FormEdit.h"
#include "platform/Prompts.h"
#include "screens/Settings.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace {

constexpr int kCaptionRowHeight = 24;
constexpr const char* kImportFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";
constexpr const char* kSaveQuestion = "当前字幕已经修改，是否保存？";

void fillCaptionItem(QTreeWidgetItem& item, const CaptionRow& row)
{
    item.setText(0, QString::number(row.number));
    item.setText(1, QString::fromStdString(row.text));
    item.setText(2, QString::fromStdString(row.key));
}

// Every cell paints its slice of the whole row, so the row reads as one drawing.
class CaptionRowDelegate : public QStyledItemDelegate {
public:
    // The view is also the Qt parent and deletes the delegate with itself. The editor is only
    // referenced, so it must live as long as the view paints.
    CaptionRowDelegate(CaptionEditor& editor, QTreeWidget* view)
        : QStyledItemDelegate(view), editor_(editor), view_(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The list is flat, so the index's row is the item's top-level position.
        QTreeWidgetItem* item = view_->topLevelItem(index.row());
        if (!item)
            return;
        QHeaderView* header = view_->header();
        // Gives the same left edge for every cell of a row. With a first column 50 wide, cell 1
        // starts at 50 and yields 50 - 50 + 0 = 0, as cell 0 does; scrolled right by 20, cell 1
        // yields 30 - 30 + (-20) = -20.
        const int rowLeft = option.rect.left() - header->sectionViewportPosition(index.column()) +
                            header->sectionViewportPosition(0);
        const QRect row(rowLeft, option.rect.top(), header->length(), option.rect.height());
        painter->save();
        // ListView1DrawItem is given the whole row's rectangle, so this clip holds the call to one
        // cell. The same clip is read there to skip texts that lie in other cells.
        painter->setClipRect(option.rect);
        editor_.ListView1DrawItem(*painter, item, row, option.state & QStyle::State_Selected);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kCaptionRowHeight};
    }

private:
    CaptionEditor& editor_;
    QTreeWidget* view_;
};

// What an edit command began on. Its box or dialog lets the timers and the play keys run while the
// operator answers; playing or stepping changes no file, so the answer is applied as long as the same
// file is open at the same revision. Otherwise it belongs to nothing shown: it is dropped, and said.
class EditBegun {
public:
    // Must be built before the dialog opens. The path and revision are copied while the document
    // is only referenced, so the later check compares old values with live ones.
    EditBegun(const CaptionDocument& caption, Prompts& prompts)
        : caption_(caption), prompts_(prompts), path_(caption.CaptionFilePath()), revision_(caption.revision())
    {
    }
    bool stillOnOrSay() const
    {
        if (caption_.CaptionFilePath() == path_ && caption_.revision() == revision_)
            return true;
        // The same path at another revision is told apart from a different path, so the operator
        // learns which of the two happened.
        const std::string why = caption_.CaptionFilePath() == path_ ? "在对话框打开期间已被改变或重新读入" : "已经关闭";
        prompts_.message("信息", "修改没有执行：字幕文件 " + path_ + " " + why + "。", PromptIcon::Information);
        return false;
    }

private:
    const CaptionDocument& caption_;
    Prompts& prompts_;
    std::string path_;
    uint64_t revision_;
};

// False, after saying why, when the edit was not done.
template <typename T>
bool doneOrSay(Prompts& prompts, const Result<T>& done)
{
    // The error text is shown to the operator as it stands, so whatever fills the Result must be
    // readable as a message.
    if (!done)
        prompts.message("信息", done.error(), PromptIcon::Information);
    return done.ok();
}

// Runs an edit dialog until its texts can be stored: a refused text stays in the dialog, as typed, for
// the operator to mend. Nothing when the dialog is cancelled or its answer belongs to nothing shown.
std::optional<std::vector<std::string>> runEditDialog(Prompts& prompts, const CaptionDocument& caption,
                                                      QDialog& dialog, const EditBegun& begun,
                                                      const std::function<std::vector<std::string>()>& typed)
{
    for (;;) {
        // The order matters: a cancelled dialog returns at once, without the message that
        // stillOnOrSay would show for a changed file. The check runs again on every round, since
        // each opening of the dialog leaves time for a change.
        if (prompts.runModal(dialog) != QDialog::Accepted || !begun.stillOnOrSay())
            return std::nullopt;
        std::vector<std::string> texts = typed();
        // An empty refusal means that the texts can be stored. The texts are collected anew on
        // each round, so the check sees the latest typing.
        const std::string refusal = caption.refusalOf(texts);
        if (refusal.empty())
            return texts;
        prompts.message("信息", refusal, PromptIcon::Information);
    }
}

} // namespace

CaptionEditor::CaptionEditor(CaptionEditorHost& host, Playback& playback) : host_(host), playback_(playback) {}

// Must run before loading, selecting or editing, because those methods use list_ without checking
// it.
void CaptionEditor::attachList(QTreeWidget& list)
{
    list_ = &list;
    list.setItemDelegate(new CaptionRowDelegate(*this, &list));
    // Lets the view measure one row for all of them, which holds because the delegate's sizeHint
    // gives every row the same height.
    list.setUniformRowHeights(true);
    QFont font("宋体");
    font.setPixelSize(16);
    list.setFont(font);
    QPalette palette = list.palette();
    // The palette is where the caption colour is kept: captionTextColour reads it back from here
    // when a row is painted.
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    list.setPalette(palette);
    setCaptionColumns(CaptionKind::Text);
}

QString CaptionEditor::shownText(const std::string& line) const { return QString::fromStdString(line); }

void CaptionEditor::renderBlank() { host_.showOnScreens({}, {}); }

QColor CaptionEditor::captionTextColour() const { return list_->palette().color(QPalette::Text); }

// Reads into locals first, so a file that cannot be read leaves the settings, the open document
// and the list as they were.
bool CaptionEditor::LoadLpfFile(const std::string& path)
{
    try {
        ProjectFile project;
        Result<CaptionDocument> read = CaptionDocument::read(path, {}, &project);
        if (!read) {
            host_.prompts().message(kAppTitle, read.error(), PromptIcon::Error);
            return false;
        }
        project.applyTo(host_.workingScreen(), host_.workingEffects());
        host_.projectSettingsTaken();
        Caption = std::move(read.value());
        // The layout takes its paragraph settings from the working effects, so the project's
        // settings must be applied before this, and the rows can be shown only after it.
        Caption.layOut(Paragraphs::of(host_.workingEffects()));
        host_.projectOpened();
        showCaptionRows();
        renderBlank();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Lyric and text files play with the default settings. One that cannot be read is reported like the
// platform's file error and loads nothing.
bool CaptionEditor::loadPlainCaptions(const std::string& path)
{
    Result<CaptionDocument> read = CaptionDocument::read(path, {});
    if (!read) {
        host_.prompts().message(kAppTitle, read.error(), PromptIcon::Error);
        return false;
    }
    // The document is replaced only after a successful read. The host is told before
    // fillRowsOfKind reads the working effects, so effects it sets in that call already shape the
    // rows.
    Caption = std::move(read.value());
    host_.plainFileOpened();
    fillRowsOfKind();
    return true;
}

bool CaptionEditor::LoadLrcFile(const std::string& path) { return loadPlainCaptions(path); }
bool CaptionEditor::LoadTxtFile(const std::string& path) { return loadPlainCaptions(path); }

bool CaptionEditor::load(CaptionKind kind, const std::string& path)
{
    // Only a project carries settings to apply; every other kind takes the plain path.
    return kind == CaptionKind::Project ? LoadLpfFile(path) : loadPlainCaptions(path);
}

bool CaptionEditor::SaveLpfFile(const std::string& path)
{
    if (path.empty())
        return false;
    // The open file is saved through its document. Another path is given only the settings and
    // lines, so the document keeps its own path and its pending changes.
    if (path == Caption.CaptionFilePath())
        return Caption.save(host_.workingScreen(), host_.workingEffects()).ok();
    // Any other file (a new one) is GBK.
    return writeLpfFile(path, host_.workingScreen(), host_.workingEffects(), Caption.CaptionLines()).ok();
}

void CaptionEditor::fillRowsOfKind()
{
    // The rows are made by the layout, so it has to run again before the list is filled whenever
    // the paragraph settings may differ.
    Caption.layOut(Paragraphs::of(host_.workingEffects()));
    showCaptionRows();
}

// Rebuilds the list and leaves nothing selected; a caller that wants a selection sets it
// afterwards. The signal block ends before the rows are added, so that later selection reaches its
// handler.
void CaptionEditor::showCaptionRows()
{
    {
        // Emptying the list is no deselection the operator made.
        QSignalBlocker block(list_->selectionModel());
        list_->clear();
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(Caption.rows().size()));
    for (const CaptionRow& row : Caption.rows()) {
        auto* item = new QTreeWidgetItem;
        fillCaptionItem(*item, row);
        items.append(item);
    }
    // Adding the items hands their ownership to the list, whose clear deletes them on the next
    // rebuild.
    list_->addTopLevelItems(items);
}

// Refreshes one row in place, which keeps the selection. It suits only changes that leave the
// number and order of rows alone; a row missing from the list or the document is skipped.
void CaptionEditor::showCaptionRow(int index)
{
    QTreeWidgetItem* item = list_->topLevelItem(index);
    if (const CaptionRow* row = Caption.row(index); item && row)
        fillCaptionItem(*item, *row);
}

// Returns a copy, and a default row when the document has none at that index, so callers may ask
// one past the end without a check.
CaptionRow CaptionEditor::captionRow(int index) const
{
    const CaptionRow* row = Caption.row(index);
    return row ? *row : CaptionRow{};
}

void CaptionEditor::setCaptionColumns(CaptionKind kind)
{
    std::vector<CaptionColumn> columns = captionColumns(kind);
    QStringList labels;
    for (const CaptionColumn& c : columns)
        labels << QString::fromUtf8(c.caption);
    list_->setColumnCount(static_cast<int>(columns.size()));
    list_->setHeaderLabels(labels);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        list_->header()->setSectionResizeMode(i, QHeaderView::Interactive);
        list_->setColumnWidth(i, columns[i].width);
    }
}

// Gives -1 when nothing is selected; callers use that value to refuse a command or to start
// stepping.
int CaptionEditor::selectedCaptionIndex() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

void CaptionEditor::selectCaptionRow(int row)
{
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item)
        return;
    list_->setCurrentItem(item); // the selection handler renders a newly selected row
    list_->scrollToItem(item);
}

// Sends a row to the screens even when it is already selected. Making the current row current
// again signals no change, so in that case the handler is called directly.
void CaptionEditor::forceSelectCaptionRow(int index)
{
    QTreeWidgetItem* item = list_->topLevelItem(index);
    if (!item)
        return;
    if (item->isSelected())
        ListView1SelectItem(item, true);
    else
        list_->setCurrentItem(item);
}

void CaptionEditor::ListView1SelectItem(QTreeWidgetItem* item, bool selected)
{
    if (!selected || !item)
        return;
    const int index = list_->indexOfTopLevelItem(item);
    const std::string text = captionRow(index).text;
    // On the last of five rows, index 4 asks for row 5 and gets the default row, so the screens
    // receive no next caption.
    host_.showOnScreens(text, captionRow(index + 1).text);
    host_.showOutcome(QString::fromStdString(captionStatusText(host_.connected(), text)));
}

void CaptionEditor::ListView1DrawItem(QPainter& painter, QTreeWidgetItem* item, const QRect& rect, bool selected)
{
    const int position = list_->indexOfTopLevelItem(item);
    const CaptionKind kind = Caption.kind();
    const CaptionRow row = captionRow(position);
    const Rgb band = rowBackground(selected, kind, position, row);
    painter.fillRect(rect, QColor(band.r, band.g, band.b));
    painter.setPen(QColor(224, 224, 224));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    painter.setFont(list_->font());
    painter.setPen(captionTextColour());
    const QFontMetrics metrics(list_->font());
    const int top = textTop(rect.top(), rect.height(), metrics.height());
    const int w0 = list_->columnWidth(0), w1 = list_->columnWidth(1);
    // The row is painted cell by cell, each clipped to its cell: a text is laid out only for the cell it
    // shows in, not once more for every other cell of the row.
    const QRect shown = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : rect;
    // Spans exclude their right edge while QRect::right() is the last pixel inside. For a cell
    // showing pixels 0 to 49, a span from 50 to 350 fails 50 <= 49 and is skipped.
    auto reaches = [&](int clipLeft, int clipRight) { return clipLeft <= shown.right() && shown.left() < clipRight; };
    auto draw = [&](const TextSpan& span, const QString& text) {
        if (!reaches(span.clipLeft, span.clipRight))
            return;
        painter.save();
        // A QRect made from two points includes both corners, hence the - 1: a span from 50 to 350
        // clips to pixels 50 to 349. Intersecting keeps the cell's clip in force, and the save and
        // restore around it stop one text's clip from narrowing the next.
        painter.setClipRect(QRect(QPoint(span.clipLeft, top), QPoint(span.clipRight - 1, rect.bottom())),
                            Qt::IntersectClip);
        // drawText places the baseline at the given height, so the ascent is added to the top of
        // the text.
        painter.drawText(span.x, top + metrics.ascent(), text);
        painter.restore();
    };
    draw(numberSpan(rect.left(), w0), item->text(0));
    // The caption's span lies inside its column whatever its alignment.
    if (reaches(rect.left() + w0, rect.left() + w0 + w1)) {
        // The width is measured only once the column is known to be visible, since the caption's
        // aligned position depends on it and measuring every text for every cell would be wasted.
        const QString text = item->text(1);
        draw(captionSpan(host_.workingEffects().Align, rect.left(), w0, w1, metrics.horizontalAdvance(text)), text);
    }
    if (kind == CaptionKind::Lyric)
        draw(keySpan(rect.left(), w0, w1, list_->columnWidth(2)), item->text(2));
}

void CaptionEditor::StepCaption(int step)
{
    // No plan means that there is nowhere to step, and the selection stays as it is.
    std::optional<StepPlan> plan = planStep(selectedCaptionIndex(), list_->topLevelItemCount(), step);
    if (!plan)
        return;
    // This runs the selection handler, which puts the caption on the screens before its time is
    // stamped below. The row scrolled into view comes from the plan and need not be the selected
    // one.
    list_->setCurrentItem(list_->topLevelItem(plan->index));
    list_->scrollToItem(list_->topLevelItem(plan->makeVisible));
    if (playback_.PlayState == 4)
        stampRecordedTime(plan->index);
}

void CaptionEditor::ListView1KeyPress(int key)
{
    if (key == ' ' || key == '\r')
        StepCaption(spaceStep(host_.workingEffects().Jump));
}

// Needs no check of the play state, because stampRecordedTime does nothing outside recording.
void CaptionEditor::ListView1Click() { stampRecordedTime(selectedCaptionIndex()); }

bool CaptionEditor::captionFileOpenOrSay()
{
    if (Caption.isOpen())
        return true;
    host_.prompts().message("信息", kNoCaptionFile, PromptIcon::Information);
    return false;
}

// Returns -1 both without an open file and without a selection. The reason has been shown by then,
// so callers just return.
int CaptionEditor::selectedRowOrSay(const char* refusal)
{
    if (!captionFileOpenOrSay())
        return -1;
    const int selected = selectedCaptionIndex();
    if (selected < 0)
        host_.prompts().message("信息", refusal, PromptIcon::Information);
    return selected;
}

// The screens are blanked before the selection, because selecting a row sends its text to them and
// blanking afterwards would wipe it. Without a row they stay blank.
void CaptionEditor::showEdited(std::optional<int> row)
{
    showCaptionRows();
    renderBlank();
    if (row)
        selectCaptionRow(*row);
}

void CaptionEditor::EButtonInputClick()
{
    if (!captionFileOpenOrSay())
        return;
    Prompts& prompts = host_.prompts();
    const EditBegun begun(Caption, prompts);
    std::optional<std::string> chosen = prompts.openFile("打开", qtFilter(kImportFilter), {});
    // Checked from left to right: a cancelled dialog ends silently, a changed file stops the
    // command before anything is imported, and a failed import is reported by doneOrSay.
    if (!chosen || !begun.stillOnOrSay() || !doneOrSay(prompts, Caption.importScript(*chosen)))
        return;
    showEdited(std::nullopt);
    host_.refreshControls();
}

void CaptionEditor::EButtonEditClick()
{
    if (!captionFileOpenOrSay())
        return;
    Prompts& prompts = host_.prompts();
    TEditForm& editor = host_.editForm();
    editor.RichEdit1->setFont(QFont("宋体", 12));
    QStringList lines;
    // A line the editor gives back as it showed it stays the line it was, also one whose bytes are no
    // text (the editor shows them as U+FFFD).
    QHash<QString, std::string> stored;
    for (const std::string& line : Caption.CaptionLines()) {
        lines << shownText(line);
        stored.insert(lines.back(), line);
    }
    editor.setLines(lines);
    const EditBegun begun(Caption, prompts);
    const std::optional<std::vector<std::string>> edited = runEditDialog(prompts, Caption, editor, begun, [&] {
        std::vector<std::string> texts;
        // An unchanged line finds its original bytes in the map; converting it from QString would
        // store the replacement character instead. A line not in the map is taken as typed.
        for (const QString& line : editor.lines())
            texts.push_back(stored.value(line, line.toStdString()));
        return texts;
    });
    if (!edited || !doneOrSay(prompts, Caption.replaceText(*edited)))
        return;
    showEdited(std::nullopt);
    host_.refreshControls();
}

void CaptionEditor::EButtonInsertClick()
{
    if (!captionFileOpenOrSay())
        return;
    Prompts& prompts = host_.prompts();
    const char* refusal = "请选择一条字幕再进行插入。";
    // With rows in the list, a selection must say where the line goes. An empty list passes, so
    // the first caption can be inserted.
    if (list_->topLevelItemCount() > 0 && selectedCaptionIndex() < 0) {
        prompts.message("信息", refusal, PromptIcon::Information);
        return;
    }
    TCaptionForm& dialog = host_.captionForm();
    dialog.setWindowTitle("插入字幕");
    // The modify command uses the same dialog, so each command sets the title, the fields and
    // their visibility before opening it.
    dialog.Edit1->clear();
    dialog.Edit2->hide(); // insert takes no time tag
    const EditBegun begun(Caption, prompts);
    const std::optional<std::vector<std::string>> typed = runEditDialog(
        prompts, Caption, dialog, begun, [&] { return std::vector<std::string>{dialog.Edit1->text().toStdString()}; });
    if (!typed)
        return;
    // The keys step the list while the dialog is open: the line goes in front of the row selected now.
    const int target = selectedCaptionIndex();
    if (list_->topLevelItemCount() > 0 && target < 0) {
        prompts.message("信息", refusal, PromptIcon::Information);
        return;
    }
    // After the checks above, target is -1 only for an empty list. front() is sure to exist,
    // because the lambda returns exactly one text.
    Result<std::optional<int>> inserted = Caption.insert(target, typed->front());
    if (doneOrSay(prompts, inserted))
        showEdited(*inserted);
}

void CaptionEditor::EButtonModifyClick()
{
    const int selected = selectedRowOrSay("请选择一条字幕再进行修改。");
    if (selected < 0)
        return;
    Prompts& prompts = host_.prompts();
    TCaptionForm& dialog = host_.captionForm();
    dialog.setWindowTitle("修改字幕");
    // The row is fixed before the dialog opens, so stepping the list meanwhile does not change
    // which caption is modified. The revision check in runEditDialog guards the index against
    // edits.
    const CaptionRow row = captionRow(selected);
    const bool lyric = Caption.kind() == CaptionKind::Lyric;
    if (lyric) {
        dialog.Edit1->setText(shownText(row.text));
        dialog.Edit2->setText(shownText(row.key));
        dialog.Edit2->show();
    } else {
        // Outside lyrics the edit works on the stored line behind the row, not on the row's own
        // text. A row that points to no line ends the command before the dialog opens.
        if (row.line < 0 || row.line >= static_cast<int>(Caption.CaptionLines().size()))
            return;
        dialog.Edit1->setText(shownText(Caption.CaptionLines()[static_cast<size_t>(row.line)]));
        dialog.Edit2->hide();
    }
    const EditBegun begun(Caption, prompts);
    std::string text;
    const bool typed = runEditDialog(prompts, Caption, dialog, begun, [&] {
                           text = dialog.Edit1->text().toStdString();
                           // The refusal check gets a lyric as one string, the time tag followed
                           // by the text, while modify below takes the two apart. text is kept
                           // outside the lambda so that the last accepted entry survives the
                           // dialog.
                           return std::vector<std::string>{(lyric ? dialog.Edit2->text().toStdString() : "") + text};
                       }).has_value();
    if (!typed)
        return;
    Result<std::optional<int>> modified =
        Caption.modify(selected, text, lyric ? dialog.Edit2->text().toStdString() : std::string());
    if (!doneOrSay(prompts, modified))
        return;
    // Changing a line can change how it is laid out into rows, so the whole list is rebuilt and
    // the row that modify names is selected.
    if (!lyric)
        return showEdited(*modified);
    // The lyric row stays selected; one that no longer gives a row goes, with the selection.
    if (*modified)
        showCaptionRow(selected);
    else
        showCaptionRows();
    // Refreshing a row in place raises no selection signal, so the screens stay blank although the
    // lyric row is still selected.
    renderBlank();
}

void CaptionEditor::EButtonDeleteClick()
{
    const int selected = selectedRowOrSay("请选择一条字幕再进行删除。");
    if (selected < 0)
        return;
    Prompts& prompts = host_.prompts();
    const EditBegun begun(Caption, prompts);
    if (prompts.message("提示", "您确定要删除这条字幕吗?", PromptIcon::Question, PromptButtons::YesNo) !=
            PromptAnswer::Yes ||
        !begun.stillOnOrSay())
        return;
    // Removes the row chosen before the question was shown, even if the selection has moved since;
    // the revision check keeps that index valid.
    Result<std::optional<int>> removed = Caption.remove(selected);
    if (doneOrSay(prompts, removed))
        showEdited(*removed);
}

void CaptionEditor::EButtonSaveClick()
{
    if (captionFileOpenOrSay())
        saveCaptionEdits();
}

// Returns false after showing why the save failed, so settleCaptionEdits can pass the failure on
// to its caller.
bool CaptionEditor::saveCaptionEdits()
{
    return doneOrSay(host_.prompts(), Caption.save(host_.workingScreen(), host_.workingEffects()));
}

void CaptionEditor::EButtonRecordStartClick()
{
    if (host_.connected())
        host_.menuSentClick();
    // A missing caption or audio file ends the command silently; only a wrong kind of caption file
    // is explained. fileExists accepts regular files only, so a folder does not pass.
    if (!Caption.isOpen() || playback_.AudioFilePath.empty() || !fileExists(playback_.AudioFilePath))
        return;
    if (Caption.kind() != CaptionKind::Lyric) {
        host_.prompts().message("信息", "只有歌词文件才能录制播放时间。", PromptIcon::Information);
        return;
    }
    playback_.startRecording();
    host_.refreshControls();
}

void CaptionEditor::EButtonRecordStopClick()
{
    if (host_.connected())
        host_.menuSentClick();
    if (playback_.PlayState != 4)
        return;
    playback_.stopRecording();
    host_.refreshControls();
}

void CaptionEditor::stampRecordedTime(int row)
{
    // Guards both callers, the step and the click, so neither can stamp a time outside recording
    // or on a row the document does not have.
    if (playback_.PlayState != 4 || !Caption.row(row))
        return;
    // A stamped line always gives a row, so the row is shown again in place and keeps the selection.
    if (Caption.stamp(row, recordingStamp(playback_.playedSeconds())))
        showCaptionRow(row);
}

// Returns true when the caller may go on: nothing was pending, the save succeeded, or the edits
// were dropped. False means that the save or the reload failed.
bool CaptionEditor::settleCaptionEdits(bool reloadOnNo)
{
    if (!Caption.CaptionChanged() || !Caption.isOpen())
        return true;
    if (host_.prompts().message("询问", kSaveQuestion, PromptIcon::Question, PromptButtons::YesNo) ==
        PromptAnswer::Yes)
        return saveCaptionEdits();
    // Without a reload only the mark of pending changes is cleared and the edited text stays in
    // the document, so this suits a caller about to replace or close it. With a reload, the file
    // is read again and its stored text takes the place of the edits.
    if (!reloadOnNo) {
        Caption.forgetChanges();
        return true;
    }
    // A file that cannot be read again keeps the edits pending.
    return load(Caption.kind(), Caption.CaptionFilePath());
}
