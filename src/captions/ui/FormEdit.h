#pragma once
#include <QDialog>

#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QTextEdit;

// The whole-script editor: one caption line per text line.
class TEditForm : public QDialog {
public:
    TEditForm();

    QTextEdit* RichEdit1;
    QAction *ToolCut, *ToolCopy, *ToolPaste, *ToolUndo, *ToolDelete, *ToolOk, *ToolCancel;
    QMenu* PopupMenu1;
    QAction *EMenuUndo, *EMenuDelete, *EMenuCut, *EMenuCopy, *EMenuPaste, *EMenuSelectAll;
    QLabel* StatusPanel0; // "共 n 句字幕"
    QLabel* StatusPanel1;

    // UTF-8 lines in and out; a final line break makes no extra line.
    void setLines(const QStringList& lines);
    QStringList lines() const;

    void FormShow();
    void EMenuSelectAllClick();
    void EMenuUndoClick();
    void EMenuCutClick();
    void EMenuCopyClick();
    void EMenuPasteClick();
    void EMenuDeleteClick();
    void PopupMenu1Popup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool hasSelection() const;
    static bool clipboardHasText();
};
