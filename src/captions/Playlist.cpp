#include "captions/Playlist.h"

#include "captions/TextFiles.h"

#include <algorithm>
#include <dirent.h>
#include <memory>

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
    std::string partner(path.substr(0, path.size() >= 4 ? path.size() - 4 : 0));
    partner += ext;
    return partner;
}

std::optional<std::string> findFileIgnoringCase(const std::string& path)
{
    if (fileExists(path))
        return path;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return std::nullopt;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir)
        return std::nullopt;
    std::vector<std::string> matches;
    while (dirent* e = ::readdir(dir.get())) {
        if (equalsIgnoringCase(e->d_name, name) && fileExists(folder + e->d_name))
            matches.push_back(folder + e->d_name);
    }
    if (matches.empty())
        return std::nullopt;
    // Several spellings can stand side by side on Linux; take the same one every time.
    return *std::min_element(matches.begin(), matches.end());
}

std::optional<std::string> findPartner(std::string_view path, std::string_view ext)
{
    return findFileIgnoringCase(partnerPath(path, ext));
}

PlaylistItem playlistItem(const std::string& path)
{
    PlaylistItem item;
    size_t slash = path.rfind('/');
    item.caption = slash == std::string::npos ? path : path.substr(slash + 1);
    auto kind = entryKindOf(path);
    if (!kind)
        return item;
    switch (*kind) {
    case EntryKind::Project:
        item.image = kImageProject;
        item.captionImage = kImageCaptions;
        break;
    case EntryKind::Mp3:
        item.image = kImageMp3;
        item.captionImage = findPartner(path, ".lrc") ? kImageCaptions : kNoImage;
        item.audioImage = kImageAudio;
        break;
    case EntryKind::Lyric:
        item.image = kImageLyric;
        item.captionImage = kImageCaptions;
        item.audioImage = findPartner(path, ".mp3") ? kImageAudio : kNoImage;
        break;
    case EntryKind::Text:
        item.image = kImageText;
        item.captionImage = kImageCaptions;
        break;
    }
    return item;
}

Result<std::vector<std::string>> readLftFile(const std::string& path, bool trimmed)
{
    auto lines = readAnsiLines(path);
    if (!lines)
        return Result<std::vector<std::string>>::failure(lines.error());
    std::vector<std::string> files;
    for (const auto& raw : *lines) {
        std::string entry = ansiToUtf8Lossy(trimmed ? trimControl(raw) : std::string_view(raw));
        if (entry.empty() || !entryKindOf(entry) || !fileExists(entry))
            continue;
        files.push_back(std::move(entry));
    }
    return files;
}

Status writeLftFile(const std::string& path, const std::vector<std::string>& files)
{
    std::vector<AnsiString> lines;
    lines.reserve(files.size());
    for (const auto& file : files) {
        auto gbk = utf8ToAnsi(file);
        if (!gbk)
            return Status::failure("无法写入 " + path + "：播放列表存不下文件名 " + file);
        lines.push_back(std::move(*gbk));
    }
    return writeFileAtomically(path, joinLines(lines));
}

std::string withExtension(std::string name, std::string_view ext)
{
    if (!endsWithIgnoringCase(name, ext))
        name += ext;
    return name;
}

std::optional<std::string> openRefusal(std::string_view path)
{
    if (entryKindOf(path))
        return "LED工程文件、MP3文件、文本文件或歌词文件，请在右边列表中添加。";
    if (!endsWithIgnoringCase(path, ".lft"))
        return "不支持的文件类型。";
    return std::nullopt;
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
    if (playState != 1 || index < 1 || index >= count())
        return std::nullopt;
    std::swap(files_[index], files_[index - 1]);
    return index - 1;
}

std::optional<int> Playlist::moveDown(int index, int playState)
{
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
    auto kind = entryKindOf(path).value_or(EntryKind::Project);
    switch (kind) {
    case EntryKind::Mp3:
        load.columns = CaptionKind::Lyric;
        load.audioPath = path;
        load.openAudio = fileExists(path);
        load.captionPath = findPartner(path, ".lrc").value_or("");
        break;
    case EntryKind::Lyric:
        load.columns = CaptionKind::Lyric;
        if (fileExists(path))
            load.captionPath = path;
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
