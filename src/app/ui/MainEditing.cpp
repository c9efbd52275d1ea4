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

#include <algorithm>
#include <functional>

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

// True, after naming the characters, when the open caption file's encoding cannot hold all of the texts
// (a "?" saved in their place would be lost work): the command then changes nothing. A text the file
// holds already is never refused.
bool refusedCharacters(TMainForm& form, const CaptionLines& texts)
{
    std::string lacking;
    for (const std::string& text : texts) {
        const std::string notHeld = charactersNotHeld(form.CaptionEncoding, text);
        if (!notHeld.empty() &&
            std::find(form.CaptionLines.begin(), form.CaptionLines.end(), text) == form.CaptionLines.end())
            lacking += notHeld;
    }
    if (lacking.empty())
        return false;
    form.Services.prompts.message("信息", "字幕文件无法保存这些字符：" + charactersGbkLacks(lacking),
                                  PromptIcon::Information);
    return true;
}

// Runs an edit dialog until its text can be stored: a refused text stays in the dialog, as typed, for
// the operator to mend. Nothing when the dialog is cancelled or the edit's file or play state is gone.
template <typename Begun>
std::optional<CaptionLines> runEditDialog(TMainForm& form, QDialog& dialog, const Begun& begun,
                                          const std::function<CaptionLines()>& typed)
{
    for (;;) {
        if (form.Services.prompts.runModal(dialog) != QDialog::Accepted || !begun.stillOn())
            return std::nullopt;
        CaptionLines lines = typed();
        if (!refusedCharacters(form, lines))
            return lines;
    }
}

CaptionLines linesOf(const QStringList& texts)
{
    CaptionLines lines;
    for (const QString& text : texts)
        lines.push_back(text.toStdString());
    return lines;
}

// What an edit command began on. Its box or dialog lets the timers and the play keys run while the
// operator answers: playback may start, or move on to another file. The answer then belongs to nothing
// shown and is dropped, so an edit never lands in another file or goes to live signs.
class EditBegun {
public:
    explicit EditBegun(const TMainForm& form)
        : form_(form), path_(form.CaptionFilePath), lines_(form.CaptionLines), playState_(form.PlayState),
          connected_(form.Connected)
    {
    }
    bool stillOn() const
    {
        return form_.CaptionFilePath == path_ && form_.CaptionLines == lines_ && form_.PlayState == playState_ &&
               form_.Connected == connected_;
    }

private:
    const TMainForm& form_;
    std::string path_;
    CaptionLines lines_;
    int playState_;
    uint8_t connected_;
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
    if (!chosen || !begun.stillOn())
        return;
    Result<std::vector<std::string>> script = readUtf8Lines(*chosen);
    ::CaptionLines imported = script ? importScript(*script) : ::CaptionLines{};
    // Characters the file cannot hold leave everything as it was; a script that cannot be read empties
    // the list as any import begins.
    if (script && refusedCharacters(*this, imported))
        return;
    CaptionChanged = 1;
    setCaptionRows({});
    if (!script) {
        Services.prompts.message(kAppTitle, script.error(), PromptIcon::Error);
        return;
    }
    CaptionLines = std::move(imported);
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
    for (const std::string& line : CaptionLines)
        lines << shownText(line);
    editor.setLines(lines);
    const EditBegun begun(*this);
    const ::CaptionLines before = CaptionLines;
    std::optional<::CaptionLines> typed = runEditDialog(*this, editor, begun, [&] {
        // Unchanged text keeps the lines as they were.
        const QStringList edited = editor.lines();
        return edited == lines ? before : linesOf(edited);
    });
    if (!typed)
        return;
    CaptionLines = std::move(*typed);
    fillRowsOfKind();
    CaptionChanged = 1;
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
    const std::optional<::CaptionLines> text =
        runEditDialog(*this, dialog, begun, [&] { return linesOf({dialog.Edit1->text()}); });
    if (!text)
        return;
    CaptionChanged = 1;
    refillSelectingLine(insertSourceLine(CaptionLines, captionRows(), selected, text->front()));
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
        const std::optional<::CaptionLines> line = runEditDialog(
            *this, dialog, begun, [&] { return linesOf({dialog.Edit2->text() + dialog.Edit1->text()}); });
        if (!line)
            return;
        CaptionChanged = 1;
        CaptionRows rows = captionRows();
        // The row stays selected; one that no longer gives a row goes, with the selection.
        if (replaceLyricLine(CaptionLines, rows, selected, line->front()))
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
    const std::optional<::CaptionLines> text =
        runEditDialog(*this, dialog, begun, [&] { return linesOf({dialog.Edit1->text()}); });
    if (!text)
        return;
    CaptionChanged = 1;
    CaptionLines[k] = text->front();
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
        !begun.stillOn())
        return;
    CaptionChanged = 1;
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
    CaptionChanged = 1;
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
