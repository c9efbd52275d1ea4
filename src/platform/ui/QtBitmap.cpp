/*
 * Converts between Bitmap and QImage, sharing the pixels one way and copying them the other.
 */
#include "platform/ui/QtBitmap.h"

#include <algorithm>

QImage imageView(const Bitmap& bitmap)
{
    return QImage(bitmap.bytes().data(), bitmap.width(), bitmap.height(), bitmap.width() * 3, QImage::Format_RGB888);
}

Bitmap bitmapOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bitmap b(rgb.width(), rgb.height());
    // Copied by row because QImage pads its rows to four bytes: 5 pixels fill 15 of 16.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3, b.scanLine(y));
    return b;
}
