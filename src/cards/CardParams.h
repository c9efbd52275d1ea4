#pragma once
// The 512-byte parameter block each card keeps about the panel it drives, and the tables that turn the
// dialog's list indices into the link's frame descriptors.

#include "cards/CardPacket.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ScanRow {
    const char* scanText;
    const char* foldText;
    int rowsPerLine;
    uint8_t code; // low four bits the scan lines, high four bits the fold variant
};

// Row of the scan table for a scan list index; indices outside 0..9 give row 0.
const ScanRow& scanRow(int scanMode);
// "同步+单色(桌面)", "同步+双色(桌面)" or "同步+全彩(桌面)" for colour kind 0, 1, anything else.
const char* colourModeText(int colourKind);
// The card's mode byte for a colour mode text: 1, 2 or 8.
uint8_t modeCode(std::string_view colourMode);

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
CardParamsBlock buildCardParams(int frameWidth, int frameHeight, int scanMode, std::string_view colourMode,
                                int dataPolarity, int oePolarity, const CardSettings& settings);
