#include "app/ConfigFile.h"

#include "platform/Ansi.h"
#include "screens/Screens.h"
#include "screens/SettingsKeys.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kScreenParam = "ScreenParam";
constexpr const char* kFontEffect = "FontEffect";
constexpr const char* kGuanggao = "Guanggao";
constexpr const char* kOptions = "Options";

// One list of keys per section serves reading and writing, so the two cannot drift apart. A reader starts
// from the defaults and keeps a field's value when its key is missing or unreadable.
struct Reader {
    const IniFile& ini;
    const char* section;

    void integer(const std::string& key, int32_t& field, IntRange range = kAnyValue)
    {
        field = range.clamp(ini.readInteger(section, key, field));
    }
    template <typename Flag>
    void useFlag(const std::string& key, Flag& field)
    {
        field = ini.readUseFlag(section, key) ? 1 : 0;
    }
    template <typename Flag>
    void boolean(const std::string& key, Flag& field)
    {
        field = ini.readBool(section, key, field != 0) ? 1 : 0;
    }
    void text(const std::string& key, std::string& field)
    {
        if (const auto v = ini.value(section, key))
            field = ansiToUtf8Lossy(*v);
    }
    void frameType(const std::string& key, int32_t& field) { integer(key, field); }
    void spacingFlag(const std::string& key, uint8_t& field) { boolean(key, field); }
};

struct Writer {
    IniFile& ini;
    const char* section;

    void integer(const std::string& key, int32_t field, IntRange = kAnyValue) { ini.writeInteger(section, key, field); }
    template <typename Flag>
    void useFlag(const std::string& key, Flag field)
    {
        ini.writeBool(section, key, field != 0);
    }
    template <typename Flag>
    void boolean(const std::string& key, Flag field)
    {
        ini.writeBool(section, key, field != 0);
    }
    void text(const std::string& key, const std::string& field) { ini.writeString(section, key, utf8ToAnsiLossy(field)); }
    void frameType(const std::string& key, int32_t field) { integer(key, field); }
    void spacingFlag(const std::string& key, uint8_t field) { boolean(key, field); }
};

template <typename S, typename V>
void visitAdvert(S& s, V&& v)
{
    v.boolean("OneTwo", s.oneRow);
    v.integer("zit", s.fontIndex, IntRange{-1, kAnyValue.max});
    v.integer("yans", s.colourIndex);
    v.integer("dax", s.sizeIndex, kAdvertSizeIndexRange);
    v.boolean("zut", s.bold);
    v.boolean("xiet", s.italic);
    v.integer("tej", s.effect, kEffectRange);
    v.integer("sud", s.speed, kSpeedRange);
    v.integer("tingl", s.pause, kRollStayRange);
    v.text("hang1", s.line1);
    v.text("hang2", s.line2);
    v.boolean("play", s.playAfterDisconnect);
}

template <typename S, typename V>
void visitOptions(S& s, V&& v)
{
    v.integer("AutoPlayLoopMode", s.playMode);
    v.integer("AutoPlayTimeFile", s.fileGap, kPlayGapRange);
    v.integer("AutoPlayTimeText", s.captionGap, kPlayGapRange);
    v.useFlag("AutoPlayCaption", s.autoCaption);
    v.text("LastOpenFile", s.lastPlaylist);
}

std::string cardKey(ScreenId id, const std::string& rest)
{
    return std::string("mac_") + screenInfo(id).letter + rest;
}

StoredCardList readCards(const IniFile& ini, ScreenId id)
{
    StoredCardList list;
    const int count = IntRange{0, kMaxCards}.clamp(ini.readInteger(kScreenParam, cardKey(id, "_count"), 0));
    list.cards.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto& card = list.cards[size_t(i)];
        const std::string n = std::to_string(i);
        card.line = ansiToUtf8Lossy(ini.readString(kScreenParam, cardKey(id, n), ""));
        ini.readRecord(kScreenParam, cardKey(id, n + "buf"), card.record);
    }
    return list;
}

void writeCards(IniFile& ini, ScreenId id, const StoredCardList& list)
{
    const int count = int(std::min<size_t>(list.cards.size(), kMaxCards));
    ini.writeInteger(kScreenParam, cardKey(id, "_count"), count);
    for (int i = 0; i < count; ++i) {
        const auto& card = list.cards[size_t(i)];
        const std::string n = std::to_string(i);
        ini.writeString(kScreenParam, cardKey(id, n), utf8ToAnsiLossy(card.line));
        ini.writeRecord(kScreenParam, cardKey(id, n + "buf"), card.record);
    }
}

} // namespace

ConfigState readConfig(const IniFile& ini)
{
    ConfigState st;
    st.LightLevel = kLightRange.clamp(ini.readInteger(kScreenParam, "Light", st.LightLevel));
    visitScreenSettings(st.screens, Reader{ini, kScreenParam});
    for (const ScreenId id : kAllScreens)
        st.cards[screenIndex(id)] = readCards(ini, id);
    visitEffectSettings(st.effects, Reader{ini, kFontEffect});
    visitAdvert(st.advert, Reader{ini, kGuanggao});
    // The colour list is rebuilt at the first show; an index it does not hold selects its first entry.
    if (st.advert.colourIndex < 0 || st.advert.colourIndex > 2)
        st.advert.colourIndex = 0;
    visitOptions(st.options, Reader{ini, kOptions});
    // Four entries: a larger index selects the first, a negative one selects none.
    if (st.options.playMode >= 4)
        st.options.playMode = 0;
    else if (st.options.playMode < 0)
        st.options.playMode = -1;
    return st;
}

Result<ConfigState> loadConfig(const std::string& path)
{
    const auto ini = IniFile::load(path);
    if (!ini)
        return Result<ConfigState>::failure(ini.error());
    return readConfig(*ini);
}

ConfigState readConfig(const std::string& path) { return loadConfig(path).valueOr({}); }

void storeConfig(IniFile& ini, const ConfigState& state)
{
    ini.writeInteger(kScreenParam, "Light", state.LightLevel);
    visitScreenSettings(state.screens, Writer{ini, kScreenParam});
    for (const ScreenId id : kAllScreens)
        writeCards(ini, id, state.cards[screenIndex(id)]);
    visitEffectSettings(state.effects, Writer{ini, kFontEffect});
    visitAdvert(state.advert, Writer{ini, kGuanggao});
    visitOptions(state.options, Writer{ini, kOptions});
}

Status writeConfig(const std::string& path, const ConfigState& state)
{
    auto ini = IniFile::load(path);
    // Saving over a file that could not be read would lose the keys and sections kept for others.
    if (!ini)
        return Status::failure("设置未保存，" + ini.error());
    storeConfig(ini.value(), state);
    const Status saved = ini->save(path);
    if (!saved)
        return Status::failure("设置未保存，" + saved.error());
    return success();
}
