#pragma once
// The keys of the screen-parameter and text-effect sets, shared by Config.ini and the project files. One
// list serves reading and writing. A visitor has integer(key, field, range), useFlag, text, and the two
// places where the files differ: frameType (project files leave it out) and spacingFlag (Config.ini writes
// Zjj as 1/0, project files as true/false).

#include "screens/Screens.h"
#include "screens/StoredSettings.h"

#include <limits>
#include <string>

inline constexpr IntRange kAnyValue{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

inline std::string withDigit(const char* key, ScreenId id)
{
    return key + std::to_string(screenInfo(id).settingsDigit);
}

// S is ScreenSettings or const ScreenSettings: the same list reads and writes.
template <typename S, typename V>
void visitScreenSettings(S& s, V&& v)
{
    v.integer("Com", s.Com);
    v.integer("Rate", s.Rate, kRateRange);
    for (const ScreenId id : kAllScreens)
        v.useFlag(withDigit("ScreenKind", id), s.ScreenKind[screenIndex(id)]);
    for (const ScreenId id : kAllScreens)
        v.integer(withDigit("Flash", id), s.Flash[screenIndex(id)]);
    for (const ScreenId id : kAllScreens) {
        auto& g = s.Screen[screenIndex(id)];
        v.integer(withDigit("ScreenWidth", id), g.ScreenWidth, kScreenWidthRange[screenIndex(id)]);
        v.integer(withDigit("ScreenHeight", id), g.ScreenHeight, kScreenHeightRange[screenIndex(id)]);
        v.integer(withDigit("ScreenStyle", id), g.ScreenStyle, kScreenStyleRange);
        v.integer(withDigit("ScanStyle", id), g.ScanStyle, kScanStyleRange);
        v.integer(withDigit("DataPol", id), g.DataPol, kPolarityRange);
        v.integer(withDigit("OePol", id), g.OePol, kPolarityRange);
        v.frameType(withDigit("FrameType", id), g.FrameType);
    }
}

template <typename S, typename V>
void visitEffectSettings(S& s, V&& v)
{
    v.integer("AutoPara", s.AutoPara);
    v.integer("ParaLen", s.ParaLen, kParaLenRange);
    v.integer("Align", s.Align);
    v.integer("Jump", s.Jump);
    for (const ScreenId id : kAllScreens) {
        auto& e = s.Screen[screenIndex(id)];
        v.text(withDigit("Font", id), e.Font);
        v.integer(withDigit("Color", id), e.Color);
        v.integer(withDigit("Bold", id), e.Bold);
        v.integer(withDigit("Italic", id), e.Italic);
        v.integer(withDigit("Row", id), e.Row);
        v.integer(withDigit("AutoSize", id), e.AutoSize);
        v.integer(withDigit("SizeWidth", id), e.SizeWidth, kCharSizeRange);
        v.integer(withDigit("SizeHeight", id), e.SizeHeight, kCharSizeRange);
        v.spacingFlag(withDigit("Zjj", id), e.Zjj);
        v.integer(withDigit("Effect", id), e.Effect, kEffectRange);
        v.integer(withDigit("Speed", id), e.Speed, kSpeedRange);
        v.integer(withDigit("RollStay", id), e.RollStay, kRollStayRange);
    }
}

