#pragma once
// What the files that keep the screen and effect settings (Config.ini and the project files) share: the
// ranges a value read is kept to and the defaults a missing key takes.

#include "screens/Settings.h"

#include <array>
#include <cstdint>

struct IntRange {
    int32_t min;
    int32_t max;
    int32_t clamp(int32_t v) const { return v < min ? min : (v > max ? max : v); }
};

// The ranges of the controls that set each value.
inline constexpr IntRange kRateRange{0, 6};           // packet-interval list "0" ... "100"
inline constexpr std::array<IntRange, 3> kScreenWidthRange{{{64, 2048}, {16, 128}, {64, 784}}};
inline constexpr std::array<IntRange, 3> kScreenHeightRange{{{16, 128}, {64, 784}, {16, 128}}};
inline constexpr IntRange kScreenStyleRange{0, 2};    // single, two, three colours
inline constexpr IntRange kScanStyleRange{0, 9};      // the ten scan modes
inline constexpr IntRange kPolarityRange{0, 1};       // data and OE polarity lists
inline constexpr IntRange kParaLenRange{2, 60};
inline constexpr IntRange kCharSizeRange{1, 128};
inline constexpr IntRange kEffectRange{0, 5};         // the six effects
inline constexpr IntRange kSpeedRange{1, 10};
inline constexpr IntRange kRollStayRange{0, 5};

// The defaults a missing key takes.
ScreenSettings storedScreenDefaults();
EffectSettings storedEffectDefaults();
