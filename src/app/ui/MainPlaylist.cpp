// The main window's playlist: commands, entry items and what selecting an entry loads.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/Playlist.h"
#include "captions/TextFiles.h"
#include "captions/ui/DialogFilter.h"
#include "captions/ui/FormNewFile.h"
#include "offline/ui/FormJindu.h"
#include "platform/AudioLib.h"
#include "platform/FileRead.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int kImageRole = Qt::UserRole; // the ImageListFile index shown in a column

constexpr const char* kFilterPlaylistAll = "LED播放列表(*.lft)|*.lft|所有文件(*.*)|*.*";
constexpr const char* kFilterPlaylist = "LED播放列表(*.lft)|*.lft";
constexpr const char* kFilterAdd = "支持文件(*.lpf;*.mp3;*.lrc;*.txt)|*.lpf;*.mp3;*.lrc;*.txt|LED工程文件(*.lpf)|*.lpf|"
                                   "MP3文件(*.mp3)|*.mp3|LRC歌词文件(*.lrc)|*.lrc|文本文件(*.txt)|*.txt|"
                                   "所有文件(*.*)|*.*";
constexpr const char* kSavePrompt = "当前列表已经发生改变，是否保存？";

// The six pictures of ImageListFile: project, MP3, lyric, captions present, audio present, text.
QIcon entryPicture(int image)
{
    struct Look {
        QColor colour;
        const char* mark;
    };
    static const Look looks[] = {{{40, 90, 180}, "P"},  {{130, 60, 160}, "M"}, {{30, 140, 70}, "L"},
                                 {{220, 120, 20}, "字"}, {{20, 140, 150}, "♪"}, {{110, 110, 110}, "T"}};
    if (image < 0 || image >= static_cast<int>(std::size(looks)))
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(looks[image].colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(looks[image].mark));
    return QIcon(pixmap);
}

void setEntryImage(QTreeWidgetItem* item, int column, int image)
{
    item->setData(column, kImageRole, image);
    item->setIcon(column, entryPicture(image));
}

PlaylistItem itemOf(const QTreeWidgetItem* item)
{
    return {item->text(0).toStdString(), item->data(0, kImageRole).toInt(), item->data(1, kImageRole).toInt(),
            item->data(2, kImageRole).toInt()};
}

} // namespace

int TMainForm::selectedEntryIndex() const
{
    const QList<QTreeWidgetItem*> selected = ListViewFileList->selectedItems();
    return selected.isEmpty() ? -1 : ListViewFileList->indexOfTopLevelItem(selected.first());
}

void TMainForm::appendEntryItem(const std::string& path) { appendEntryItem(path, playlistItem(path)); }

void TMainForm::appendEntryItems()
{
    const std::vector<PlaylistItem> shown = playlistItems(PlaylistFiles);
    for (size_t i = 0; i < shown.size(); ++i)
        appendEntryItem(PlaylistFiles[i], shown[i]);
}

void TMainForm::appendEntryItem(const std::string& path, const PlaylistItem& shown)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(shown.caption));
    item->setToolTip(0, QString::fromStdString(path));
    setEntryImage(item, 0, shown.image);
    setEntryImage(item, 1, shown.captionImage);
    setEntryImage(item, 2, shown.audioImage);
    ListViewFileList->addTopLevelItem(item);
}

void TMainForm::rebuildEntryItems()
{
    QSignalBlocker block(ListViewFileList->selectionModel());
    ListViewFileList->clear();
    appendEntryItems();
}

void TMainForm::selectEntry(int index)
{
    QTreeWidgetItem* item = ListViewFileList->topLevelItem(index);
    if (!item)
        return;
    ListViewFileList->setCurrentItem(item);
    ListViewFileList->scrollToItem(item);
}

void TMainForm::forceSelectEntry(int index)
{
    QTreeWidgetItem* item = ListViewFileList->topLevelItem(index);
    if (!item)
        return;
    if (!item->isSelected())
        selectEntry(index);
    else if (mayLeaveEntry())
        ListViewFileListSelectItem(item, true);
}

bool TMainForm::writePlaylist(const std::string& path)
{
    Status written = writeLftFile(path, PlaylistFiles, PlaylistEncoding);
    if (!written) {
        Services.prompts.message(kAppTitle, written.error(), PromptIcon::Error);
        return false;
    }
    PlaylistChanged = 0;
    return true;
}

bool TMainForm::askSavePlaylist(const char* filter)
{
    if (!PlaylistChanged)
        return true;
    if (Services.prompts.message("询问", kSavePrompt, PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return true;
    std::string path = PlaylistPath;
    if (path.empty()) {
        std::optional<std::string> chosen = Services.prompts.saveFile("保存", qtFilter(filter), {});
        if (!chosen)
            return false;
        path = withExtension(*chosen, ".lft");
    }
    if (!writePlaylist(path))
        return false;
    PlaylistPath = path;
    return true;
}

void TMainForm::resetPlaylist()
{
    Services.audio.stop(AudioStream);
    PlaylistChanged = 0;
    PlaylistFiles.clear();
    {
        QSignalBlocker block(ListViewFileList->selectionModel());
        ListViewFileList->clear();
    }
    unloadEntry();
}

void TMainForm::MenuNewClick()
{
    if (!askSavePlaylist(kFilterPlaylistAll) || !settleCaptionEdits(false))
        return;
    PlaylistPath.clear();
    resetPlaylist();
    PlaylistEncoding = {};
    renderBlank();
    RefreshControls();
}

void TMainForm::MenuOpenClick()
{
    std::optional<std::string> chosen = Services.prompts.openFile("打开", qtFilter(kFilterPlaylistAll), {});
    if (!chosen)
        return;
    if (std::optional<std::string> refusal = openRefusal(*chosen)) {
        Services.prompts.message("信息", *refusal, PromptIcon::Information);
        return;
    }
    if (!askSavePlaylist(kFilterPlaylist) || !settleCaptionEdits(false))
        return;
    loadPlaylistFile(*chosen, true);
}

void TMainForm::loadPlaylistFile(const std::string& path, bool trimmed)
{
    TextEncoding encoding;
    Result<std::vector<std::string>> files = readLftFile(path, trimmed, &encoding);
    if (!files) {
        Services.prompts.message(kAppTitle, files.error(), PromptIcon::Error);
        return;
    }
    PlaylistPath = path;
    resetPlaylist();
    PlaylistEncoding = encoding;
    PlaylistFiles = *files;
    appendEntryItems();
    RefreshControls();
    selectEntry(0);
}

void TMainForm::saveUnderChosenName(const char* title)
{
    if (std::optional<std::string> chosen = Services.prompts.saveFile(title, qtFilter(kFilterPlaylistAll), {})) {
        const std::string path = withExtension(*chosen, ".lft");
        if (writePlaylist(path))
            PlaylistPath = path;
    }
    RefreshControls();
}

void TMainForm::MenuSaveClick()
{
    if (PlaylistPath.empty())
        return saveUnderChosenName("保存");
    writePlaylist(PlaylistPath);
    RefreshControls();
}

void TMainForm::MenuSaveAsClick() { saveUnderChosenName("另存为"); }

void TMainForm::CButtonAddClick()
{
    std::optional<std::string> chosen = Services.prompts.openFile("打开", qtFilter(kFilterAdd), {});
    if (!chosen)
        return;
    Playlist playlist;
    playlist.reset(PlaylistFiles);
    Result<int> added = playlist.add(*chosen);
    if (!added) {
        Services.prompts.message("信息", kAddRefusal, PromptIcon::Information);
    } else if (std::optional<std::string> refusal = nameRefusal(*chosen, PlaylistEncoding)) {
        Services.prompts.message("信息", *refusal, PromptIcon::Information);
    } else {
        PlaylistFiles = playlist.files();
        PlaylistChanged = 1;
        appendEntryItem(*chosen);
        selectEntry(*added);
    }
    RefreshControls();
}

void TMainForm::CButtonDelClick()
{
    if (Connected)
        MenuSentClick();
    const int index = selectedEntryIndex();
    if (index < 0)
        return;
    // The selected entry is the loaded one: its file is left through the save question and unloaded
    // with it, so no other entry is highlighted over its rows.
    if (!mayLeaveEntry())
        return;
    if (Services.audio.state(AudioStream) != kAudioStopped)
        CButtonStopClick();
    {
        QSignalBlocker block(ListViewFileList->selectionModel());
        delete ListViewFileList->takeTopLevelItem(index);
        ListViewFileList->selectionModel()->clear();
    }
    PlaylistFiles.erase(PlaylistFiles.begin() + index);
    PlaylistChanged = 1;
    unloadEntry();
    renderBlank();
    RefreshControls();
}

void TMainForm::CButtonNewClick()
{
    if (Connected)
        MenuSentClick();
    const int selected = selectedEntryIndex();
    std::optional<PlaylistItem> item;
    if (selected >= 0)
        item = itemOf(ListViewFileList->topLevelItem(selected));
    TNewFileForm& dialog = *Windows->NewFileForm;
    dialog.ForCurrentMp3 = forCurrentMp3(item ? &*item : nullptr);
    dialog.FormShow();
    dialog.move(geometry().center() - dialog.rect().center());
    if (Services.prompts.runModal(dialog) != QDialog::Accepted)
        return;

    if (dialog.ForCurrentMp3 && dialog.RadioButton1->isChecked()) {
        // The MP3's entry stays loaded; its captions become the new, empty lyric file.
        if (!settleCaptionEdits(false))
            return;
        const std::string lyric = newLyricPathFor(PlaylistFiles[selected]);
        Result<CaptionDocument> made = CaptionDocument::create(lyric, workingScreen(), workingEffects());
        if (!made) {
            Services.prompts.message(kAppTitle, made.error(), PromptIcon::Error);
            return;
        }
        setEntryImage(ListViewFileList->topLevelItem(selected), 1, kImageCaptions);
        Caption = std::move(made.value());
        showCaptionRows();
        PageControl1->setCurrentIndex(1);
        RefreshControls();
        return;
    }

    struct Choice {
        const char* filter;
        const char* extension;
    };
    const Choice choice = dialog.RadioButtonType1->isChecked()   ? Choice{"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", ".txt"}
                          : dialog.RadioButtonType2->isChecked() ? Choice{"LED播放列表(*.lrc)|*.lrc|所有文件(*.*)|*.*", ".lrc"}
                                                                 : Choice{"LED播放列表(*.lpf)|*.lpf|所有文件(*.*)|*.*", ".lpf"};
    std::optional<std::string> chosen = Services.prompts.saveFile("保存", qtFilter(choice.filter), {});
    if (!chosen)
        return;
    const std::string path = withExtension(*chosen, choice.extension);
    if (std::optional<std::string> refusal = nameRefusal(path, PlaylistEncoding)) {
        Services.prompts.message("信息", *refusal, PromptIcon::Information);
        return;
    }
    // The open file stays as it is until the new one exists; selecting its entry then leaves the open
    // file through the save question, and a save that fails keeps it open.
    const Result<CaptionDocument> made = CaptionDocument::create(path, workingScreen(), workingEffects());
    if (!made) {
        Services.prompts.message(kAppTitle, made.error(), PromptIcon::Error);
        return;
    }
    PlaylistFiles.push_back(path);
    PlaylistChanged = 1;
    appendEntryItem(path);
    const int added = static_cast<int>(PlaylistFiles.size()) - 1;
    selectEntry(added);
    if (selectedEntryIndex() == added)
        PageControl1->setCurrentIndex(1);
    RefreshControls();
}

void TMainForm::unloadEntry()
{
    // Edits belong to the file they were made in; they never move to the next one.
    Caption = {};
    showCaptionRows();
    PlayState = 0;
    AudioLengthBytes = 0;
    AudioLengthSecs = 0;
    ProgressBarPlay->setValue(0);
    AudioFilePath.clear();
}

void TMainForm::ListViewFileListSelectItem(QTreeWidgetItem* item, bool selected)
{
    if (Services.audio.state(AudioStream) != kAudioStopped)
        CButtonStopClick();
    unloadEntry();
    const int index = item ? ListViewFileList->indexOfTopLevelItem(item) : -1;
    if (selected && index >= 0 && index < static_cast<int>(PlaylistFiles.size())) {
        const EntryLoad load = planEntryLoad(PlaylistFiles[index]);
        setCaptionColumns(load.columns);
        if (!load.captionPath.empty()) {
            switch (captionKindOf(load.captionPath)) {
            case CaptionKind::Lyric: LoadLrcFile(load.captionPath); break;
            case CaptionKind::Text: LoadTxtFile(load.captionPath); break;
            case CaptionKind::Project: LoadLpfFile(load.captionPath); break;
            }
            PlayState = 1;
            RefreshControls();
        }
        AudioFilePath = load.audioPath;
        if (load.openAudio) {
            playback.openAudio();
            if (AudioAvailable && AudioStream == kNoStream) {
                const Status readable = checkReadable(AudioFilePath);
                Services.prompts.message(kAppTitle,
                                         readable ? "无法读取 " + AudioFilePath + "：不是可以播放的MP3文件"
                                                  : readable.error(),
                                         PromptIcon::Error);
            }
            PlayState = 1;
            RefreshControls();
        }
    }
    RefreshControls();
    if (Windows->tuojiForm->isVisible() || selectedCaptionIndex() >= 0)
        return;
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    ListView1->setFocus();
}

void TMainForm::PopupMenuFileListPopup()
{
    MPopUp->setEnabled(PlayState == 1);
    MPopDown->setEnabled(PlayState == 1);
}

void TMainForm::moveEntry(bool up)
{
    if (Connected)
        MenuSentClick();
    Playlist playlist;
    playlist.reset(PlaylistFiles);
    const int index = selectedEntryIndex();
    std::optional<int> target = up ? playlist.moveUp(index, PlayState) : playlist.moveDown(index, PlayState);
    // The moved entry is loaded again; pending edits are settled while it is still highlighted.
    if (!target || !mayLeaveEntry())
        return;
    PlaylistFiles = playlist.files();
    rebuildEntryItems();
    selectEntry(*target);
}

void TMainForm::MPopUpClick() { moveEntry(true); }
void TMainForm::MPopDownClick() { moveEntry(false); }

std::function<void()> TMainForm::guardedHandler(void (TMainForm::*handler)())
{
    // No exception may leave a handler: report it in the outcome panel and go on.
    return [this, handler] {
        try {
            (this->*handler)();
        } catch (const std::exception& e) {
            setStatusText(2, QString::fromUtf8(e.what()));
        }
    };
}

void TMainForm::wirePlaylistHandlers()
{
    ListViewFileList->setColumnCount(3);
    ListViewFileList->setHeaderLabels({"文件名", "", ""});
    ListViewFileList->setHeaderHidden(true);
    ListViewFileList->header()->setStretchLastSection(false);
    ListViewFileList->setColumnWidth(0, 135);
    ListViewFileList->setColumnWidth(1, 20);
    ListViewFileList->setColumnWidth(2, 20);
    ListViewFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewFileList->setIconSize(QSize(16, 16));

    PopupMenuFileList = new QMenu(ListViewFileList);
    PopupMenuFileList->setObjectName("PopupMenuFileList");
    MPopUp = PopupMenuFileList->addAction("上移");
    MPopUp->setObjectName("MPopUp");
    MPopDown = PopupMenuFileList->addAction("下移");
    MPopDown->setObjectName("MPopDown");
    ListViewFileList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PopupMenuFileList, &QMenu::aboutToShow, this, &TMainForm::PopupMenuFileListPopup);
    connect(ListViewFileList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuFileList->popup(ListViewFileList->viewport()->mapToGlobal(at)); });

    auto guarded = [this](void (TMainForm::*handler)()) { return guardedHandler(handler); };
    connect(MPopUp, &QAction::triggered, this, guarded(&TMainForm::MPopUpClick));
    connect(MPopDown, &QAction::triggered, this, guarded(&TMainForm::MPopDownClick));
    connect(MenuNew, &QAction::triggered, this, guarded(&TMainForm::MenuNewClick));
    connect(MenuOpen, &QAction::triggered, this, guarded(&TMainForm::MenuOpenClick));
    connect(MenuSave, &QAction::triggered, this, guarded(&TMainForm::MenuSaveClick));
    connect(MenuSaveAs, &QAction::triggered, this, guarded(&TMainForm::MenuSaveAsClick));
    connect(ButtonNew, &QToolButton::clicked, this, guarded(&TMainForm::MenuNewClick));
    connect(ButtonOpen, &QToolButton::clicked, this, guarded(&TMainForm::MenuOpenClick));
    connect(ButtonSave, &QToolButton::clicked, this, guarded(&TMainForm::MenuSaveClick));
    connect(ButtonSaveAs, &QToolButton::clicked, this, guarded(&TMainForm::MenuSaveAsClick));
    connect(CButtonAdd, &QToolButton::clicked, this, guarded(&TMainForm::CButtonAddClick));
    connect(CButtonDel, &QToolButton::clicked, this, guarded(&TMainForm::CButtonDelClick));
    connect(CButtonNew, &QToolButton::clicked, this, guarded(&TMainForm::CButtonNewClick));

    // Pending caption edits are settled before another entry replaces their file.
    connectSelection(ListViewFileList, &TMainForm::ListViewFileListSelectItem, &TMainForm::mayLeaveEntry);
}
