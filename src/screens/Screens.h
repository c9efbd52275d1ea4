#pragma once
// The three signs are fixed roles; everything per screen is written once with the screen as data.

#include <array>
#include <cstdint>

enum class ScreenId { Horizontal = 0, Vertical = 1, Small = 2 };

struct ScreenInfo {
    ScreenId id;
    const char* suffix;      // "_h": file names and control names
    char letter;             // 'h'
    int settingsDigit;       // 1: settings keys and control names (ScreenWidth1, Image1)
    int cardRole;            // 0: the role byte cards report
    uint16_t hostPort;       // 50001: the program's endpoint
    uint16_t cardPort;       // 60001: where the cards listen
    const char* name;        // "横屏" (UTF-8)
};

inline constexpr std::array<ScreenInfo, 3> kScreens{{
    {ScreenId::Horizontal, "_h", 'h', 1, 0, 50001, 60001, "横屏"},
    {ScreenId::Vertical, "_s", 's', 2, 1, 50002, 60002, "纵屏"},
    {ScreenId::Small, "_x", 'x', 3, 2, 50003, 60003, "小屏"},
}};

inline constexpr const ScreenInfo& screenInfo(ScreenId id) { return kScreens[static_cast<int>(id)]; }
inline constexpr int screenIndex(ScreenId id) { return static_cast<int>(id); }
inline constexpr std::array<ScreenId, 3> kAllScreens{ScreenId::Horizontal, ScreenId::Vertical, ScreenId::Small};
