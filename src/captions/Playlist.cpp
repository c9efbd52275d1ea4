/*
 * Sorts paths into four kinds by their extension and builds the rest on that: which entries a list
 * takes, which pictures they show and what selecting one loads. Partner files are found through
 * FolderListing::find, which tries the exact name and then a case-folded listing of the folder.
 * playlistItems shares one listing over its batch, while planEntryLoad looks at the disk afresh.
 * Playlist itself only holds the paths and the changed mark; savePlaylist writes them out.
 */
#include "captions/Playlist.h"

#include "captions/TextFiles.h"

#include <algorithm>
#include <dirent.h>
#include <memory>

// Judged by the name alone; the file is neither opened nor required to exist.
std::optional<EntryKind> entryKindOf(std::string_view path)
{
    if (endsWithIgnoringCase(path, ".lpf"))
        return EntryKind::Project;
    if (endsWithIgnoringCase(path, ".mp3"))
        return EntryKind::Mp3;
    if (endsWithIgnoringCase(path, ".lrc"))
        return EntryKind::Lyric;
    if (endsWithIgnoringCase(path, ".txt"))
        return EntryKind::Text;
    return std::nullopt;
}

std::string partnerPath(std::string_view path, std::string_view ext)
{
    // The four kinds all have four-byte extensions: "/m/a.MP3" becomes "/m/a" plus ext. A path
    // shorter than that leaves ext alone.
    std::string partner(path.substr(0, path.size() >= 4 ? path.size() - 4 : 0));
    partner += ext;
    return partner;
}

namespace {

// Folds ASCII only. The bytes of multi-byte UTF-8 characters lie outside A to Z and pass
// unchanged, so accented letters still have to match exactly.
std::string foldedName(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

PlaylistItem itemOf(const std::string& path, FolderListing& listing)
{
    PlaylistItem item;
    size_t slash = path.rfind('/');
    item.caption = slash == std::string::npos ? path : path.substr(slash + 1);
    auto kind = entryKindOf(path);
    // An unknown kind keeps its caption and shows no pictures.
    if (!kind)
        return item;
    switch (*kind) {
    case EntryKind::Project:
        item.image = kImageProject;
        item.captionImage = kImageCaptions;
        break;
    case EntryKind::Mp3:
        item.image = kImageMp3;
        // forCurrentMp3 relies on kNoImage here to tell that the MP3 has no lyric file yet.
        item.captionImage = listing.find(partnerPath(path, ".lrc")) ? kImageCaptions : kNoImage;
        item.audioImage = kImageAudio;
        break;
    case EntryKind::Lyric:
        item.image = kImageLyric;
        item.captionImage = kImageCaptions;
        item.audioImage = listing.find(partnerPath(path, ".mp3")) ? kImageAudio : kNoImage;
        break;
    case EntryKind::Text:
        item.image = kImageText;
        item.captionImage = kImageCaptions;
        break;
    }
    return item;
}

} // namespace

std::optional<std::string> FolderListing::find(const std::string& path)
{
    // The exact spelling wins and needs no listing; this test asks the disk each time, even for a
    // folder already listed.
    if (fileExists(path))
        return path;
    size_t slash = path.rfind('/');
    // The folder keeps its slash, so folder + name gives the full path again. A bare name has an
    // empty folder, which is opened as "." below.
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return std::nullopt;
    // The folder's entry is made before it is read. One that cannot be opened therefore stays as
    // an empty listing and is not tried again.
    auto [listed, fresh] = folders_.try_emplace(folder);
    if (fresh) {
        // The pointer closes the directory on every way out, and does not call closedir when
        // opendir returned null.
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
        while (dirent* e = dir ? ::readdir(dir.get()) : nullptr) {
            // Links and file systems that give no type are asked.
            if (e->d_type != DT_REG && (e->d_type == DT_DIR || !fileExists(folder + e->d_name)))
                continue;
            // Several spellings can stand side by side on Linux; take the same one every time.
            auto [spelling, added] = listed->second.try_emplace(foldedName(e->d_name), e->d_name);
            // readdir promises no order, so the smallest spelling in byte order is kept: of
            // "a.LRC" and "A.lrc" that is "A.lrc", as capitals sort first.
            if (!added && spelling->second > e->d_name)
                spelling->second = e->d_name;
        }
    }
    const auto match = listed->second.find(foldedName(name));
    if (match == listed->second.end())
        return std::nullopt;
    // Gives the spelling found on disk, not the one asked for, so that the path can be opened.
    return folder + match->second;
}

// A new listing for each call, so files added since an earlier call are seen.
std::optional<std::string> findFileIgnoringCase(const std::string& path) { return FolderListing().find(path); }

std::optional<std::string> findPartner(std::string_view path, std::string_view ext)
{
    return findFileIgnoringCase(partnerPath(path, ext));
}

PlaylistItem playlistItem(const std::string& path)
{
    FolderListing listing;
    return itemOf(path, listing);
}

std::vector<PlaylistItem> playlistItems(const std::vector<std::string>& paths)
{
    FolderListing listing;
    std::vector<PlaylistItem> items;
    items.reserve(paths.size());
    for (const std::string& path : paths)
        items.push_back(itemOf(path, listing));
    return items;
}

Result<std::vector<std::string>> readLftFile(const std::string& path, bool trimmed, TextEncoding* encoding)
{
    auto lines = readUtf8Lines(path, encoding);
    if (!lines)
        return Result<std::vector<std::string>>::failure(lines.error());
    std::vector<std::string> files;
    for (const auto& raw : *lines) {
        std::string entry(trimmed ? trimControl(raw) : std::string_view(raw));
        // The tests on the name come first, so the disk is asked only about possible entries. The
        // path must exist exactly as spelled; letter case is not forgiven here.
        if (entry.empty() || !entryKindOf(entry) || !fileExists(entry))
            continue;
        files.push_back(std::move(entry));
    }
    return files;
}

Status writeLftFile(const std::string& path, const std::vector<std::string>& files, const TextEncoding& encoding)
{
    // The whole list is encoded before anything is written, so a name that does not fit leaves the
    // existing file untouched.
    Result<std::string> bytes = encodeUtf8Lines(files, encoding);
    if (!bytes)
        return Status::failure("无法写入 " + path + "：播放列表存不下文件名 " + bytes.error());
    return writeFileAtomically(path, *bytes);
}

std::string withExtension(std::string name, std::string_view ext)
{
    // "list" becomes "list.lft", while "LIST.LFT" stays as it is.
    if (!endsWithIgnoringCase(name, ext))
        name += ext;
    return name;
}

std::optional<std::string> openRefusal(std::string_view path)
{
    // Files that could be playlist entries get their own answer, pointing to the list; only then
    // are other types refused.
    if (entryKindOf(path))
        return "LED工程文件、MP3文件、文本文件或歌词文件，请在右边列表中添加。";
    if (!endsWithIgnoringCase(path, ".lft"))
        return "不支持的文件类型。";
    return std::nullopt;
}

std::optional<std::string> nameRefusal(const std::string& path, const TextEncoding& list)
{
    // Tries the name as a one-line list through the encoder that writeLftFile uses, so both agree
    // on what can be stored.
    if (encodeUtf8Lines({path}, list))
        return std::nullopt;
    return "播放列表无法保存这个文件名，请改名后再添加：" + path;
}

void Playlist::reset(std::vector<std::string> files)
{
    files_ = std::move(files);
    changed_ = false;
}

Result<int> Playlist::add(const std::string& path)
{
    if (!entryKindOf(path))
        return Result<int>::failure(kAddRefusal);
    files_.push_back(path);
    changed_ = true;
    return count() - 1;
}

bool Playlist::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    files_.erase(files_.begin() + index);
    changed_ = true;
    return true;
}

std::optional<int> Playlist::moveUp(int index, int playState)
{
    // Index 0 has nothing above it and is refused with the indexes outside the list.
    if (playState != 1 || index < 1 || index >= count())
        return std::nullopt;
    std::swap(files_[index], files_[index - 1]);
    return index - 1;
}

std::optional<int> Playlist::moveDown(int index, int playState)
{
    // For an empty list count() - 1 is -1, so every index is refused before the swap.
    if (playState != 1 || index < 0 || index >= count() - 1)
        return std::nullopt;
    std::swap(files_[index], files_[index + 1]);
    return index + 1;
}

Status savePlaylist(Playlist& playlist, const std::string& path)
{
    Status written = writeLftFile(path, playlist.files());
    if (written)
        playlist.markSaved();
    return written;
}

EntryLoad planEntryLoad(const std::string& path)
{
    EntryLoad load;
    // A path of no known kind is treated as a project and gets the text columns.
    auto kind = entryKindOf(path).value_or(EntryKind::Project);
    switch (kind) {
    case EntryKind::Mp3:
        load.columns = CaptionKind::Lyric;
        load.audioPath = path;
        load.openAudio = fileExists(path);
        // Without a lyric file the path stays empty, and the MP3 loads without captions.
        load.captionPath = findPartner(path, ".lrc").value_or("");
        break;
    case EntryKind::Lyric:
        load.columns = CaptionKind::Lyric;
        if (fileExists(path))
            load.captionPath = path;
        // The audio path is set only when a partner was found on disk, so openAudio needs no
        // further test. The MP3 case above keeps its path even when the file is gone.
        if (auto mp3 = findPartner(path, ".mp3")) {
            load.audioPath = *mp3;
            load.openAudio = true;
        }
        break;
    case EntryKind::Text:
    case EntryKind::Project:
        load.columns = CaptionKind::Text;
        if (fileExists(path))
            load.captionPath = path;
        break;
    }
    return load;
}

Status createEmptyFile(const std::string& path) { return writeFileAtomically(path, {}); }
