#include "cards/CardParams.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::array<ScanRow, kScanModes> kScanTable{{
    {"16扫", "直行", 16, 0x10},
    {"8扫", "直行", 8, 0x08},
    {"8扫", "8列上折1次", 16, 0x18},
    {"8扫", "8列下折1次", 16, 0x28},
    {"4扫", "8列上折1次", 8, 0x14},
    {"4扫", "8列下折1次", 8, 0x24},
    {"4扫", "8列上折3次", 16, 0x34},
    {"4扫", "8列下折3次", 16, 0x44},
    {"4扫", "16列上折1次", 8, 0x54},
    {"4扫", "16列下折1次", 8, 0x64},
}};

constexpr const char* kSingle = "同步+单色(桌面)";
constexpr const char* kDual = "同步+双色(桌面)";
constexpr const char* kFull = "同步+全彩(桌面)";

void putU16(CardParamsBlock& b, size_t at, uint32_t value)
{
    b[at] = static_cast<uint8_t>(value & 0xFF);
    b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Four decimal numbers split at the dots; a part that is not a number gives 0.
std::array<uint8_t, 4> ipBytes(std::string_view text)
{
    std::array<uint8_t, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        unsigned value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        out[i] = static_cast<uint8_t>(value);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return out;
}

} // namespace

const ScanRow& scanRow(ScanMode mode) { return kScanTable[static_cast<size_t>(scanIndexOf(mode))]; }

std::optional<ScanMode> scanModeOfTexts(std::string_view scanText, std::string_view foldText)
{
    for (int i = 0; i < kScanModes; ++i)
        if (scanText == kScanTable[i].scanText && foldText == kScanTable[i].foldText)
            return static_cast<ScanMode>(i);
    return std::nullopt;
}

const char* colourModeText(ColourKind kind)
{
    switch (kind) {
    case ColourKind::Single: return kSingle;
    case ColourKind::Dual: return kDual;
    case ColourKind::Full: break;
    }
    return kFull;
}

uint8_t modeCode(ColourKind kind)
{
    switch (kind) {
    case ColourKind::Single: return 1;
    case ColourKind::Dual: return 2;
    case ColourKind::Full: break;
    }
    return 8;
}

CardParamsBlock buildCardParams(int frameWidth, int frameHeight, ScanMode scanMode, ColourKind colourKind,
                                int dataPolarity, int oePolarity, const CardSettings& s)
{
    CardParamsBlock b{};
    putU16(b, 0, static_cast<uint32_t>(frameWidth / 8));
    putU16(b, 2, static_cast<uint32_t>(frameHeight));
    b[4] = scanRow(scanMode).code;
    b[5] = static_cast<uint8_t>((s.colourOrder != "R+G" ? 0x01 : 0) | (s.panelMode != "正常" ? 0x10 : 0));
    b[6] = modeCode(colourKind);
    b[7] = static_cast<uint8_t>(oePolarity);
    b[8] = s.signalLevel == "高" ? 1 : 0;
    b[9] = 0;
    b[10] = static_cast<uint8_t>(dataPolarity);
    b[11] = s.ratingText == "4M" ? 0 : s.ratingText == "5M" ? 1 : 2;
    b[12] = 1;
    if (!s.ip.empty()) {
        auto ip = ipBytes(s.ip);
        std::copy(ip.begin(), ip.end(), b.begin() + 16);
    }
    b[24] = s.fixed[0];
    b[82] = s.fixed[1];
    std::copy(s.fixed.begin() + 2, s.fixed.end(), b.begin() + 87);

    AnsiString name = utf8ToAnsiLossy(s.name);
    size_t n = std::min<size_t>(name.size(), 20);
    b[116] = static_cast<uint8_t>(n);
    std::copy_n(name.begin(), n, b.begin() + 117);
    AnsiString tag = utf8ToAnsiLossy(s.tag);
    std::copy_n(tag.begin(), std::min<size_t>(tag.size(), 6), b.begin() + 137);

    b[508] = 0x55;
    b[509] = 0xAA;
    b[510] = 0x55;
    b[511] = 0xAA;
    return b;
}
