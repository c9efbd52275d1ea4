/*
 * Builds the values that missing keys take. They are set field by field because the zeros in
 * Settings.h will not do: a width or speed of 0 lies below its range.
 */
#include "screens/StoredSettings.h"

ScreenSettings storedScreenDefaults()
{
    ScreenSettings s;
    s.Com = 0;
    s.Rate = 3;
    s.ScreenKind = {0, 0, 0};
    s.Flash = {1, 1, 1};
    // Width, then height, by screen index. The vertical screen swaps them: 256 would exceed its
    // width limit of 128.
    const std::array<std::pair<int32_t, int32_t>, 3> sizes{{{256, 32}, {32, 256}, {256, 32}}};
    for (size_t i = 0; i < 3; ++i) {
        ScreenGeometry& g = s.Screen[i];
        g.ScreenWidth = sizes[i].first;
        g.ScreenHeight = sizes[i].second;
        g.ScreenStyle = 0;
        g.ScanStyle = 0;
        g.DataPol = 0;
        g.OePol = 1;
        g.FrameType = 0;
    }
    return s;
}

EffectSettings storedEffectDefaults()
{
    EffectSettings s;
    s.AutoPara = 0;
    s.ParaLen = 2;
    s.Align = 1;
    s.Jump = 1;
    for (ScreenEffect& e : s.Screen) {
        e.Font = "宋体";
        e.Color = 1;
        e.Bold = 0;
        e.Italic = 0;
        e.Row = 1;
        e.AutoSize = 3;
        e.SizeWidth = 24;
        e.SizeHeight = 24;
        e.Zjj = 0;
        e.Effect = 0;
        e.Speed = 1;
        e.RollStay = 1;
    }
    return s;
}
