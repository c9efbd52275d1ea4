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

#include <QHash>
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

// What an edit command began on. Its box or dialog lets the timers and the play keys run while the
// operator answers; playing or stepping changes no file, so the answer is applied as long as the same
// file is open at the same revision. Otherwise it belongs to nothing shown: it is dropped, and said.
class EditBegun {
public:
    explicit EditBegun(TMainForm& form)
        : form_(form), path_(form.Caption.CaptionFilePath()), revision_(form.Caption.revision())
    {
    }
    bool stillOnOrSay() const
    {
        const CaptionDocument& now = form_.Caption;
        if (now.CaptionFilePath() == path_ && now.revision() == revision_)
            return true;
        const std::string why = now.CaptionFilePath() == path_ ? "在对话框打开期间已被改变或重新读入" : "已经关闭";
        form_.Services.prompts.message("信息", "修改没有执行：字幕文件 " + path_ + " " + why + "。",
                                       PromptIcon::Information);
        return false;
    }

private:
    TMainForm& form_;
    std::string path_;
    uint64_t revision_;
};

// False, after saying why, when the edit was not done.
template <typename T>
bool doneOrSay(TMainForm& form, const Result<T>& done)
{
    if (!done)
        form.Services.prompts.message("信息", done.error(), PromptIcon::Information);
    return done.ok();
}

// Runs an edit dialog until its texts can be stored: a refused text stays in the dialog, as typed, for
// the operator to mend. Nothing when the dialog is cancelled or its answer belongs to nothing shown.
std::optional<std::vector<std::string>> runEditDialog(TMainForm& form, QDialog& dialog, const EditBegun& begun,
                                                      const std::function<std::vector<std::string>()>& typed)
{
    for (;;) {
        if (form.Services.prompts.runModal(dialog) != QDialog::Accepted || !begun.stillOnOrSay())
            return std::nullopt;
        std::vector<std::string> texts = typed();
        const std::string refusal = form.Caption.refusalOf(texts);
        if (refusal.empty())
            return texts;
        form.Services.prompts.message("信息", refusal, PromptIcon::Information);
    }
}

} // namespace

bool TMainForm::captionFileOpenOrSay()
{
    if (Caption.isOpen())
        return true;
    Services.prompts.message("信息", "请先选中一个字幕文件。", PromptIcon::Information);
    return false;
}

void TMainForm::showEdited(std::optional<int> row)
{
    showCaptionRows();
    renderBlank();
    if (row)
        selectCaptionRow(*row);
}

void TMainForm::EButtonInputClick()
{
    if (!captionFileOpenOrSay())
        return;
    const EditBegun begun(*this);
    std::optional<std::string> chosen = Services.prompts.openFile("打开", qtFilter(kImportFilter), {});
    if (!chosen || !begun.stillOnOrSay() || !doneOrSay(*this, Caption.importScript(*chosen)))
        return;
    showEdited(std::nullopt);
    RefreshControls();
}

void TMainForm::EButtonEditClick()
{
    if (!captionFileOpenOrSay())
        return;
    TEditForm& editor = *Windows->EditForm;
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
    const EditBegun begun(*this);
    const std::optional<std::vector<std::string>> edited = runEditDialog(*this, editor, begun, [&] {
        std::vector<std::string> texts;
        for (const QString& line : editor.lines())
            texts.push_back(stored.value(line, line.toStdString()));
        return texts;
    });
    if (!edited || !doneOrSay(*this, Caption.replaceText(*edited)))
        return;
    showEdited(std::nullopt);
    RefreshControls();
}

void TMainForm::EButtonInsertClick()
{
    if (!captionFileOpenOrSay())
        return;
    const char* refusal = "请选择一条字幕再进行插入。";
    if (ListView1->topLevelItemCount() > 0 && selectedCaptionIndex() < 0) {
        Services.prompts.message("信息", refusal, PromptIcon::Information);
        return;
    }
    TCaptionForm& dialog = *Windows->CaptionForm;
    dialog.setWindowTitle("插入字幕");
    dialog.Edit1->clear();
    dialog.Edit2->hide(); // insert takes no time tag
    const EditBegun begun(*this);
    const std::optional<std::vector<std::string>> typed =
        runEditDialog(*this, dialog, begun, [&] { return std::vector<std::string>{dialog.Edit1->text().toStdString()}; });
    if (!typed)
        return;
    // The keys step the list while the dialog is open: the line goes in front of the row selected now.
    const int target = selectedCaptionIndex();
    if (ListView1->topLevelItemCount() > 0 && target < 0) {
        Services.prompts.message("信息", refusal, PromptIcon::Information);
        return;
    }
    Result<std::optional<int>> inserted = Caption.insert(target, typed->front());
    if (doneOrSay(*this, inserted))
        showEdited(*inserted);
}

void TMainForm::EButtonModifyClick()
{
    const int selected = selectedRowOrSay(*this, "请选择一条字幕再进行修改。");
    if (selected < 0)
        return;
    TCaptionForm& dialog = *Windows->CaptionForm;
    dialog.setWindowTitle("修改字幕");
    const CaptionRow row = captionRow(selected);
    const bool lyric = Caption.kind() == CaptionKind::Lyric;
    if (lyric) {
        dialog.Edit1->setText(shownText(row.text));
        dialog.Edit2->setText(shownText(row.key));
        dialog.Edit2->show();
    } else {
        if (row.line < 0 || row.line >= static_cast<int>(Caption.CaptionLines().size()))
            return;
        dialog.Edit1->setText(shownText(Caption.CaptionLines()[static_cast<size_t>(row.line)]));
        dialog.Edit2->hide();
    }
    const EditBegun begun(*this);
    std::string text;
    const bool typed = runEditDialog(*this, dialog, begun, [&] {
                           text = dialog.Edit1->text().toStdString();
                           return std::vector<std::string>{(lyric ? dialog.Edit2->text().toStdString() : "") + text};
                       }).has_value();
    if (!typed)
        return;
    Result<std::optional<int>> modified =
        Caption.modify(selected, text, lyric ? dialog.Edit2->text().toStdString() : std::string());
    if (!doneOrSay(*this, modified))
        return;
    if (!lyric)
        return showEdited(*modified);
    // The lyric row stays selected; one that no longer gives a row goes, with the selection.
    if (*modified)
        showCaptionRow(selected);
    else
        showCaptionRows();
    renderBlank();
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
    Result<std::optional<int>> removed = Caption.remove(selected);
    if (doneOrSay(*this, removed))
        showEdited(*removed);
}

void TMainForm::EButtonSaveClick()
{
    if (captionFileOpenOrSay())
        saveCaptionEdits();
}

bool TMainForm::saveCaptionEdits()
{
    return doneOrSay(*this, Caption.save(Windows->ParamForm->Settings, Windows->FontForm->Effects));
}

void TMainForm::EButtonRecordStartClick()
{
    if (Connected)
        MenuSentClick();
    if (!Caption.isOpen() || AudioFilePath.empty() || !fileExists(AudioFilePath))
        return;
    if (Caption.kind() != CaptionKind::Lyric) {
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
    if (PlayState != 4 || !Caption.row(row))
        return;
    AudioLib& audio = Services.audio;
    const auto seconds = static_cast<int64_t>(audio.bytesToSeconds(AudioStream, audio.position(AudioStream)));
    // A stamped line always gives a row, so the row is shown again in place and keeps the selection.
    if (Caption.stamp(row, recordingStamp(seconds)))
        showCaptionRow(row);
}

void TMainForm::ListView1Click() { stampRecordedTime(selectedCaptionIndex()); }

bool TMainForm::settleCaptionEdits(bool reloadOnNo)
{
    if (!Caption.CaptionChanged() || !Caption.isOpen())
        return true;
    if (Services.prompts.message("询问", kSaveQuestion, PromptIcon::Question, PromptButtons::YesNo) ==
        PromptAnswer::Yes)
        return saveCaptionEdits();
    if (!reloadOnNo) {
        Caption.forgetChanges();
        return true;
    }
    // A file that cannot be read again keeps the edits pending.
    const std::string path = Caption.CaptionFilePath();
    switch (Caption.kind()) {
    case CaptionKind::Lyric: return LoadLrcFile(path);
    case CaptionKind::Text: return LoadTxtFile(path);
    case CaptionKind::Project: return LoadLpfFile(path);
    }
    return false;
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
