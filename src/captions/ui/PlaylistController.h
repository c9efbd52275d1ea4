#pragma once
// The playlist as the operator drives it: the playlist file's commands, the entry list and its popup,
// and what selecting an entry loads. The caption file and the rest of the window go through PlaylistHost.

#include "captions/TextFiles.h"
#include "captions/ui/PlaylistHost.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioLib;
class Playback;
class Prompts;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
struct PlaylistItem;

class PlaylistController {
public:
    // playback holds the loaded entry's sound and play state; selecting an entry sets them.
    PlaylistController(Prompts& prompts, AudioLib& audio, Playback& playback, PlaylistHost& host);

    std::string PlaylistPath;
    uint8_t PlaylistChanged = 0;
    std::vector<std::string> PlaylistFiles;
    // How the playlist file was stored; its save writes it back alike.
    TextEncoding PlaylistEncoding;
    // The entry list's popup: move the loaded entry up or down.
    QMenu* PopupMenuFileList = nullptr;
    QAction *MPopUp = nullptr, *MPopDown = nullptr;

    // Takes the window's entry list: its columns and its popup. The window connects the commands and
    // the selection.
    void attach(QTreeWidget& list);

    int selectedEntryIndex() const; // -1 when no entry is selected
    // The save question for a changed playlist, with the filter of its name dialog (in the
    // "description|patterns" form); false when the name dialog was cancelled or the file not written.
    bool askSavePlaylist(const char* filter);
    // Reads a playlist file into a fresh playlist and selects its first entry; trimmed as the open
    // command reads its lines, untrimmed as the reopen at start does.
    void loadPlaylistFile(const std::string& path, bool trimmed);
    // The last playlist at start, when it still exists.
    void reopen(const std::string& path);

    void newPlaylist();
    void open();
    void save();
    void saveAs();
    void addEntry();
    void removeEntry();
    // A new caption file: the selected MP3's lyric file, or a standalone file added as an entry.
    void newCaptionFile();
    // The list's selection changed: item was selected or deselected.
    void entrySelected(QTreeWidgetItem* item, bool selected);
    void popupOpening();
    void moveEntry(bool up);

    // Makes the entry current; its selection loads it.
    void selectEntry(int index);
    // Also loads the entry when it is selected already, as the offline build needs.
    void forceSelectEntry(int index);

private:
    bool writePlaylist(const std::string& path);
    void resetPlaylist();
    void saveUnderChosenName(const char* title);
    void appendEntryItem(const std::string& path);
    void appendEntryItem(const std::string& path, const PlaylistItem& shown);
    // An item for every entry of PlaylistFiles, each folder listed once.
    void appendEntryItems();
    void rebuildEntryItems();
    // Edits belong to the file they were made in; they never move to the next one.
    void unloadEntry();
    // A playing or paused sound stops as the stop command does.
    void stopSound();

    Prompts& prompts_;
    AudioLib& audio_;
    Playback& playback_;
    PlaylistHost& host_;
    QTreeWidget* list_ = nullptr;
};
