#pragma once
// Bitmaps shown by Qt and pictures read by Qt turned into bitmaps.

#include "platform/Bitmap.h"

#include <QImage>

// A QImage over the bitmap's own rows (packed RGB, which QImage reads directly); valid while bitmap lives
// unchanged.
QImage imageView(const Bitmap& bitmap);
// A copy of any picture as a 24-bit bitmap.
Bitmap bitmapOf(const QImage& image);
