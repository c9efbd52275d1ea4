#include "offline/OfflineImage.h"

Bitmap stretchBitmap(const Bitmap& source, int width, int height)
{
    Bitmap out(width, height);
    if (source.empty())
        return out;
    // Each target pixel takes the source pixel under its centre, so both edges of the picture are kept.
    auto from = [](int i, int target, int sourceSide) {
        return static_cast<int>((2LL * i + 1) * sourceSide / (2LL * target));
    };
    for (int y = 0; y < out.height(); ++y) {
        const int sy = from(y, out.height(), source.height());
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, source.pixel(from(x, out.width(), source.width()), sy));
    }
    return out;
}
