#include "offline/OfflineImage.h"

Bitmap stretchBitmap(const Bitmap& source, int width, int height)
{
    Bitmap out(width, height);
    if (source.empty())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * source.height() / out.height());
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, source.pixel(static_cast<int>(static_cast<long long>(x) * source.width() / out.width()), sy));
    }
    return out;
}
