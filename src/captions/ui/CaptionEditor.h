#pragma once
// The open caption file as the operator works on it: its readers and writer, the caption list that shows
// its rows, stepping, the editing commands and the lyric time recording. What it needs of the rest of the
// window goes through CaptionEditorHost.

#include "captions/CaptionDocument.h"
#include "captions/CaptionRows.h"
#include "captions/ui/CaptionEditorHost.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>

class Playback;
class Prompts;
class QPainter;
class QRect;
class QTreeWidget;
class QTreeWidgetItem;

class CaptionEditor {
public:
    // playback is the one whose play times a lyric file records; both are read at each use.
    CaptionEditor(CaptionEditorHost& host, Playback& playback);

    // The open caption file: its path, lines, rows, encoding and changed flag.
    CaptionDocument Caption;

    // The caption list the rows are shown in, given once the window has built it: its painting, font,
    // colour and columns are set here.
    void attachList(QTreeWidget& list);

    // Readers and writers of the open caption file; paths are UTF-8. A file that cannot be read is said
    // and leaves the open one as it was.
    bool LoadLpfFile(const std::string& path);
    bool LoadLrcFile(const std::string& path);
    bool LoadTxtFile(const std::string& path);
    // The reader of the file's kind.
    bool load(CaptionKind kind, const std::string& path);
    bool SaveLpfFile(const std::string& path);

    CaptionRow captionRow(int index) const;
    // Rebuilds every item of the list from the document; selects nothing, renders nothing.
    void showCaptionRows();
    // Shows one row of the document again in place, keeping the selection.
    void showCaptionRow(int index);
    void setCaptionColumns(CaptionKind kind);
    int selectedCaptionIndex() const; // -1 when no row is selected
    QColor captionTextColour() const;
    // Selects, focuses and scrolls into view; rendering follows only a change of selection.
    void selectCaptionRow(int row);
    // Renders the row also when it is selected already.
    void forceSelectCaptionRow(int index);

    void ListView1SelectItem(QTreeWidgetItem* item, bool selected);
    void ListView1DrawItem(QPainter& painter, QTreeWidgetItem* item, const QRect& rect, bool selected);
    void ListView1KeyPress(int key);
    void ListView1Click();
    void StepCaption(int step);

    void EButtonInputClick();  // "导入剧本"
    void EButtonEditClick();   // "全文编辑"
    void EButtonInsertClick(); // "插入字幕"
    void EButtonModifyClick(); // "修改字幕"
    void EButtonDeleteClick(); // "删除字幕"
    void EButtonSaveClick();   // "保存字幕"
    void EButtonRecordStartClick();
    void EButtonRecordStopClick();

    // Writes the open caption file with the writer of its kind and clears CaptionChanged; a failed write
    // is reported and leaves CaptionChanged set. False when not written.
    bool saveCaptionEdits();
    // Before the open caption file is left (reloadOnNo false) or shown again from disk (true): with edits
    // pending, asks whether to save them. Yes saves to that file, No throws them away. False when they
    // must stay with that file: its save failed, or it could not be read back.
    bool settleCaptionEdits(bool reloadOnNo);
    // A caption line of the open file as the operator reads it.
    QString shownText(const std::string& line) const;
    // While recording, the row's key and its lyric line take the current play time.
    void stampRecordedTime(int row);
    bool captionFileOpenOrSay();
    // Cuts the rows again with the working paragraph settings and shows them.
    void fillRowsOfKind();
    // Shows the rows after an edit, blanks the previews and selects the given row.
    void showEdited(std::optional<int> row);

private:
    bool loadPlainCaptions(const std::string& path);
    void renderBlank();
    // The selected row of the open caption file; -1, after saying why, when there is none.
    int selectedRowOrSay(const char* refusal);

    CaptionEditorHost& host_;
    Playback& playback_;
    QTreeWidget* list_ = nullptr;
};
