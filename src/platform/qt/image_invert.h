#pragma once

#include <QImage>
#include <QRect>

// Inverts the colour of every pixel of `area` (clipped to the image) in an RGB32 image; the
// unused top byte stays as it is. Inverting the same area again restores the pixels exactly.
// Returns the part of `area` that was inverted.
QRect invertImageRect(QImage& image, const QRect& area);
