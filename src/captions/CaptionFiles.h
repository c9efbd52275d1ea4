#pragma once
// The three caption formats: project files (settings plus caption lines), lyric files and text files.
// Caption lines are UTF-8 text in memory, every character as itself; the file's encoding matters only
// when it is read and written.

#include "captions/TextFiles.h"
#include "platform/Ansi.h"
#include "platform/Result.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <string>
#include <string_view>
#include <vector>

using CaptionLines = std::vector<std::string>;

// Chosen by the extension of CaptionFilePath, without regard to case: ".lrc" lyric, ".txt" text,
// anything else a project file.
enum class CaptionKind { Project, Lyric, Text };
CaptionKind captionKindOf(std::string_view path);

// What a project file holds. Frame types are not part of it.
struct ProjectFile {
    ScreenSettings screen;
    EffectSettings effect;
    CaptionLines lines;
    TextEncoding encoding;

    // Copies the settings into the dialogs' working copies; the working frame types stay as they were.
    void applyTo(ScreenSettings& workingScreen, EffectSettings& workingEffect) const;
};

// Missing keys and values that are not integers take the reader's fixed defaults; values outside the
// dialogs' ranges are brought to the nearest bound. A single-colour screen reads with colour 1 (red).
// No "[Content]" gives no lines.
Result<ProjectFile> readLpfFile(const std::string& path);
// The project file's text (UTF-8), line by line as written (CR LF after each).
std::string lpfText(const ScreenSettings& screen, const EffectSettings& effect, const CaptionLines& lines);
// encoding: how the file was read; new files are GBK. Every writer fails, writing nothing, when the
// encoding cannot hold a character of the lines (a GBK file and a character GBK lacks).
Status writeLpfFile(const std::string& path, const ScreenSettings& screen, const EffectSettings& effect,
                    const CaptionLines& lines, const TextEncoding& encoding = {});

// Lyric lines kept by the reader: trimmed, empty lines dropped; bracket tags that are not time tags (the
// header lines) kept as they stand. They give no row (FillLrcRows) and are written back unchanged.
Result<CaptionLines> readLrcFile(const std::string& path, TextEncoding* encoding = nullptr);
// Every line unchanged, empty lines included.
Result<CaptionLines> readTxtFile(const std::string& path, TextEncoding* encoding = nullptr);
// Lyric and text files are written alike: in the encoding they were read in (new files GBK, without a
// byte-order mark), CR LF after every line.
Status writeLrcFile(const std::string& path, const CaptionLines& lines, const TextEncoding& encoding = {});
Status writeTxtFile(const std::string& path, const CaptionLines& lines, const TextEncoding& encoding = {});

// The save of the "保存字幕" button and the page switch: the writer of the path's kind. CaptionChanged
// is cleared only when the file was written.
Status saveCaptionFile(const std::string& path, const ScreenSettings& screen, const EffectSettings& effect,
                       const CaptionLines& lines, bool& captionChanged, const TextEncoding& encoding = {});

// The entries of a text-effect colour list for a screen's colour kind (0 single colour: red only).
struct ColourChoice {
    const char* name; // UTF-8
    uint8_t r, g, b;
};
std::vector<ColourChoice> colourChoices(int screenStyle);
// The caption list's font colour after a project file was read.
ColourChoice captionListColour(int screenStyle, int color);

// A preview image centred in its panel (integer division; negative when the image is larger).
struct ImagePlacement {
    int left, top, width, height;
    bool visible;
};
ImagePlacement previewPlacement(const ScreenSettings& settings, ScreenId screen, int panelWidth, int panelHeight);
