#pragma once
// The 512-byte parameter block each card keeps about the panel it drives, and the tables that turn the
// dialog's list indices into the link's frame descriptors.

#include "cards/CardPacket.h"
#include "screens/ScreenModes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ScanRow {
    const char* scanText;
    const char* foldText;
    int rowsPerLine;
    uint8_t code; // low four bits the scan lines, high four bits the fold variant
};

// Row of the scan table: the dialog's texts, the rows per line and the card's code of the mode.
const ScanRow& scanRow(ScanMode mode);
// The mode whose texts these are; nothing for a pair outside the table.
std::optional<ScanMode> scanModeOfTexts(std::string_view scanText, std::string_view foldText);
// "同步+单色(桌面)", "同步+双色(桌面)" or "同步+全彩(桌面)".
const char* colourModeText(ColourKind kind);
// The card's mode byte: 1, 2 or 8.
uint8_t modeCode(ColourKind kind);

// The constant card settings the block carries (UTF-8 texts; name and tag go to the card in GBK).
struct CardSettings {
    std::string name;
    std::string ip;
    std::string colourOrder;
    std::string panelMode;
    std::string signalLevel;
    std::string ratingText;
    std::string tag;
    std::array<uint8_t, 31> fixed{};
};

// frameWidth/frameHeight are the link's frame descriptors (for the vertical screen already exchanged).
CardParamsBlock buildCardParams(int frameWidth, int frameHeight, ScanMode scanMode, ColourKind colourKind,
                                int dataPolarity, int oePolarity, const CardSettings& settings);
