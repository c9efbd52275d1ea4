#pragma once
// The colour a screen draws. A single-colour card lights only its red plane: a caption drawn in any other
// colour would leave the sign dark under a lit preview. Every path that draws or shows a screen's colour
// asks these; the stored colours stay as they were written.

#include "screens/ScreenModes.h"

#include <cstdint>

// Text-effect colours: 1 red, 2 green, anything else yellow. colourKind is the stored ScreenStyle.
inline constexpr int32_t kRedColour = 1;

inline constexpr int32_t drawnColour(int32_t colour, int32_t colourKind)
{
    return colourKindOf(colourKind) == ColourKind::Single ? kRedColour : colour;
}

// A colour list's index (0 red, 1 green, any other yellow) as the text-effect colour it stands for.
inline constexpr int32_t colourOfIndex(int index) { return index == 0 ? 1 : index == 1 ? 2 : 3; }
