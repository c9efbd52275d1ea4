/*
 * Manages the playlist: its paths in PlaylistFiles, the rows showing them, and the entry whose
 * captions and audio are loaded. A row and its path share one index, so every change is made to
 * both. entrySelected does the loading: it stops the sound, unloads the old entry and then loads
 * the new one. Commands that would leave the open caption file first ask leaveCaptionEdits and
 * give up when it returns false. Where rows are cleared or removed, the selection model's signals
 * are blocked so that no entry is loaded halfway through.
 */
#include "captions/ui/PlaylistController.h"

#include "captions/Playback.h"
#include "captions/Playlist.h"
#include "captions/ui/DialogFilter.h"
#include "captions/ui/FormNewFile.h"
#include "platform/AudioLib.h"
#include "platform/FileRead.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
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
    // The position in this table is the image index kept under kImageRole, so reordering it would
    // change the picture of each entry.
    static const Look looks[] = {{{40, 90, 180}, "P"},  {{130, 60, 160}, "M"}, {{30, 140, 70}, "L"},
                                 {{220, 120, 20}, "字"}, {{20, 140, 150}, "♪"}, {{110, 110, 110}, "T"}};
    // An index outside 0 to 5 gives an empty icon: the column stays blank, while setEntryImage
    // still stores the number.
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

// Keeps the index beside the icon because the number cannot be read back from a drawn picture;
// itemOf depends on it.
void setEntryImage(QTreeWidgetItem* item, int column, int image)
{
    item->setData(column, kImageRole, image);
    item->setIcon(column, entryPicture(image));
}

// Rebuilds the PlaylistItem from what the row shows, including an image changed since the row was
// added.
PlaylistItem itemOf(const QTreeWidgetItem* item)
{
    return {item->text(0).toStdString(), item->data(0, kImageRole).toInt(), item->data(1, kImageRole).toInt(),
            item->data(2, kImageRole).toInt()};
}

} // namespace

PlaylistController::PlaylistController(Prompts& prompts, AudioLib& audio, Playback& playback, PlaylistHost& host)
    : prompts_(prompts), audio_(audio), playback_(playback), host_(host)
{
}

// Has to run before the methods that work on rows, since they all go through list_. The menu is a
// child of the list and is destroyed with it.
void PlaylistController::attach(QTreeWidget& list)
{
    list_ = &list;
    list.setColumnCount(3);
    list.setHeaderLabels({"文件名", "", ""});
    list.setHeaderHidden(true);
    list.header()->setStretchLastSection(false);
    list.setColumnWidth(0, 135);
    list.setColumnWidth(1, 20);
    list.setColumnWidth(2, 20);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setIconSize(QSize(16, 16));

    PopupMenuFileList = new QMenu(&list);
    PopupMenuFileList->setObjectName("PopupMenuFileList");
    MPopUp = PopupMenuFileList->addAction("上移");
    MPopUp->setObjectName("MPopUp");
    MPopDown = PopupMenuFileList->addAction("下移");
    MPopDown->setObjectName("MPopDown");
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is the context object of both connections, so they end with the list; the
    // controller must stay alive as long as the list can emit.
    QObject::connect(PopupMenuFileList, &QMenu::aboutToShow, &list, [this] { popupOpening(); });
    QObject::connect(&list, &QWidget::customContextMenuRequested, &list,
                     [this](const QPoint& at) { PopupMenuFileList->popup(list_->viewport()->mapToGlobal(at)); });
}

int PlaylistController::selectedEntryIndex() const
{
    // The index counts rows and PlaylistFiles alike; -1 means that nothing is selected.
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

void PlaylistController::appendEntryItem(const std::string& path) { appendEntryItem(path, playlistItem(path)); }

void PlaylistController::appendEntryItems()
{
    // Works out the items for the whole playlist in one call and pairs them with the paths by
    // position. The list must be empty beforehand, or rows and paths would no longer line up.
    const std::vector<PlaylistItem> shown = playlistItems(PlaylistFiles);
    for (size_t i = 0; i < shown.size(); ++i)
        appendEntryItem(PlaylistFiles[i], shown[i]);
}

void PlaylistController::appendEntryItem(const std::string& path, const PlaylistItem& shown)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(shown.caption));
    // The full path is only a tooltip here; commands find it again through the row's index in
    // PlaylistFiles.
    item->setToolTip(0, QString::fromStdString(path));
    setEntryImage(item, 0, shown.image);
    setEntryImage(item, 1, shown.captionImage);
    setEntryImage(item, 2, shown.audioImage);
    list_->addTopLevelItem(item);
}

void PlaylistController::rebuildEntryItems()
{
    // Blocked until the function returns, so neither clearing nor refilling counts as a change of
    // selection. The caller selects a row afterwards.
    QSignalBlocker block(list_->selectionModel());
    list_->clear();
    appendEntryItems();
}

void PlaylistController::selectEntry(int index)
{
    // Null for an index outside the list, so selecting entry 0 of an empty playlist does nothing.
    QTreeWidgetItem* item = list_->topLevelItem(index);
    if (!item)
        return;
    list_->setCurrentItem(item);
    list_->scrollToItem(item);
}

void PlaylistController::forceSelectEntry(int index)
{
    QTreeWidgetItem* item = list_->topLevelItem(index);
    if (!item)
        return;
    // Selecting a row that is selected already changes nothing and would load nothing, so that
    // case settles pending edits and calls entrySelected directly.
    if (!item->isSelected())
        selectEntry(index);
    else if (host_.leaveCaptionEdits())
        entrySelected(item, true);
}

bool PlaylistController::writePlaylist(const std::string& path)
{
    // The changed flag is cleared only after a successful write. PlaylistPath is left to the
    // callers, which take over a new name only when this returns true.
    Status written = writeLftFile(path, PlaylistFiles, PlaylistEncoding);
    if (!written) {
        prompts_.message(kAppTitle, written.error(), PromptIcon::Error);
        return false;
    }
    PlaylistChanged = 0;
    return true;
}

// True means the caller may go on: nothing was pending, the operator declined to save, or the save
// worked. False means the name dialog was cancelled or the write failed, and the playlist must
// stay. Declining leaves PlaylistChanged set; resetPlaylist clears it later.
bool PlaylistController::askSavePlaylist(const char* filter)
{
    if (!PlaylistChanged)
        return true;
    if (prompts_.message("询问", kSavePrompt, PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return true;
    std::string path = PlaylistPath;
    if (path.empty()) {
        std::optional<std::string> chosen = prompts_.saveFile("保存", qtFilter(filter), {});
        if (!chosen)
            return false;
        path = withExtension(*chosen, ".lft");
    }
    if (!writePlaylist(path))
        return false;
    PlaylistPath = path;
    return true;
}

void PlaylistController::resetPlaylist()
{
    audio_.stop(playback_.AudioStream);
    PlaylistChanged = 0;
    PlaylistFiles.clear();
    {
        // Clearing the rows must not run the selection handling; unloadEntry below does that work
        // once, with the list already empty.
        QSignalBlocker block(list_->selectionModel());
        list_->clear();
    }
    unloadEntry();
}

void PlaylistController::newPlaylist()
{
    // Both questions come before anything is cleared, so a cancel at either keeps the playlist and
    // the open captions.
    if (!askSavePlaylist(kFilterPlaylistAll) || !host_.leaveCaptionEdits())
        return;
    PlaylistPath.clear();
    resetPlaylist();
    PlaylistEncoding = {};
    host_.showBlankCaptions();
    host_.refreshControls();
}

void PlaylistController::open()
{
    std::optional<std::string> chosen = prompts_.openFile("打开", qtFilter(kFilterPlaylistAll), {});
    if (!chosen)
        return;
    // The chosen file is checked before the save questions, so a cancelled or refused choice does
    // not make the operator answer them.
    if (std::optional<std::string> refusal = openRefusal(*chosen)) {
        prompts_.message("信息", *refusal, PromptIcon::Information);
        return;
    }
    if (!askSavePlaylist(kFilterPlaylist) || !host_.leaveCaptionEdits())
        return;
    loadPlaylistFile(*chosen, true);
}

void PlaylistController::loadPlaylistFile(const std::string& path, bool trimmed)
{
    TextEncoding encoding;
    // Reads the file before touching the current playlist, so an unreadable one leaves everything
    // as it was. Pending edits are not asked about here; open() settles them first.
    Result<std::vector<std::string>> files = readLftFile(path, trimmed, &encoding);
    if (!files) {
        prompts_.message(kAppTitle, files.error(), PromptIcon::Error);
        return;
    }
    PlaylistPath = path;
    resetPlaylist();
    // resetPlaylist leaves path and encoding alone, so both are set here from the file just read.
    PlaylistEncoding = encoding;
    PlaylistFiles = *files;
    appendEntryItems();
    host_.refreshControls();
    selectEntry(0);
}

void PlaylistController::reopen(const std::string& path)
{
    // A playlist that has gone is skipped without a message.
    if (!fileExists(path))
        return;
    // Lines are used as they stand: a blank after a path makes the entry match no kind and skips it.
    loadPlaylistFile(path, false);
}

void PlaylistController::saveUnderChosenName(const char* title)
{
    if (std::optional<std::string> chosen = prompts_.saveFile(title, qtFilter(kFilterPlaylistAll), {})) {
        const std::string path = withExtension(*chosen, ".lft");
        // The new name is kept only once the file is written, so after a failure a later save
        // still goes to the old path.
        if (writePlaylist(path))
            PlaylistPath = path;
    }
    host_.refreshControls();
}

void PlaylistController::save()
{
    if (PlaylistPath.empty())
        return saveUnderChosenName("保存");
    writePlaylist(PlaylistPath);
    host_.refreshControls();
}

void PlaylistController::saveAs() { saveUnderChosenName("另存为"); }

void PlaylistController::addEntry()
{
    std::optional<std::string> chosen = prompts_.openFile("打开", qtFilter(kFilterAdd), {});
    if (!chosen)
        return;
    Playlist playlist;
    // Tries the addition on a copy. PlaylistFiles takes the result only after both checks have
    // passed, so a refused file changes nothing.
    playlist.reset(PlaylistFiles);
    Result<int> added = playlist.add(*chosen);
    if (!added) {
        prompts_.message("信息", kAddRefusal, PromptIcon::Information);
    } else if (std::optional<std::string> refusal = nameRefusal(*chosen, PlaylistEncoding)) {
        prompts_.message("信息", *refusal, PromptIcon::Information);
    } else {
        PlaylistFiles = playlist.files();
        PlaylistChanged = 1;
        // The new row goes to the end of the list, so row and path match only as long as
        // playlist.add puts the path last too.
        appendEntryItem(*chosen);
        selectEntry(*added);
    }
    host_.refreshControls();
}

void PlaylistController::stopSound()
{
    if (audio_.state(playback_.AudioStream) != kAudioStopped)
        playback_.CButtonStopClick();
}

void PlaylistController::removeEntry()
{
    // menuSentClick toggles the link, so calling it without this test would open a closed one.
    if (host_.connected())
        host_.menuSentClick();
    const int index = selectedEntryIndex();
    if (index < 0)
        return;
    // The selected entry is the loaded one: its file is left through the save question and unloaded
    // with it, so no other entry is highlighted over its rows.
    if (!host_.leaveCaptionEdits())
        return;
    stopSound();
    {
        // Qt makes a neighbouring row current when the current one is taken out. With signals
        // blocked and the selection cleared, that neighbour is neither loaded nor left
        // highlighted.
        QSignalBlocker block(list_->selectionModel());
        // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
        delete list_->takeTopLevelItem(index);
        list_->selectionModel()->clear();
    }
    PlaylistFiles.erase(PlaylistFiles.begin() + index);
    PlaylistChanged = 1;
    unloadEntry();
    host_.showBlankCaptions();
    host_.refreshControls();
}

void PlaylistController::newCaptionFile()
{
    if (host_.connected())
        host_.menuSentClick();
    const int selected = selectedEntryIndex();
    std::optional<PlaylistItem> item;
    if (selected >= 0)
        item = itemOf(list_->topLevelItem(selected));
    TNewFileForm& dialog = host_.newFileForm();
    // Must be set before FormShow, which chooses the enabled and preselected buttons from it. A
    // null item stands for no selection.
    dialog.ForCurrentMp3 = forCurrentMp3(item ? &*item : nullptr);
    dialog.FormShow();
    dialog.move(host_.mainWindow().geometry().center() - dialog.rect().center());
    if (prompts_.runModal(dialog) != QDialog::Accepted)
        return;

    if (dialog.ForCurrentMp3 && dialog.RadioButton1->isChecked()) {
        // The MP3's entry stays loaded; its captions become the new, empty lyric file.
        if (!host_.leaveCaptionEdits())
            return;
        // Indexing with selected relies on forCurrentMp3 answering 0 for a null item, since
        // selected is -1 then.
        const std::string lyric = newLyricPathFor(PlaylistFiles[selected]);
        Result<CaptionDocument> made = host_.createCaptionFile(lyric);
        if (!made) {
            prompts_.message(kAppTitle, made.error(), PromptIcon::Error);
            return;
        }
        // Only the row's picture changes. The playlist holds the same paths as before, so
        // PlaylistChanged is not set.
        setEntryImage(list_->topLevelItem(selected), 1, kImageCaptions);
        host_.openCreatedCaptionFile(std::move(made.value()));
        host_.showCaptionPage();
        host_.refreshControls();
        return;
    }

    struct Choice {
        const char* filter;
        const char* extension;
    };
    // LPF is the remaining case when neither of the first two format buttons is checked.
    const Choice choice = dialog.RadioButtonType1->isChecked()   ? Choice{"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", ".txt"}
                          : dialog.RadioButtonType2->isChecked() ? Choice{"LED播放列表(*.lrc)|*.lrc|所有文件(*.*)|*.*", ".lrc"}
                                                                 : Choice{"LED播放列表(*.lpf)|*.lpf|所有文件(*.*)|*.*", ".lpf"};
    std::optional<std::string> chosen = prompts_.saveFile("保存", qtFilter(choice.filter), {});
    if (!chosen)
        return;
    const std::string path = withExtension(*chosen, choice.extension);
    // The name is tested against the playlist's encoding before the file is created, so a refused
    // name leaves no file behind.
    if (std::optional<std::string> refusal = nameRefusal(path, PlaylistEncoding)) {
        prompts_.message("信息", *refusal, PromptIcon::Information);
        return;
    }
    // The open file stays as it is until the new one exists; selecting its entry then leaves the open
    // file through the save question, and a save that fails keeps it open.
    const Result<CaptionDocument> made = host_.createCaptionFile(path);
    if (!made) {
        prompts_.message(kAppTitle, made.error(), PromptIcon::Error);
        return;
    }
    PlaylistFiles.push_back(path);
    PlaylistChanged = 1;
    appendEntryItem(path);
    const int added = static_cast<int>(PlaylistFiles.size()) - 1;
    selectEntry(added);
    // When the selection did not move to the new entry, the previous file is still the open one
    // and the caption page is not brought forward.
    if (selectedEntryIndex() == added)
        host_.showCaptionPage();
    host_.refreshControls();
}

void PlaylistController::unloadEntry()
{
    host_.unloadCaptionFile();
    // PlayState 0 means that no entry is loaded; entrySelected sets it to 1 for captions or audio,
    // and the move commands depend on it.
    playback_.PlayState = 0;
    playback_.AudioLengthBytes = 0;
    playback_.AudioLengthSecs = 0;
    host_.setProgress(0);
    playback_.AudioFilePath.clear();
}

void PlaylistController::entrySelected(QTreeWidgetItem* item, bool selected)
{
    // The sound is stopped before unloadEntry resets the play state and lengths that belong to it.
    stopSound();
    unloadEntry();
    // A null item, a deselection or a row beyond PlaylistFiles only unloads; the controls are
    // refreshed either way.
    const int index = item ? list_->indexOfTopLevelItem(item) : -1;
    if (selected && index >= 0 && index < static_cast<int>(PlaylistFiles.size())) {
        const EntryLoad load = planEntryLoad(PlaylistFiles[index]);
        // The columns are set even when the entry has no caption file, and before any rows are
        // loaded into them.
        host_.showCaptionColumns(load.columns);
        if (!load.captionPath.empty()) {
            host_.loadCaptionFile(captionKindOf(load.captionPath), load.captionPath);
            playback_.PlayState = 1;
            host_.refreshControls();
        }
        playback_.AudioFilePath = load.audioPath;
        if (load.openAudio) {
            playback_.openAudio();
            // Reported only when audio is available and still no stream was opened. checkReadable
            // then tells a file that cannot be read from one that can be read but not played.
            if (playback_.AudioAvailable && playback_.AudioStream == kNoStream) {
                const std::string& audioPath = playback_.AudioFilePath;
                const Status readable = checkReadable(audioPath);
                prompts_.message(kAppTitle,
                                 readable ? "无法读取 " + audioPath + "：不是可以播放的MP3文件" : readable.error(),
                                 PromptIcon::Error);
            }
            playback_.PlayState = 1;
            host_.refreshControls();
        }
    }
    host_.refreshControls();
    // The caption list takes the focus only when no caption row is selected and the offline dialog
    // is not showing.
    if (host_.offlineDialogShown() || host_.selectedCaptionRow() >= 0)
        return;
    host_.focusCaptionList();
}

void PlaylistController::popupOpening()
{
    // Moving is offered only while an entry is loaded and PlayState is exactly 1.
    MPopUp->setEnabled(playback_.PlayState == 1);
    MPopDown->setEnabled(playback_.PlayState == 1);
}

void PlaylistController::moveEntry(bool up)
{
    if (host_.connected())
        host_.menuSentClick();
    Playlist playlist;
    // The move is made on a copy. Without a target, or when pending edits keep the open file, the
    // copy is dropped and the order stays.
    playlist.reset(PlaylistFiles);
    const int index = selectedEntryIndex();
    std::optional<int> target =
        up ? playlist.moveUp(index, playback_.PlayState) : playlist.moveDown(index, playback_.PlayState);
    // The moved entry is loaded again; pending edits are settled while it is still highlighted.
    if (!target || !host_.leaveCaptionEdits())
        return;
    PlaylistFiles = playlist.files();
    rebuildEntryItems();
    // The rebuilt rows carry no selection, so selecting the target is a real change and the entry
    // is loaded at its new place.
    selectEntry(*target);
}
