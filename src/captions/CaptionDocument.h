#pragma once
// The open caption file as one object: where it is stored and how, its lines as read, the rows the
// caption list shows with the line each came from, whether it was edited, and a revision that every
// change advances. Every operation either completes or leaves the document exactly as it was, and a
// failure names the file and the reason in the operator's words.

#include "captions/CaptionEditing.h"
#include "captions/CaptionFiles.h"
#include "captions/CaptionRows.h"
#include "platform/Result.h"
#include "screens/Settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What an edit of no open caption file is told.
inline constexpr const char* kNoCaptionFile = "请先选中一个字幕文件。";

// The paragraph settings the rows of a project or text file are cut by.
struct Paragraphs {
    int autoPara = 0;
    int paraLen = 2;
    static Paragraphs of(const EffectSettings& effect) { return {effect.AutoPara, effect.ParaLen}; }
    bool operator==(const Paragraphs&) const = default;
};

class CaptionDocument {
public:
    // No file open.
    CaptionDocument();
    // The file at path holding these lines as read; the rows are cut by paragraphs.
    CaptionDocument(std::string path, ::CaptionLines lines, TextEncoding encoding = {}, Paragraphs paragraphs = {});

    // Reads the file of the path's kind; a project file's settings go to project when given.
    static Result<CaptionDocument> read(const std::string& path, Paragraphs paragraphs, ProjectFile* project = nullptr);
    // Creates the empty file of the path's kind (a project file with these settings) and opens it.
    static Result<CaptionDocument> create(const std::string& path, const ScreenSettings& screen,
                                          const EffectSettings& effect);

    bool isOpen() const { return !path_.empty(); }
    const std::string& CaptionFilePath() const { return path_; }
    CaptionKind kind() const { return captionKindOf(path_); }
    const TextEncoding& CaptionEncoding() const { return encoding_; }
    const ::CaptionLines& CaptionLines() const { return lines_; }
    const CaptionRows& rows() const { return rows_; }
    const CaptionRow* row(int index) const;
    bool CaptionChanged() const { return changed_; }
    // Unique over all documents of the run: a file read again is another revision.
    uint64_t revision() const { return revision_; }
    // Why an edit storing these texts would be refused: characters the file's encoding cannot hold (a "?"
    // saved in their place would be lost work). A text the file holds already is never refused. Empty
    // when they can be stored.
    std::string refusalOf(const std::vector<std::string>& texts) const;

    // Each returns the row to select afterwards, or nothing for none.
    Result<std::optional<int>> insert(int selectedRow, const std::string& typed);
    // Project and text files: the row's whole source line becomes typed. Lyric files: tag then typed.
    Result<std::optional<int>> modify(int row, const std::string& typed, const std::string& typedTag = {});
    Result<std::optional<int>> remove(int row);
    // The lyric row's line takes the stamp in front of its text.
    Status stamp(int row, const std::string& stamp);
    // The full-text edit: the editor's lines as the operator reads them. Lines whose text did not change
    // keep their bytes.
    Status replaceText(const std::vector<std::string>& shown);
    Status importScript(const std::string& scriptPath);
    // Writes the file with the writer of its kind; the project settings are those given.
    Status save(const ScreenSettings& screen, const EffectSettings& effect);
    // Cuts the rows again, for new paragraph settings.
    void layOut(Paragraphs paragraphs);
    // The edits are given up: the document is about to be left.
    void forgetChanges() { changed_ = false; }

    bool operator==(const CaptionDocument& other) const;

private:
    // The row at index when its source line is one of the file's lines, else null.
    const CaptionRow* editableRow(int index) const;
    void changed(::CaptionLines lines);
    void rebuildRows();
    static uint64_t nextRevision();

    std::string path_;
    TextEncoding encoding_;
    ::CaptionLines lines_;
    CaptionRows rows_;
    Paragraphs paragraphs_;
    bool changed_ = false;
    uint64_t revision_;
};
