/*
 * Turns caption files into lines of UTF-8 text and back, and works out list colours and preview
 * placement. For a project file one walk over the setting keys, visitProjectKeys, runs with
 * KeyReader to load and with KeyWriter to save, so both sides agree on names and order; the
 * caption lines follow behind a content header. Lyric and text files hold lines only. Every write
 * goes through writeLines, and the encoding reported by a read has to be handed back for the save
 * to keep it.
 */
#include "captions/CaptionFiles.h"

#include "captions/TextFiles.h"
#include "platform/IniFile.h"
#include "screens/ScreenColour.h"
#include "screens/SettingsKeys.h"
#include "screens/StoredSettings.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kScreenSection = "ScreenParam";
constexpr const char* kEffectSection = "FontEffect";
constexpr std::string_view kContentHeader = "[Content]";
// The project file's two settings sections, with the keys of Config.ini.
template <typename S, typename E, typename V>
void visitProjectKeys(S& screen, E& effect, V&& v)
{
    // The section call must precede its keys: KeyReader looks up every later key in the section
    // named last, and KeyWriter emits the header at this point.
    v.section(kScreenSection);
    visitScreenSettings(screen, v);
    v.section(kEffectSection);
    visitEffectSettings(effect, v);
}

// Starts from the reader's fixed defaults; a missing or unreadable value keeps the default.
struct KeyReader {
    const IniFile& ini;
    const char* current = "";

    void section(const char* name) { current = name; }
    void integer(const std::string& key, int32_t& field, IntRange range = kAnyValue)
    {
        // The field's present value is the fallback, so the defaults must be in place before the
        // walk; the fallback is clamped as well.
        field = range.clamp(ini.readInteger(current, key, field));
    }
    void useFlag(const std::string& key, uint8_t& field) { field = ini.readUseFlag(current, key) ? 1 : 0; }
    void text(const std::string& key, std::string& field)
    {
        if (const auto v = ini.value(current, key))
            field = *v;
    }
    // "true" as written, or an integer other than 0; anything else is off.
    void frameType(const std::string&, int32_t&) {}
    void spacingFlag(const std::string& key, uint8_t& field)
    {
        // Unlike integer and text, a missing key gives 0 here and does not keep the field's
        // earlier value.
        const auto v = ini.value(current, key);
        field = v && (equalsIgnoringCase(trimControl(*v), "true") || ini.readInteger(current, key, 0) != 0) ? 1 : 0;
    }
};

struct KeyWriter {
    std::string& out;

    void section(const char* name)
    {
        if (!out.empty())
            out += "\r\n";
        out += '[';
        out += name;
        out += "]\r\n";
    }
    void line(const std::string& key, std::string_view value)
    {
        out += key;
        out += '=';
        out += value;
        out += "\r\n";
    }
    // The range is ignored: a value is written as it stands and is brought into range when it is
    // read back.
    void integer(const std::string& key, int32_t field, IntRange = kAnyValue) { line(key, std::to_string(field)); }
    void useFlag(const std::string& key, uint8_t field) { line(key, field ? "1" : "0"); }
    void text(const std::string& key, const std::string& field) { line(key, field); }
    void frameType(const std::string&, int32_t) {}
    void spacingFlag(const std::string& key, uint8_t field) { line(key, field ? "true" : "false"); }
};

// Takes the first occurrence of the header anywhere in the text. With "[Content]", CR LF and "A",
// the position moves past nine characters, then CR and LF, and splitting starts at "A"; a header
// at the very end leaves an empty rest.
CaptionLines contentLines(std::string_view text)
{
    size_t at = text.find(kContentHeader);
    if (at == std::string_view::npos)
        return {};
    // The header and the two characters behind it, normally its CR LF.
    size_t pos = at + kContentHeader.size();
    for (int skipped = 0; skipped < 2 && pos < text.size(); ++skipped)
        pos += utf8CharLength(text, pos);
    return splitLines(text.substr(std::min(pos, text.size())));
}

// The lines in the file's encoding; a character the encoding cannot hold fails the write, named, rather
// than being stored as "?".
Status writeLines(const std::string& path, const std::vector<std::string>& lines, const TextEncoding& encoding)
{
    // All lines are encoded in memory first, so a failure here leaves the file on disk untouched.
    Result<std::string> bytes = encodeUtf8Lines(lines, encoding);
    if (!bytes) {
        std::string lacking;
        for (const std::string& line : lines)
            lacking += charactersNotHeld(encoding, line);
        return Status::failure("无法写入 " + path + "：字幕文件无法保存这些字符：" + charactersGbkLacks(lacking));
    }
    return writeFileAtomically(path, *bytes);
}

} // namespace

CaptionKind captionKindOf(std::string_view path)
{
    if (endsWithIgnoringCase(path, ".lrc"))
        return CaptionKind::Lyric;
    if (endsWithIgnoringCase(path, ".txt"))
        return CaptionKind::Text;
    return CaptionKind::Project;
}

void ProjectFile::applyTo(ScreenSettings& workingScreen, EffectSettings& workingEffect) const
{
    // The working frame types must be copied into merged before the assignment below, which
    // replaces the whole structure and would otherwise lose them.
    ScreenSettings merged = screen;
    for (int i = 0; i < 3; ++i)
        merged.Screen[i].FrameType = workingScreen.Screen[i].FrameType;
    workingScreen = merged;
    workingEffect = effect;
}

Result<ProjectFile> readLpfFile(const std::string& path)
{
    ProjectFile file;
    auto lines = readUtf8Lines(path, &file.encoding);
    if (!lines)
        return Result<ProjectFile>::failure(lines.error());
    const std::string joined = joinLines(*lines);
    file.screen = storedScreenDefaults();
    file.effect = storedEffectDefaults();
    const IniFile ini = IniFile::fromBytes(joined);
    // Colours can be settled only after both sections are read, because each depends on the
    // ScreenStyle of its own screen.
    visitProjectKeys(file.screen, file.effect, KeyReader{ini});
    // A single-colour screen can only show red.
    for (const ScreenId id : kAllScreens)
        file.effect.Screen[screenIndex(id)].Color =
            drawnColour(file.effect.Screen[screenIndex(id)].Color, file.screen.Screen[screenIndex(id)].ScreenStyle);
    file.lines = contentLines(joined);
    return file;
}

std::string lpfText(const ScreenSettings& screen, const EffectSettings& effect, const CaptionLines& lines)
{
    std::string out;
    visitProjectKeys(screen, effect, KeyWriter{out});
    out += "\r\n";
    out += kContentHeader;
    out += "\r\n";
    out += joinLines(lines);
    return out;
}

Status writeLpfFile(const std::string& path, const ScreenSettings& screen, const EffectSettings& effect,
                    const CaptionLines& lines, const TextEncoding& encoding)
{
    // The finished text is split again so that writeLines can check it line by line; a text
    // setting the encoding cannot hold thus fails the save just as a caption does.
    return writeLines(path, splitLines(lpfText(screen, effect, lines)), encoding);
}

Result<CaptionLines> readLrcFile(const std::string& path, TextEncoding* encoding)
{
    auto lines = readUtf8Lines(path, encoding);
    if (!lines)
        return lines;
    CaptionLines kept;
    for (const auto& raw : *lines) {
        std::string_view line = trimControl(raw);
        if (line.empty())
            continue;
        // A bracket tag that is no time tag ("[" then a digit) gives no row, but header lines such as
        // [ti:] or [offset:] matter to every other player: they stay where they stood, byte for byte.
        bool bracketTag = line.starts_with('[') && line.find(']') != std::string_view::npos;
        // Both brackets are present when bracketTag holds, so line[1] exists; "[]" counts as a
        // header line. "[ti:Song]" is stored raw, "[01:02.00]Hi" is stored trimmed, and so is
        // "[12", which has no closing bracket and is plain text.
        if (bracketTag && !(line.size() > 1 && line[1] >= '0' && line[1] <= '9'))
            kept.push_back(raw);
        else
            kept.emplace_back(line);
    }
    return kept;
}

Result<CaptionLines> readTxtFile(const std::string& path, TextEncoding* encoding)
{
    return readUtf8Lines(path, encoding);
}

Status writeLrcFile(const std::string& path, const CaptionLines& lines, const TextEncoding& encoding)
{
    return writeLines(path, lines, encoding);
}

Status writeTxtFile(const std::string& path, const CaptionLines& lines, const TextEncoding& encoding)
{
    return writeLrcFile(path, lines, encoding);
}

Status saveCaptionFile(const std::string& path, const ScreenSettings& screen, const EffectSettings& effect,
                       const CaptionLines& lines, bool& captionChanged, const TextEncoding& encoding)
{
    Status written = success();
    // Only the project kind stores screen and effect; the other two write the lines alone.
    switch (captionKindOf(path)) {
    case CaptionKind::Lyric: written = writeLrcFile(path, lines, encoding); break;
    case CaptionKind::Text: written = writeTxtFile(path, lines, encoding); break;
    case CaptionKind::Project: written = writeLpfFile(path, screen, effect, lines, encoding); break;
    }
    if (written)
        captionChanged = false;
    return written;
}

namespace {
constexpr ColourChoice kRed{"红色", 255, 0, 0};
constexpr ColourChoice kGreen{"绿色", 0, 128, 0};
constexpr ColourChoice kYellow{"黄色", 255, 255, 0};
// Nameless because colourChoices does not offer it; only captionListColour returns it.
constexpr ColourChoice kOlive{"", 128, 128, 0};
} // namespace

std::vector<ColourChoice> colourChoices(int screenStyle)
{
    if (screenStyle == 0)
        return {kRed};
    return {kRed, kGreen, kYellow};
}

ColourChoice captionListColour(int screenStyle, int color)
{
    const int drawn = drawnColour(color, screenStyle);
    // Any drawn value other than 1 and 2 shows as olive, not as the full yellow that colourChoices
    // offers.
    return drawn == 1 ? kRed : drawn == 2 ? kGreen : kOlive;
}

ImagePlacement previewPlacement(const ScreenSettings& settings, ScreenId screen, int panelWidth, int panelHeight)
{
    const ScreenGeometry& g = settings.Screen[screenIndex(screen)];
    // A 64 pixel wide screen in a 200 pixel panel gets left 68; a 161 pixel one in a 100 pixel
    // panel gets -30, since halving -61 drops the fraction.
    return {(panelWidth - g.ScreenWidth) / 2, (panelHeight - g.ScreenHeight) / 2, g.ScreenWidth, g.ScreenHeight,
            settings.ScreenKind[screenIndex(screen)] != 0};
}
