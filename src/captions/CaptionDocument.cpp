#include "captions/CaptionDocument.h"

#include "captions/Playlist.h"
#include "captions/TextFiles.h"

#include <algorithm>

namespace {

Status refused(const std::string& path, const std::string& why)
{
    return Status::failure("字幕文件 " + path + " 没有修改：" + why);
}

} // namespace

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

std::string CaptionDocument::shownText(const AnsiString& line) const { return captionLineText(encoding_, line); }

void CaptionDocument::rebuildRows()
{
    EffectSettings effect;
    effect.AutoPara = paragraphs_.autoPara;
    effect.ParaLen = paragraphs_.paraLen;
    rows_ = buildCaptionRows(path_, lines_, effect);
}

void CaptionDocument::changed(::CaptionLines lines, TextEncoding encoding)
{
    lines_ = std::move(lines);
    encoding_ = std::move(encoding);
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

std::optional<AnsiString> CaptionDocument::lineOfTyped(TextEncoding& encoding, const std::string& typed,
                                                      std::string& lacking) const
{
    std::optional<AnsiString> line = captionLineOf(encoding, typed);
    if (!line)
        lacking += charactersGbkLacks(typed);
    return line;
}

// A "?" saved in place of a character the file cannot hold would be lost work.
Status CaptionDocument::lacking(const std::string& characters) const
{
    return refused(path_, "文件无法保存这些字符：" + charactersGbkLacks(characters));
}

Result<std::optional<int>> CaptionDocument::insert(int selectedRow, const std::string& typed)
{
    using R = Result<std::optional<int>>;
    if (!isOpen())
        return R::failure("请先选中一个字幕文件。");
    TextEncoding encoding = encoding_;
    std::string missing;
    std::optional<AnsiString> text = lineOfTyped(encoding, typed, missing);
    if (!text)
        return R::failure(lacking(missing).error());
    ::CaptionLines lines = lines_;
    const int at = insertSourceLine(lines, rows_, selectedRow, *text);
    changed(std::move(lines), std::move(encoding));
    const int shown = rowOfSourceLine(rows_, at);
    return shown >= 0 ? std::optional<int>(shown) : std::nullopt;
}

Result<std::optional<int>> CaptionDocument::modify(int index, const std::string& typed, const std::string& typedTag)
{
    using R = Result<std::optional<int>>;
    const CaptionRow* r = row(index);
    if (!r || r->line < 0 || r->line >= static_cast<int>(lines_.size()))
        return R::failure(refused(path_, "没有第 " + std::to_string(index + 1) + " 条字幕").error());
    TextEncoding encoding = encoding_;
    std::string missing;
    const bool lyric = kind() == CaptionKind::Lyric;
    std::optional<AnsiString> text = lineOfTyped(encoding, lyric ? typedTag + typed : typed, missing);
    if (!text)
        return R::failure(lacking(missing).error());
    const int line = r->line;
    ::CaptionLines lines = lines_;
    lines[static_cast<size_t>(line)] = *text;
    changed(std::move(lines), std::move(encoding));
    // A lyric row keeps its place; one whose line no longer gives a row goes, with the selection.
    if (lyric)
        return lyricRowOf(lines_[static_cast<size_t>(line)], line, 0) ? std::optional<int>(index) : std::nullopt;
    const int shown = rowOfSourceLine(rows_, line);
    return shown >= 0 ? std::optional<int>(shown) : std::nullopt;
}

Result<std::optional<int>> CaptionDocument::remove(int index)
{
    using R = Result<std::optional<int>>;
    const CaptionRow* r = row(index);
    if (!r || r->line < 0 || r->line >= static_cast<int>(lines_.size()))
        return R::failure(refused(path_, "没有第 " + std::to_string(index + 1) + " 条字幕").error());
    ::CaptionLines lines = lines_;
    const std::optional<int> next = deleteSourceLine(lines, r->line);
    changed(std::move(lines), encoding_);
    // A lyric delete leaves no row selected.
    if (kind() == CaptionKind::Lyric || !next)
        return std::optional<int>();
    const int shown = rowOfSourceLine(rows_, *next);
    return shown >= 0 ? std::optional<int>(shown) : std::nullopt;
}

Status CaptionDocument::stamp(int index, const AnsiString& stamp)
{
    const CaptionRow* r = row(index);
    if (kind() != CaptionKind::Lyric || !r || r->line < 0 || r->line >= static_cast<int>(lines_.size()))
        return refused(path_, "没有第 " + std::to_string(index + 1) + " 条歌词");
    ::CaptionLines lines = lines_;
    lines[static_cast<size_t>(r->line)] = stamp + r->text;
    changed(std::move(lines), encoding_);
    return success();
}

Status CaptionDocument::replaceText(const std::vector<std::string>& shown)
{
    if (!isOpen())
        return Status::failure("请先选中一个字幕文件。");
    // The lines before and after the edited stretch keep their bytes, also bytes that do not convert.
    auto same = [&](size_t line, size_t edited) { return shownText(lines_[line]) == shown[edited]; };
    size_t head = 0;
    while (head < lines_.size() && head < shown.size() && same(head, head))
        ++head;
    size_t tail = 0;
    while (tail < lines_.size() - head && tail < shown.size() - head &&
           same(lines_.size() - 1 - tail, shown.size() - 1 - tail))
        ++tail;
    if (head == lines_.size() && head == shown.size())
        return success();
    TextEncoding encoding = encoding_;
    std::string missing;
    ::CaptionLines lines(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(head));
    for (size_t i = head; i < shown.size() - tail; ++i)
        if (std::optional<AnsiString> line = lineOfTyped(encoding, shown[i], missing))
            lines.push_back(std::move(*line));
    if (!missing.empty())
        return lacking(missing);
    lines.insert(lines.end(), lines_.end() - static_cast<std::ptrdiff_t>(tail), lines_.end());
    changed(std::move(lines), std::move(encoding));
    return success();
}

Status CaptionDocument::importScript(const std::string& scriptPath)
{
    if (!isOpen())
        return Status::failure("请先选中一个字幕文件。");
    TextEncoding scriptEncoding;
    Result<std::vector<AnsiString>> script = readAnsiLines(scriptPath, &scriptEncoding);
    if (!script)
        return Status::failure("剧本未导入。" + script.error());
    // Characters GBK lacks take the open file's own codes; a GBK file can only show them as "?".
    std::vector<AnsiString> read = std::move(*script);
    TextEncoding encoding = encoding_;
    if (!scriptEncoding.unheld.empty())
        for (AnsiString& line : read) {
            const std::string text = captionLineText(scriptEncoding, line);
            line = captionLineOf(encoding, text).value_or(utf8ToAnsiLossy(text));
        }
    changed(::importScript(read), std::move(encoding));
    return success();
}

Status CaptionDocument::save(const ScreenSettings& screen, const EffectSettings& effect)
{
    if (!isOpen())
        return Status::failure("请先选中一个字幕文件。");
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
