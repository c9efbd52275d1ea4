// The main window's caption editing commands, the lyric time recording and the two pages' show handlers.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionEditing.h"
#include "captions/TextFiles.h"
#include "captions/ui/DialogFilter.h"
#include "captions/ui/FormCaption.h"
#include "captions/ui/FormEdit.h"
#include "cards/ui/FormParam.h"
#include "platform/AudioLib.h"
#include "platform/Prompts.h"
#include "render/ui/FormFont.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr const char* kImportFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";
constexpr const char* kSaveQuestion = "当前字幕已经修改，是否保存？";

// The selected row of the open caption file; -1, after saying why, when there is none.
int selectedRowOrSay(TMainForm& form, const char* refusal)
{
    if (!form.captionFileOpenOrSay())
        return -1;
    const int selected = form.selectedCaptionIndex();
    if (selected < 0)
        form.Services.prompts.message("信息", refusal, PromptIcon::Information);
    return selected;
}

// The typed texts as lines of the open caption file; nothing, after naming the characters, when the
// file's encoding cannot hold them (a "?" saved in their place would be lost work).
std::optional<CaptionLines> typedLines(TMainForm& form, const QStringList& typed)
{
    TextEncoding encoding = form.CaptionEncoding;
    CaptionLines lines;
    std::string lacking;
    for (const QString& text : typed) {
        const std::string utf8 = text.toStdString();
        if (std::optional<AnsiString> line = captionLineOf(encoding, utf8))
            lines.push_back(std::move(*line));
        else
            lacking += charactersGbkLacks(utf8);
    }
    if (!lacking.empty()) {
        form.Services.prompts.message("信息", "字幕文件无法保存这些字符：" + charactersGbkLacks(lacking),
                                      PromptIcon::Information);
        return std::nullopt;
    }
    form.CaptionEncoding = std::move(encoding);
    return lines;
}

std::optional<AnsiString> typedLine(TMainForm& form, const QString& typed)
{
    std::optional<CaptionLines> lines = typedLines(form, {typed});
    return lines ? std::optional<AnsiString>(lines->front()) : std::nullopt;
}

// What an edit command began on. Its box or dialog lets the timers and the play keys run while the
// operator answers; playing or stepping changes no file, so the answer is applied as long as the same
// file is open at the same revision. Otherwise it belongs to nothing shown: it is dropped, and said.
class EditBegun {
public:
    explicit EditBegun(TMainForm& form) : form_(form), path_(form.CaptionFilePath), revision_(form.CaptionRevision) {}
    bool stillOnOrSay() const
    {
        if (form_.CaptionFilePath == path_ && form_.CaptionRevision == revision_)
            return true;
        const std::string why = form_.CaptionFilePath == path_ ? "在对话框打开期间已被改变或重新读入" : "已经关闭";
        form_.Services.prompts.message("信息", "修改没有执行：字幕文件 " + path_ + " " + why + "。",
                                       PromptIcon::Information);
        return false;
    }

private:
    TMainForm& form_;
    std::string path_;
    uint64_t revision_;
};

} // namespace

bool TMainForm::captionFileOpenOrSay()
{
    if (!CaptionFilePath.empty())
        return true;
    Services.prompts.message("信息", "请先选中一个字幕文件。", PromptIcon::Information);
    return false;
}

void TMainForm::fillRowsOfKind()
{
    switch (captionKindOf(CaptionFilePath)) {
    case CaptionKind::Lyric: FillLrcRows(); break;
    case CaptionKind::Text: FillTxtRows(); break;
    case CaptionKind::Project: FillLpfRows(); break;
    }
}

void TMainForm::refillSelectingLine(std::optional<int> line)
{
    fillRowsOfKind();
    renderBlank();
    if (line)
        selectCaptionRow(rowOfSourceLine(captionRows(), *line));
}

void TMainForm::EButtonInputClick()
{
    if (!captionFileOpenOrSay())
        return;
    const EditBegun begun(*this);
    std::optional<std::string> chosen = Services.prompts.openFile("打开", qtFilter(kImportFilter), {});
    if (!chosen || !begun.stillOnOrSay())
        return;
    // The script is read before anything changes: one that cannot be read leaves the list and its lines
    // as they were.
    TextEncoding scriptEncoding;
    Result<std::vector<AnsiString>> script = readAnsiLines(*chosen, &scriptEncoding);
    if (!script) {
        Services.prompts.message("信息", "剧本未导入。" + script.error(), PromptIcon::Information);
        return;
    }
    markCaptionChanged();
    // Characters GBK lacks take the open file's own codes; a GBK file can only show them as "?".
    std::vector<AnsiString> lines = *script;
    if (!scriptEncoding.unheld.empty())
        for (AnsiString& line : lines) {
            const std::string text = captionLineText(scriptEncoding, line);
            line = captionLineOf(CaptionEncoding, text).value_or(utf8ToAnsiLossy(text));
        }
    CaptionLines = importScript(lines);
    fillRowsOfKind();
    renderBlank();
    RefreshControls();
}

void TMainForm::EButtonEditClick()
{
    if (!captionFileOpenOrSay())
        return;
    TEditForm& editor = *Windows->EditForm;
    editor.RichEdit1->setFont(QFont("宋体", 12));
    QStringList lines;
    for (const AnsiString& line : CaptionLines)
        lines << shownText(line);
    editor.setLines(lines);
    const EditBegun begun(*this);
    if (Services.prompts.runModal(editor) != QDialog::Accepted || !begun.stillOnOrSay())
        return;
    // Unchanged text keeps the lines byte for byte, also bytes that do not convert.
    if (const QStringList edited = editor.lines(); edited != lines) {
        std::optional<::CaptionLines> typed = typedLines(*this, edited);
        if (!typed)
            return;
        CaptionLines = std::move(*typed);
    }
    fillRowsOfKind();
    markCaptionChanged();
    renderBlank();
    RefreshControls();
}

void TMainForm::EButtonInsertClick()
{
    if (!captionFileOpenOrSay())
        return;
    const int selected = selectedCaptionIndex();
    if (ListView1->topLevelItemCount() > 0 && selected < 0) {
        Services.prompts.message("信息", "请选择一条字幕再进行插入。", PromptIcon::Information);
        return;
    }
    TCaptionForm& dialog = *Windows->CaptionForm;
    dialog.setWindowTitle("插入字幕");
    dialog.Edit1->clear();
    dialog.Edit2->hide(); // insert takes no time tag
    const EditBegun begun(*this);
    if (Services.prompts.runModal(dialog) != QDialog::Accepted || !begun.stillOnOrSay())
        return;
    // The keys step the list while the dialog is open: the line goes in front of the row selected now.
    const int target = selectedCaptionIndex();
    if (ListView1->topLevelItemCount() > 0 && target < 0) {
        Services.prompts.message("信息", "请选择一条字幕再进行插入。", PromptIcon::Information);
        return;
    }
    const std::optional<AnsiString> text = typedLine(*this, dialog.Edit1->text());
    if (!text)
        return;
    markCaptionChanged();
    refillSelectingLine(insertSourceLine(CaptionLines, captionRows(), target, *text));
}

void TMainForm::EButtonModifyClick()
{
    const int selected = selectedRowOrSay(*this, "请选择一条字幕再进行修改。");
    if (selected < 0)
        return;
    TCaptionForm& dialog = *Windows->CaptionForm;
    dialog.setWindowTitle("修改字幕");
    CaptionRow row = captionRow(selected);
    const EditBegun begun(*this);
    if (captionKindOf(CaptionFilePath) == CaptionKind::Lyric) {
        dialog.Edit1->setText(shownText(row.text));
        dialog.Edit2->setText(shownText(row.key));
        dialog.Edit2->show();
        if (Services.prompts.runModal(dialog) != QDialog::Accepted || !begun.stillOnOrSay())
            return;
        const std::optional<AnsiString> line = typedLine(*this, dialog.Edit2->text() + dialog.Edit1->text());
        if (!line)
            return;
        markCaptionChanged();
        CaptionRows rows = captionRows();
        // The row stays selected; one that no longer gives a row goes, with the selection.
        if (replaceLyricLine(CaptionLines, rows, selected, *line))
            setCaptionRow(selected, rows[selected]);
        else
            setCaptionRows(rows);
        renderBlank();
        return;
    }
    const int k = row.line;
    if (k < 0 || k >= static_cast<int>(CaptionLines.size()))
        return;
    dialog.Edit1->setText(shownText(CaptionLines[k]));
    dialog.Edit2->hide();
    if (Services.prompts.runModal(dialog) != QDialog::Accepted || !begun.stillOnOrSay())
        return;
    const std::optional<AnsiString> text = typedLine(*this, dialog.Edit1->text());
    if (!text)
        return;
    markCaptionChanged();
    CaptionLines[k] = *text;
    refillSelectingLine(k);
}

void TMainForm::EButtonDeleteClick()
{
    const int selected = selectedRowOrSay(*this, "请选择一条字幕再进行删除。");
    if (selected < 0)
        return;
    const EditBegun begun(*this);
    if (Services.prompts.message("提示", "您确定要删除这条字幕吗?", PromptIcon::Question, PromptButtons::YesNo) !=
            PromptAnswer::Yes ||
        !begun.stillOnOrSay())
        return;
    markCaptionChanged();
    const std::optional<int> next = deleteSourceLine(CaptionLines, captionRow(selected).line);
    // A lyric delete leaves no row selected.
    refillSelectingLine(captionKindOf(CaptionFilePath) == CaptionKind::Lyric ? std::nullopt : next);
}

void TMainForm::EButtonSaveClick()
{
    if (captionFileOpenOrSay())
        saveCaptionEdits();
}

bool TMainForm::saveCaptionEdits()
{
    bool changed = CaptionChanged != 0;
    const Status saved = saveCaptionFile(CaptionFilePath, Windows->ParamForm->Settings, Windows->FontForm->Effects,
                                         CaptionLines, changed, CaptionEncoding);
    CaptionChanged = changed;
    if (!saved)
        Services.prompts.message("信息", saved.error(), PromptIcon::Information);
    return saved.ok();
}

void TMainForm::EButtonRecordStartClick()
{
    if (Connected)
        MenuSentClick();
    if (CaptionFilePath.empty() || AudioFilePath.empty() || !fileExists(AudioFilePath))
        return;
    if (captionKindOf(CaptionFilePath) != CaptionKind::Lyric) {
        Services.prompts.message("信息", "只有歌词文件才能录制播放时间。", PromptIcon::Information);
        return;
    }
    CaptionTimes.clear();
    playback.openAudio();
    Services.audio.play(AudioStream, true);
    PlayState = 4;
    RefreshControls();
}

void TMainForm::EButtonRecordStopClick()
{
    if (Connected)
        MenuSentClick();
    if (PlayState != 4)
        return;
    AudioLib& audio = Services.audio;
    if (audio.state(AudioStream) != kAudioStopped) {
        audio.stop(AudioStream);
        audio.seek(AudioStream, 0);
    }
    PlayState = 1;
    RefreshControls();
}

void TMainForm::stampRecordedTime(int row)
{
    if (PlayState != 4 || row < 0 || row >= ListView1->topLevelItemCount())
        return;
    AudioLib& audio = Services.audio;
    const auto seconds = static_cast<int64_t>(audio.bytesToSeconds(AudioStream, audio.position(AudioStream)));
    CaptionRows rows = captionRows();
    // A stamped line always gives a row, so the row is rebuilt in place and keeps the selection.
    if (!replaceLyricLine(CaptionLines, rows, row, recordingStamp(seconds) + rows[row].text))
        return;
    setCaptionRow(row, rows[row]);
    markCaptionChanged();
}

void TMainForm::ListView1Click() { stampRecordedTime(selectedCaptionIndex()); }

bool TMainForm::settleCaptionEdits(bool reloadOnNo)
{
    if (!CaptionChanged || CaptionFilePath.empty())
        return true;
    if (Services.prompts.message("询问", kSaveQuestion, PromptIcon::Question, PromptButtons::YesNo) ==
        PromptAnswer::Yes) {
        if (!saveCaptionEdits())
            return false;
    } else if (reloadOnNo) {
        switch (captionKindOf(CaptionFilePath)) {
        // A lyric or text file that cannot be read again keeps the edits pending.
        case CaptionKind::Lyric:
            if (!LoadLrcFile(CaptionFilePath))
                return false;
            break;
        case CaptionKind::Text:
            if (!LoadTxtFile(CaptionFilePath))
                return false;
            break;
        case CaptionKind::Project: LoadLpfFile(CaptionFilePath); break;
        }
    }
    CaptionChanged = 0;
    return true;
}

void TMainForm::TabSheet1Show()
{
    if (Connected)
        MenuSentClick();
    settleCaptionEdits(true);
}

void TMainForm::TabSheet2Show()
{
    if (Connected)
        MenuSentClick();
    // A file gap or caption step running out now would play again and reopen the link behind the
    // operator's edits.
    TimerPlayNext.stop();
    TimerAutoPlay.stop();
    RefreshControls();
}

void TMainForm::wireEditingHandlers()
{
    const std::pair<QToolButton*, void (TMainForm::*)()> buttons[] = {
        {EButtonInput, &TMainForm::EButtonInputClick},   {EButtonEdit, &TMainForm::EButtonEditClick},
        {EButtonInsert, &TMainForm::EButtonInsertClick}, {EButtonModify, &TMainForm::EButtonModifyClick},
        {EButtonDelete, &TMainForm::EButtonDeleteClick}, {EButtonSave, &TMainForm::EButtonSaveClick},
        {EButtonRecordStart, &TMainForm::EButtonRecordStartClick},
        {EButtonRecordStop, &TMainForm::EButtonRecordStopClick},
    };
    for (auto [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, guardedHandler(handler));
    connect(ListView1, &QTreeWidget::clicked, this, guardedHandler(&TMainForm::ListView1Click));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        guardedHandler(page == 0 ? &TMainForm::TabSheet1Show : &TMainForm::TabSheet2Show)();
    });
}
