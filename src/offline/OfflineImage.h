#pragma once
// Offline pictures: a chosen picture stretched over a screen's whole LED bitmap.

#include "platform/Bitmap.h"

// The whole of source stretched over width x height (nearest pixel; the aspect ratio is not kept).
Bitmap stretchBitmap(const Bitmap& source, int width, int height);
