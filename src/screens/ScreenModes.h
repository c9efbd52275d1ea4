#pragma once
// How a screen's cards light and scan their panel. The settings keep them as the dialogs' list indices
// and the dialogs show them as texts; everything that renders or sends compares these instead, so a
// changed label never changes what a card gets.

#include <cstdint>

enum class ColourKind { Single, Dual, Full };

// ScreenStyle of the settings (the colour list's index): 0 single, 1 dual, anything else full colour.
inline constexpr ColourKind colourKindOf(int32_t stored)
{
    return stored == 0 ? ColourKind::Single : stored == 1 ? ColourKind::Dual : ColourKind::Full;
}

// The scan list's entries in its order: scan lines, then the fold of the panel's columns.
enum class ScanMode {
    Lines16,
    Lines8,
    Lines8Fold8Up1,
    Lines8Fold8Down1,
    Lines4Fold8Up1,
    Lines4Fold8Down1,
    Lines4Fold8Up3,
    Lines4Fold8Down3,
    Lines4Fold16Up1,
    Lines4Fold16Down1,
};
inline constexpr int kScanModes = 10;

// ScanStyle of the settings (the scan list's index); an index outside the list gives its first entry.
inline constexpr ScanMode scanModeOf(int32_t stored)
{
    return stored >= 0 && stored < kScanModes ? static_cast<ScanMode>(stored) : ScanMode::Lines16;
}
inline constexpr int scanIndexOf(ScanMode mode) { return static_cast<int>(mode); }
