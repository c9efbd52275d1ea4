#pragma once
// The screen-parameter and text-effect sets. The main window holds the defaults (filled from Config.ini);
// TParamForm and TFontForm hold the working copies that the renderers, the link and the dialogs use.
// Per-screen values are arrays indexed by screenIndex(); the settings keys carry the digit 1, 2, 3.

#include <array>
#include <cstdint>
#include <string>

struct ScreenGeometry {
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t ScreenStyle = 0; // colour kind: 0 single, 1 two colours, 2 three colours
    int32_t ScanStyle = 0;
    int32_t DataPol = 0;
    int32_t OePol = 0;
    int32_t FrameType = 0;
    bool operator==(const ScreenGeometry&) const = default;
};

struct ScreenSettings {
    int32_t Com = 0;
    int32_t Rate = 0;
    std::array<uint8_t, 3> ScreenKind{}; // non-zero = the screen is used
    std::array<int32_t, 3> Flash{};      // text direction: 1 horizontal text, otherwise vertical
    std::array<ScreenGeometry, 3> Screen{};
    bool operator==(const ScreenSettings&) const = default;
};

struct ScreenEffect {
    int32_t Row = 0;
    std::string Font; // face name as the dialogs offer it (UTF-8), e.g. "宋体"
    int32_t Color = 0;
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t AutoSize = 0;
    int32_t SizeWidth = 0;
    int32_t SizeHeight = 0;
    uint8_t Zjj = 0; // even letter spacing
    int32_t Effect = 0;
    int32_t Speed = 0;
    int32_t RollStay = 0;
    bool operator==(const ScreenEffect&) const = default;
};

struct EffectSettings {
    int32_t AutoPara = 0;
    int32_t ParaLen = 0;
    int32_t Align = 0;
    int32_t Jump = 0;
    std::array<ScreenEffect, 3> Screen{};
    bool operator==(const EffectSettings&) const = default;
};
