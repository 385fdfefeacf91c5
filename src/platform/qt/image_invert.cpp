/*
 * Inverts the colour bits of each pixel in place by XOR, row by row.
 */
#include "platform/qt/image_invert.h"

QRect invertImageRect(QImage& image, const QRect& area) {
    // Clipping first keeps every scanLine row and x index inside the image.
    const QRect clipped = area & image.rect();
    if (clipped.isEmpty()) return clipped;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            line[x] ^= 0x00FFFFFFu;
    }
    return clipped;
}
