#include "captions/CaptionDocument.h"

#include "captions/Playlist.h"
#include "captions/TextFiles.h"

#include <algorithm>

namespace {

Status refused(const std::string& path, const std::string& why)
{
    return Status::failure("字幕文件 " + path + " 没有修改：" + why);
}

// The row that shows the source line, or none when no row does.
std::optional<int> rowShowing(const CaptionRows& rows, int line)
{
    const int shown = rowOfSourceLine(rows, line);
    return shown >= 0 ? std::optional<int>(shown) : std::nullopt;
}

} // namespace

const CaptionRow* CaptionDocument::editableRow(int index) const
{
    const CaptionRow* r = row(index);
    return r && r->line >= 0 && r->line < static_cast<int>(lines_.size()) ? r : nullptr;
}

uint64_t CaptionDocument::nextRevision()
{
    static uint64_t last = 0;
    return ++last;
}

CaptionDocument::CaptionDocument() : revision_(nextRevision()) {}

CaptionDocument::CaptionDocument(std::string path, ::CaptionLines lines, TextEncoding encoding, Paragraphs paragraphs)
    : path_(std::move(path)), encoding_(std::move(encoding)), lines_(std::move(lines)), paragraphs_(paragraphs),
      revision_(nextRevision())
{
    rebuildRows();
}

Result<CaptionDocument> CaptionDocument::read(const std::string& path, Paragraphs paragraphs, ProjectFile* project)
{
    switch (captionKindOf(path)) {
    case CaptionKind::Project: {
        Result<ProjectFile> file = readLpfFile(path);
        if (!file)
            return Result<CaptionDocument>::failure(file.error());
        CaptionDocument document(path, file->lines, file->encoding, Paragraphs::of(file->effect));
        if (project)
            *project = std::move(*file);
        return document;
    }
    case CaptionKind::Lyric:
    case CaptionKind::Text: break;
    }
    TextEncoding encoding;
    Result<::CaptionLines> lines =
        captionKindOf(path) == CaptionKind::Lyric ? readLrcFile(path, &encoding) : readTxtFile(path, &encoding);
    if (!lines)
        return Result<CaptionDocument>::failure(lines.error());
    return CaptionDocument(path, std::move(*lines), std::move(encoding), paragraphs);
}

Result<CaptionDocument> CaptionDocument::create(const std::string& path, const ScreenSettings& screen,
                                                const EffectSettings& effect)
{
    const Status made =
        captionKindOf(path) == CaptionKind::Project ? writeLpfFile(path, screen, effect, {}) : createEmptyFile(path);
    if (!made)
        return Result<CaptionDocument>::failure(made.error());
    return CaptionDocument(path, {}, {}, Paragraphs::of(effect));
}

const CaptionRow* CaptionDocument::row(int index) const
{
    return index >= 0 && index < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(index)] : nullptr;
}

void CaptionDocument::rebuildRows()
{
    EffectSettings effect;
    effect.AutoPara = paragraphs_.autoPara;
    effect.ParaLen = paragraphs_.paraLen;
    rows_ = buildCaptionRows(path_, lines_, effect);
}

void CaptionDocument::changed(::CaptionLines lines)
{
    lines_ = std::move(lines);
    rebuildRows();
    changed_ = true;
    revision_ = nextRevision();
}

void CaptionDocument::layOut(Paragraphs paragraphs)
{
    const CaptionRows before = rows_;
    paragraphs_ = paragraphs;
    rebuildRows();
    if (rows_ != before)
        revision_ = nextRevision();
}

std::string CaptionDocument::refusalOf(const std::vector<std::string>& texts) const
{
    std::string lacking;
    for (const std::string& text : texts)
        if (std::find(lines_.begin(), lines_.end(), text) == lines_.end())
            lacking += charactersNotHeld(encoding_, text);
    if (lacking.empty())
        return {};
    return "字幕文件 " + path_ + " 无法保存这些字符：" + charactersGbkLacks(lacking);
}

Result<std::optional<int>> CaptionDocument::insert(int selectedRow, const std::string& typed)
{
    using R = Result<std::optional<int>>;
    if (!isOpen())
        return R::failure(kNoCaptionFile);
    if (std::string refusal = refusalOf({typed}); !refusal.empty())
        return R::failure(refusal);
    ::CaptionLines lines = lines_;
    const int at = insertSourceLine(lines, rows_, selectedRow, typed);
    changed(std::move(lines));
    return rowShowing(rows_, at);
}

Result<std::optional<int>> CaptionDocument::modify(int index, const std::string& typed, const std::string& typedTag)
{
    using R = Result<std::optional<int>>;
    const CaptionRow* r = editableRow(index);
    if (!r)
        return R::failure(refused(path_, "没有第 " + std::to_string(index + 1) + " 条字幕").error());
    const bool lyric = kind() == CaptionKind::Lyric;
    const std::string text = lyric ? typedTag + typed : typed;
    if (std::string refusal = refusalOf({text}); !refusal.empty())
        return R::failure(refusal);
    const int line = r->line;
    ::CaptionLines lines = lines_;
    lines[static_cast<size_t>(line)] = text;
    changed(std::move(lines));
    // A lyric row keeps its place; one whose line no longer gives a row goes, with the selection.
    if (lyric)
        return lyricRowOf(lines_[static_cast<size_t>(line)], line, 0) ? std::optional<int>(index) : std::nullopt;
    return rowShowing(rows_, line);
}

Result<std::optional<int>> CaptionDocument::remove(int index)
{
    using R = Result<std::optional<int>>;
    const CaptionRow* r = editableRow(index);
    if (!r)
        return R::failure(refused(path_, "没有第 " + std::to_string(index + 1) + " 条字幕").error());
    ::CaptionLines lines = lines_;
    const std::optional<int> next = deleteSourceLine(lines, r->line);
    changed(std::move(lines));
    // A lyric delete leaves no row selected.
    if (kind() == CaptionKind::Lyric || !next)
        return std::optional<int>();
    return rowShowing(rows_, *next);
}

Status CaptionDocument::stamp(int index, const std::string& stamp)
{
    const CaptionRow* r = editableRow(index);
    if (kind() != CaptionKind::Lyric || !r)
        return refused(path_, "没有第 " + std::to_string(index + 1) + " 条歌词");
    ::CaptionLines lines = lines_;
    lines[static_cast<size_t>(r->line)] = stamp + r->text;
    changed(std::move(lines));
    return success();
}

Status CaptionDocument::replaceText(const std::vector<std::string>& shown)
{
    if (!isOpen())
        return Status::failure(kNoCaptionFile);
    if (shown == lines_)
        return success();
    if (std::string refusal = refusalOf(shown); !refusal.empty())
        return Status::failure(refusal);
    changed(shown);
    return success();
}

Status CaptionDocument::importScript(const std::string& scriptPath)
{
    if (!isOpen())
        return Status::failure(kNoCaptionFile);
    Result<std::vector<std::string>> script = readUtf8Lines(scriptPath);
    if (!script)
        return Status::failure("剧本未导入。" + script.error());
    ::CaptionLines imported = ::importScript(*script);
    if (std::string refusal = refusalOf(imported); !refusal.empty())
        return Status::failure("剧本未导入。" + refusal);
    changed(std::move(imported));
    return success();
}

Status CaptionDocument::save(const ScreenSettings& screen, const EffectSettings& effect)
{
    if (!isOpen())
        return Status::failure(kNoCaptionFile);
    bool stillChanged = changed_;
    const Status written = saveCaptionFile(path_, screen, effect, lines_, stillChanged, encoding_);
    if (written)
        changed_ = false;
    return written;
}

bool CaptionDocument::operator==(const CaptionDocument& other) const
{
    return path_ == other.path_ && encoding_ == other.encoding_ && lines_ == other.lines_ && rows_ == other.rows_ &&
           paragraphs_ == other.paragraphs_ && changed_ == other.changed_ && revision_ == other.revision_;
}
