#include "captions/CaptionFiles.h"

#include "captions/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// The key-value part of a project file: sections and keys matched without regard to case, the first
// occurrence winning.
class ProjectKeys {
public:
    explicit ProjectKeys(const std::vector<AnsiString>& lines)
    {
        for (const auto& raw : lines) {
            std::string_view line = trimControl(raw);
            if (line.starts_with('[')) {
                size_t close = line.find(']');
                sections_.push_back({AnsiString(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)), {}});
                continue;
            }
            size_t eq = line.find('=');
            if (sections_.empty() || eq == std::string_view::npos || line.starts_with(';'))
                continue;
            sections_.back().entries.emplace_back(AnsiString(trimControl(line.substr(0, eq))),
                                                  AnsiString(trimControl(line.substr(eq + 1))));
        }
    }

    std::optional<AnsiString> value(std::string_view section, std::string_view key) const
    {
        for (const auto& s : sections_) {
            if (!equalsIgnoringCase(s.name, section))
                continue;
            for (const auto& [k, v] : s.entries)
                if (equalsIgnoringCase(k, key))
                    return v;
        }
        return std::nullopt;
    }

private:
    struct Section {
        AnsiString name;
        std::vector<std::pair<AnsiString, AnsiString>> entries;
    };
    std::vector<Section> sections_;
};

std::optional<int32_t> parseInt(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

struct IntRule {
    int32_t fallback;
    int32_t low;
    int32_t high;
};
constexpr int32_t kAny = 0; // low == high == kAny: no range

int32_t readInt(const ProjectKeys& keys, const char* section, const std::string& key, IntRule rule)
{
    auto text = keys.value(section, key);
    auto value = text ? parseInt(*text) : std::nullopt;
    if (!value)
        return rule.fallback;
    if (rule.low == kAny && rule.high == kAny)
        return *value;
    return std::clamp(*value, rule.low, rule.high);
}

std::string numbered(const char* key, int digit) { return key + std::to_string(digit); }

// Per-screen keys of [ScreenParam] with the reader's defaults and the parameter dialog's ranges.
struct GeometryKey {
    const char* name;
    int32_t ScreenGeometry::*field;
    std::array<IntRule, 3> rule;
};
const std::array<GeometryKey, 6> kGeometryKeys{{
    {"ScreenWidth", &ScreenGeometry::ScreenWidth, {{{256, 64, 2048}, {32, 16, 128}, {256, 64, 784}}}},
    {"ScreenHeight", &ScreenGeometry::ScreenHeight, {{{32, 16, 128}, {256, 64, 784}, {32, 16, 128}}}},
    {"ScreenStyle", &ScreenGeometry::ScreenStyle, {{{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}}},
    {"ScanStyle", &ScreenGeometry::ScanStyle, {{{0, 0, 9}, {0, 0, 9}, {0, 0, 9}}}},
    {"DataPol", &ScreenGeometry::DataPol, {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}},
    {"OePol", &ScreenGeometry::OePol, {{{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}}},
}};

// Integer keys of [FontEffect] per screen, in the written order after Font and around Zjj.
struct EffectKey {
    const char* name;
    int32_t ScreenEffect::*field;
    IntRule rule;
};
const std::array<EffectKey, 7> kEffectKeysBeforeZjj{{
    {"Color", &ScreenEffect::Color, {1, 1, 3}},
    {"Bold", &ScreenEffect::Bold, {0, kAny, kAny}},
    {"Italic", &ScreenEffect::Italic, {0, kAny, kAny}},
    {"Row", &ScreenEffect::Row, {1, 1, 2}},
    {"AutoSize", &ScreenEffect::AutoSize, {3, 1, 3}},
    {"SizeWidth", &ScreenEffect::SizeWidth, {24, 1, 128}},
    {"SizeHeight", &ScreenEffect::SizeHeight, {24, 1, 128}},
}};
const std::array<EffectKey, 3> kEffectKeysAfterZjj{{
    {"Effect", &ScreenEffect::Effect, {0, 0, 5}},
    {"Speed", &ScreenEffect::Speed, {1, 1, 10}},
    {"RollStay", &ScreenEffect::RollStay, {1, 0, 5}},
}};

struct GlobalEffectKey {
    const char* name;
    int32_t EffectSettings::*field;
    IntRule rule;
};
const std::array<GlobalEffectKey, 4> kGlobalEffectKeys{{
    {"AutoPara", &EffectSettings::AutoPara, {0, kAny, kAny}},
    {"ParaLen", &EffectSettings::ParaLen, {2, 2, 60}},
    {"Align", &EffectSettings::Align, {1, 1, 3}},
    {"Jump", &EffectSettings::Jump, {1, 1, 2}},
}};

constexpr const char* kScreenSection = "ScreenParam";
constexpr const char* kEffectSection = "FontEffect";
constexpr std::string_view kContentHeader = "[Content]";

uint8_t readZjj(const ProjectKeys& keys, const std::string& key)
{
    auto text = keys.value(kEffectSection, key);
    if (!text)
        return 0;
    if (equalsIgnoringCase(*text, "true"))
        return 1;
    auto value = parseInt(*text);
    return value && *value != 0 ? 1 : 0;
}

void readSettings(const ProjectKeys& keys, ScreenSettings& screen, EffectSettings& effect)
{
    screen.Com = readInt(keys, kScreenSection, "Com", {0, kAny, kAny});
    screen.Rate = readInt(keys, kScreenSection, "Rate", {3, 0, 6});
    for (int i = 0; i < 3; ++i) {
        int digit = kScreens[i].settingsDigit;
        auto kind = keys.value(kScreenSection, numbered("ScreenKind", digit));
        screen.ScreenKind[i] = kind && *kind == "1" ? 1 : 0;
        screen.Flash[i] = readInt(keys, kScreenSection, numbered("Flash", digit), {1, kAny, kAny});
        for (const auto& k : kGeometryKeys)
            screen.Screen[i].*k.field = readInt(keys, kScreenSection, numbered(k.name, digit), k.rule[i]);
    }

    for (const auto& k : kGlobalEffectKeys)
        effect.*k.field = readInt(keys, kEffectSection, k.name, k.rule);
    for (int i = 0; i < 3; ++i) {
        int digit = kScreens[i].settingsDigit;
        ScreenEffect& e = effect.Screen[i];
        auto font = keys.value(kEffectSection, numbered("Font", digit));
        e.Font = font ? ansiToUtf8Lossy(*font) : "宋体";
        for (const auto& k : kEffectKeysBeforeZjj)
            e.*k.field = readInt(keys, kEffectSection, numbered(k.name, digit), k.rule);
        e.Zjj = readZjj(keys, numbered("Zjj", digit));
        for (const auto& k : kEffectKeysAfterZjj)
            e.*k.field = readInt(keys, kEffectSection, numbered(k.name, digit), k.rule);
        // A single-colour screen can only show red.
        if (screen.Screen[i].ScreenStyle == 0)
            e.Color = 1;
    }
}

CaptionLines contentLines(std::string_view text)
{
    size_t at = text.find(kContentHeader);
    if (at == std::string_view::npos)
        return {};
    // The header and the two characters behind it, normally its CR LF.
    size_t pos = at + kContentHeader.size();
    for (int skipped = 0; skipped < 2 && pos < text.size(); ++skipped)
        pos += ansiCharLength(text, pos);
    return splitLines(text.substr(std::min(pos, text.size())));
}

void addLine(AnsiString& out, std::string_view key, std::string_view value)
{
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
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
    ScreenSettings merged = screen;
    for (int i = 0; i < 3; ++i)
        merged.Screen[i].FrameType = workingScreen.Screen[i].FrameType;
    workingScreen = merged;
    workingEffect = effect;
}

Result<ProjectFile> readLpfFile(const std::string& path)
{
    auto text = readAnsiText(path);
    if (!text)
        return Result<ProjectFile>::failure(text.error());
    auto lines = splitLines(*text);
    ProjectFile file;
    readSettings(ProjectKeys(lines), file.screen, file.effect);
    file.lines = contentLines(joinLines(lines));
    return file;
}

AnsiString lpfText(const ScreenSettings& screen, const EffectSettings& effect, const CaptionLines& lines)
{
    AnsiString out = "[ScreenParam]\r\n";
    addLine(out, "Com", std::to_string(screen.Com));
    addLine(out, "Rate", std::to_string(screen.Rate));
    for (int i = 0; i < 3; ++i)
        addLine(out, numbered("ScreenKind", kScreens[i].settingsDigit), screen.ScreenKind[i] ? "1" : "0");
    for (int i = 0; i < 3; ++i)
        addLine(out, numbered("Flash", kScreens[i].settingsDigit), std::to_string(screen.Flash[i]));
    for (int i = 0; i < 3; ++i)
        for (const auto& k : kGeometryKeys)
            addLine(out, numbered(k.name, kScreens[i].settingsDigit), std::to_string(screen.Screen[i].*k.field));
    out += "\r\n[FontEffect]\r\n";
    for (const auto& k : kGlobalEffectKeys)
        addLine(out, k.name, std::to_string(effect.*k.field));
    for (int i = 0; i < 3; ++i) {
        int digit = kScreens[i].settingsDigit;
        const ScreenEffect& e = effect.Screen[i];
        addLine(out, numbered("Font", digit), utf8ToAnsiLossy(e.Font));
        for (const auto& k : kEffectKeysBeforeZjj)
            addLine(out, numbered(k.name, digit), std::to_string(e.*k.field));
        addLine(out, numbered("Zjj", digit), e.Zjj ? "true" : "false");
        for (const auto& k : kEffectKeysAfterZjj)
            addLine(out, numbered(k.name, digit), std::to_string(e.*k.field));
    }
    out += "\r\n[Content]\r\n";
    out += joinLines(lines);
    return out;
}

Status writeLpfFile(const std::string& path, const ScreenSettings& screen, const EffectSettings& effect,
                    const CaptionLines& lines)
{
    return writeFileAtomically(path, lpfText(screen, effect, lines));
}

Result<CaptionLines> readLrcFile(const std::string& path)
{
    auto lines = readAnsiLines(path);
    if (!lines)
        return lines;
    CaptionLines kept;
    for (const auto& raw : *lines) {
        std::string_view line = trimControl(raw);
        if (line.empty())
            continue;
        // A bracket tag stays only when it is a time tag: "[" then a digit.
        bool bracketTag = line.starts_with('[') && line.find(']') != std::string_view::npos;
        if (bracketTag && !(line.size() > 1 && line[1] >= '0' && line[1] <= '9'))
            continue;
        kept.emplace_back(line);
    }
    return kept;
}

Result<CaptionLines> readTxtFile(const std::string& path) { return readAnsiLines(path); }

Status writeLrcFile(const std::string& path, const CaptionLines& lines)
{
    return writeFileAtomically(path, joinLines(lines));
}

Status writeTxtFile(const std::string& path, const CaptionLines& lines) { return writeLrcFile(path, lines); }

Status saveCaptionFile(const std::string& path, const ScreenSettings& screen, const EffectSettings& effect,
                       const CaptionLines& lines, bool& captionChanged)
{
    Status written = success();
    switch (captionKindOf(path)) {
    case CaptionKind::Lyric: written = writeLrcFile(path, lines); break;
    case CaptionKind::Text: written = writeTxtFile(path, lines); break;
    case CaptionKind::Project: written = writeLpfFile(path, screen, effect, lines); break;
    }
    if (written)
        captionChanged = false;
    return written;
}

namespace {
constexpr ColourChoice kRed{"红色", 255, 0, 0};
constexpr ColourChoice kGreen{"绿色", 0, 128, 0};
constexpr ColourChoice kYellow{"黄色", 255, 255, 0};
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
    if (screenStyle == 0 || color == 1)
        return kRed;
    return color == 2 ? kGreen : kOlive;
}

ImagePlacement previewPlacement(const ScreenSettings& settings, ScreenId screen, int panelWidth, int panelHeight)
{
    const ScreenGeometry& g = settings.Screen[screenIndex(screen)];
    return {(panelWidth - g.ScreenWidth) / 2, (panelHeight - g.ScreenHeight) / 2, g.ScreenWidth, g.ScreenHeight,
            settings.ScreenKind[screenIndex(screen)] != 0};
}
