#pragma once
// Config.ini: the sections ScreenParam, FontEffect, Guanggao and Options, read once at the first show and
// written once when the main window closes. Other sections (the preview windows' Show) and keys no longer
// written (cards beyond the current count) stay in the file untouched.
//
// Texts are UTF-8 here and GBK in the file. Values outside the ranges the dialogs can set are kept to those
// ranges when read, so that a hand-edited file cannot feed a huge bitmap or an index past a list's end.

#include "cards/CardRecord.h"
#include "platform/IniFile.h"
#include "platform/Result.h"
#include "screens/StoredSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>


// The ranges of the controls that set the values only Config.ini holds.
inline constexpr IntRange kLightRange{0, 16};
inline constexpr IntRange kAdvertSizeIndexRange{-1, 42}; // "8" ... "50"; -1 when a size was typed
inline constexpr IntRange kPlayGapRange{0, 72000};    // tenths of a second

// One card of a screen: its card-list line and its table record.
struct StoredCard {
    std::string line; // CardListLine text
    CardRecord record{};
    bool operator==(const StoredCard&) const = default;
};

// ListBox_h/_s/_x with CardTable_h/_s/_x: cards[i] is list line i and table record i. At most 100.
struct StoredCardList {
    std::vector<StoredCard> cards;
    bool operator==(const StoredCardList&) const = default;
};

// The advert dialog's controls (section Guanggao).
struct AdvertStore {
    bool oneRow = true;             // OneTwo: RadioButtonRow1A checked, else RadioButtonRow1B
    int32_t fontIndex = 0;          // zit: ComboBox1 item index (-1 none)
    int32_t colourIndex = 0;        // yans: ColorBox1 item index, 0 to 2
    int32_t sizeIndex = 12;         // dax: ComboBoxSize item index (12 = "20")
    bool bold = false;              // zut: CheckBoxBold1
    bool italic = false;            // xiet: CheckBoxItalic1
    int32_t effect = 1;             // tej: ComboBoxEffect1 item index
    int32_t speed = 8;              // sud: UpDownSpeed1 position
    int32_t pause = 0;              // tingl: UpDownStay1 position
    std::string line1 = "KorvaneTellura"; // hang1: Edit1
    std::string line2 = "KorvaneTellura"; // hang2: Edit2
    bool playAfterDisconnect = true; // play: CheckBoxPlay
    bool operator==(const AdvertStore&) const = default;
};

// The playlist page's play options and the last playlist (section Options).
struct OptionsStore {
    int32_t playMode = 0;     // AutoPlayLoopMode: ComboBoxPlayMode item index, -1 = no entry
    int32_t fileGap = 10;     // AutoPlayTimeFile: UpDown1 position
    int32_t captionGap = 5;   // AutoPlayTimeText: UpDown2 position
    bool autoCaption = false; // AutoPlayCaption: CheckBoxAutoCaption
    std::string lastPlaylist; // LastOpenFile: PlaylistPath at close, reopened at the first show
    bool operator==(const OptionsStore&) const = default;
};

struct ConfigState {
    int32_t LightLevel = 0;
    ScreenSettings screens = storedScreenDefaults();
    std::array<StoredCardList, 3> cards; // by screenIndex()
    EffectSettings effects = storedEffectDefaults();
    AdvertStore advert;
    OptionsStore options;
    bool operator==(const ConfigState&) const = default;
};

// Config.ini in the program folder appDir (which ends with "/").
inline std::string configFilePath(const std::string& appDir) { return appDir + "Config.ini"; }

// A missing file gives the defaults; one that exists but cannot be read is an error naming it.
Result<ConfigState> loadConfig(const std::string& path);
// loadConfig, or the defaults when the file cannot be read.
ConfigState readConfig(const std::string& path);
ConfigState readConfig(const IniFile& ini);

// Sets every key of the four sections, in their order, on ini.
void storeConfig(IniFile& ini, const ConfigState& state);
// Opens the existing file (keeping what it does not write), sets every key and saves atomically. On failure
// the old file is whole and the error text is for the operator.
Status writeConfig(const std::string& path, const ConfigState& state);
