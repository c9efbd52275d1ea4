#pragma once
// The playlist: its entries (full native paths, UTF-8), the ".lft" file, the list operations, the pairing
// of an MP3 with its lyric file and what selecting an entry loads.

#include "captions/CaptionFiles.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class EntryKind { Project, Mp3, Lyric, Text };
// ".lpf", ".mp3", ".lrc" or ".txt" without regard to case; anything else is no entry.
std::optional<EntryKind> entryKindOf(std::string_view path);

// The same-name partner: the path without its last 4 bytes, plus ext (".lrc" or ".mp3"). On disk it is
// found without regard to letter case; the exact lower-case name is preferred.
std::string partnerPath(std::string_view path, std::string_view ext);
std::optional<std::string> findPartner(std::string_view path, std::string_view ext);
// A file of that name exactly or in another letter case in the same folder.
std::optional<std::string> findFileIgnoringCase(const std::string& path);

// Case-blind lookups over many paths: each folder is listed once, when first asked about. Holds what the
// folders held then, so it lives for one batch (opening a playlist, rebuilding its items).
class FolderListing {
public:
    // As findFileIgnoringCase.
    std::optional<std::string> find(const std::string& path);

private:
    // folder -> name with ASCII letters folded -> the first of its spellings in byte order
    std::map<std::string, std::map<std::string, std::string>> folders_;
};

// Pictures of ImageListFile.
enum EntryImage : int {
    kNoImage = -1,
    kImageProject = 0,
    kImageMp3 = 1,
    kImageLyric = 2,
    kImageCaptions = 3,
    kImageAudio = 4,
    kImageText = 5,
};

// One item of the playlist view, built when the item is (re)built.
struct PlaylistItem {
    std::string caption; // the file name without its folder
    int image = kNoImage;
    int captionImage = kNoImage; // second column
    int audioImage = kNoImage;   // third column
    bool operator==(const PlaylistItem&) const = default;
};
PlaylistItem playlistItem(const std::string& path);
// The items of many entries, each folder listed once.
std::vector<PlaylistItem> playlistItems(const std::vector<std::string>& paths);

// Entries of a ".lft" file: each line trimmed (unless trimmed is false, as the reopen at start reads
// them), empty lines, missing files and unknown extensions skipped. Encoded as detectTextForm finds;
// encoding, when given, learns it.
Result<std::vector<std::string>> readLftFile(const std::string& path, bool trimmed = true,
                                             TextEncoding* encoding = nullptr);
// One path per line, CR LF after each, in the encoding the list was read in (new lists GBK). A path that
// a GBK list cannot hold fails the save instead of being written damaged.
Status writeLftFile(const std::string& path, const std::vector<std::string>& files,
                    const TextEncoding& encoding = {});

// The save-name rule: ext (".lft", ".txt" ...) is appended unless the name already ends in it, in any case.
std::string withExtension(std::string name, std::string_view ext);

// The open command's refusal for a chosen file that is not a playlist (UTF-8), or nothing for ".lft".
std::optional<std::string> openRefusal(std::string_view path);
inline constexpr const char* kAddRefusal = "不支持该文件类型。";
// The refusal of a new entry whose name a playlist stored in this encoding cannot hold (UTF-8), or
// nothing: taken, it would make the whole playlist unsaveable.
std::optional<std::string> nameRefusal(const std::string& path, const TextEncoding& list);

// PlaylistFiles with PlaylistChanged.
class Playlist {
public:
    const std::vector<std::string>& files() const { return files_; }
    int count() const { return static_cast<int>(files_.size()); }
    bool changed() const { return changed_; }
    void markSaved() { changed_ = false; }

    // New and open start empty and unchanged.
    void reset(std::vector<std::string> files = {});
    // Appends a known kind (duplicates allowed) and marks the list changed; the index, or the refusal.
    Result<int> add(const std::string& path);
    // Removes an entry and marks the list changed; false for an index outside the list.
    bool remove(int index);
    // Moving is allowed only while a file is loaded (PlayState 1) and does not mark the list changed;
    // the index to select afterwards, or nothing when the entry stays.
    std::optional<int> moveUp(int index, int playState);
    std::optional<int> moveDown(int index, int playState);

private:
    std::vector<std::string> files_;
    bool changed_ = false;
};

// Saves to path and clears the changed mark only when the file was written.
Status savePlaylist(Playlist& playlist, const std::string& path);

// What selecting an entry loads, decided from the entry and the files beside it.
struct EntryLoad {
    CaptionKind columns = CaptionKind::Text; // lyric or text columns of the caption list
    std::string captionPath;                 // empty: no caption file to read
    std::string audioPath;                   // set for an MP3 entry even when the file is missing
    bool openAudio = false;                  // the audio file exists
};
EntryLoad planEntryLoad(const std::string& path);

// TNewFileForm's offer to give the selected MP3 its lyric file: an MP3 item shown without captions.
inline bool forCurrentMp3(const PlaylistItem* selected)
{
    return selected && selected->image == kImageMp3 && selected->captionImage == kNoImage;
}
// The new caption file's path for the selected MP3.
inline std::string newLyricPathFor(std::string_view mp3Path) { return partnerPath(mp3Path, ".lrc"); }
// Writes an empty file (zero bytes), replacing any file of that name.
Status createEmptyFile(const std::string& path);
