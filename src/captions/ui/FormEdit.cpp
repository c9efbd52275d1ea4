/*
 * Edits a whole script as plain text, one caption to a line, and converts between that text and a
 * list of lines. The caller passes the lines with setLines before showing the dialog, because
 * FormShow lays out and counts the text that is there at that moment; lines() gives the edited
 * text back. Toolbar and context menu are two ways into the same handlers.
 */
#include "captions/ui/FormEdit.h"

#include "platform/ui/Shell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <tuple>

namespace {

// 340 twips: 17 points between the lines.
constexpr double kLineSpacingPoints = 340 / 20.0;

} // namespace

TEditForm::TEditForm()
{
    setupShell(this, "EditForm", "剧本编辑", {798, 515});
    setSizeGripEnabled(true);

    auto* tools = new QToolBar(this);
    tools->setIconSize({16, 16});
    auto tool = [&](QStyle::StandardPixmap icon, const char* hint) {
        QAction* a = tools->addAction(style()->standardIcon(icon), QString::fromUtf8(hint));
        a->setToolTip(QString::fromUtf8(hint));
        return a;
    };
    ToolCut = tool(QStyle::SP_DialogDiscardButton, "剪切");
    ToolCopy = tool(QStyle::SP_FileDialogContentsView, "复制");
    ToolPaste = tool(QStyle::SP_DialogApplyButton, "粘贴");
    ToolUndo = tool(QStyle::SP_ArrowBack, "撤消");
    ToolDelete = tool(QStyle::SP_TrashIcon, "删除");
    auto* spacer = new QWidget(tools);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tools->addWidget(spacer);
    ToolOk = tools->addAction("确定");
    ToolCancel = tools->addAction("取消");

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    // Pasted text loses its formatting, so the editor holds nothing that lines() could not give
    // back.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Replaces the text widget's built-in menu with PopupMenu1, shown from the handler connected
    // below.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    EMenuUndo = PopupMenu1->addAction("撤消");
    EMenuDelete = PopupMenu1->addAction("删除");
    PopupMenu1->addSeparator();
    EMenuCut = PopupMenu1->addAction("剪切");
    EMenuCopy = PopupMenu1->addAction("复制");
    EMenuPaste = PopupMenu1->addAction("粘贴");
    PopupMenu1->addSeparator();
    EMenuSelectAll = PopupMenu1->addAction("全选");

    auto* status = new QStatusBar(this);
    // The dialog has its own size grip, so the status bar's is switched off.
    status->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(status);
    StatusPanel0->setFixedWidth(300);
    StatusPanel1 = new QLabel(status);
    StatusPanel1->setFixedWidth(50);
    status->addWidget(StatusPanel0);
    status->addWidget(StatusPanel1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(status);

    // Each command has a toolbar action and a menu action on one handler. Only the menu's actions
    // are disabled when they do not apply, so the handlers check the selection or clipboard
    // themselves.
    for (auto [tool, menu, handler] : {std::tuple{ToolCut, EMenuCut, &TEditForm::EMenuCutClick},
                                       std::tuple{ToolCopy, EMenuCopy, &TEditForm::EMenuCopyClick},
                                       std::tuple{ToolPaste, EMenuPaste, &TEditForm::EMenuPasteClick},
                                       std::tuple{ToolUndo, EMenuUndo, &TEditForm::EMenuUndoClick},
                                       std::tuple{ToolDelete, EMenuDelete, &TEditForm::EMenuDeleteClick}}) {
        connect(tool, &QAction::triggered, this, handler);
        connect(menu, &QAction::triggered, this, handler);
    }
    connect(EMenuSelectAll, &QAction::triggered, this, &TEditForm::EMenuSelectAllClick);
    connect(ToolOk, &QAction::triggered, this, &QDialog::accept);
    connect(ToolCancel, &QAction::triggered, this, &QDialog::reject);
    // A scroll area reports this position in viewport coordinates, hence the mapping through
    // viewport(). The enabled states are refreshed just before the menu appears.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
    });
}

void TEditForm::setLines(const QStringList& lines)
{
    // A last line that is empty shows as a line break of its own, so it reads back as a line.
    const bool emptyLast = !lines.isEmpty() && lines.back().isEmpty();
    RichEdit1->setPlainText(lines.join('\n') + (emptyLast ? "\n" : ""));
}

QStringList TEditForm::lines() const
{
    // Reverses setLines: {"a", ""} was shown as "a\n\n", loses one break here and splits into "a"
    // and "" again. Empty text means no lines at all, while a single "\n" is one empty line.
    QString text = RichEdit1->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

void TEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TEditForm::FormShow()
{
    // The spacing is the editor's look, not an edit the operator could undo.
    RichEdit1->setUndoRedoEnabled(false);
    QTextCursor all(RichEdit1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    // Converts points to pixels at the screen's resolution: at 96 dpi, 17 points give 17 * 96 /
    // 72, about 22.7 pixels.
    spacing.setLineHeight(kLineSpacingPoints * RichEdit1->logicalDpiY() / 72.0, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(spacing);
    // Switching undo off has also emptied the undo history, so undo cannot go back past the text
    // as it was shown.
    RichEdit1->setUndoRedoEnabled(true);
    QTextCursor start(RichEdit1->document());
    start.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(start);
    // Counts through lines(), so the number agrees with what the caller will read back, including
    // empty lines in the middle.
    StatusPanel0->setText(QString("共 %1 句字幕").arg(lines().size()));
}

bool TEditForm::hasSelection() const { return RichEdit1->textCursor().hasSelection(); }

bool TEditForm::clipboardHasText()
{
    // The clipboard may offer no data object, so the pointer is tested before it is asked for
    // text.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void TEditForm::EMenuSelectAllClick() { RichEdit1->selectAll(); }
void TEditForm::EMenuUndoClick() { RichEdit1->undo(); }

void TEditForm::EMenuCutClick()
{
    if (hasSelection())
        RichEdit1->cut();
}

void TEditForm::EMenuCopyClick()
{
    if (hasSelection())
        RichEdit1->copy();
}

void TEditForm::EMenuPasteClick()
{
    if (clipboardHasText())
        RichEdit1->paste();
}

void TEditForm::EMenuDeleteClick()
{
    // textCursor() returns a copy, but the copy edits the same document, so the deletion shows at
    // once and can be undone.
    if (hasSelection())
        RichEdit1->textCursor().removeSelectedText();
}

void TEditForm::PopupMenu1Popup()
{
    const bool selection = hasSelection();
    EMenuCut->setEnabled(selection);
    EMenuCopy->setEnabled(selection);
    EMenuDelete->setEnabled(selection);
    EMenuPaste->setEnabled(clipboardHasText());
}
