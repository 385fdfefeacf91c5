#include "render/overlay.h"

namespace {

bool contains(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

void invertCrossHair(PixelInverter& out, const Rect& vLine, const Rect& hLine) {
    out.invertRect(hLine);
    // The crossing pixel belongs to both lines: the vertical line is inverted in two parts
    // around it, so that no pixel is inverted twice (which would leave it unmarked).
    const int column = vLine.left, row = hLine.top;
    if (vLine.width() == 1 && hLine.height() == 1 && contains(vLine, column, row) &&
        contains(hLine, column, row)) {
        out.invertRect({vLine.left, vLine.top, vLine.right, row});
        out.invertRect({vLine.left, row + 1, vLine.right, vLine.bottom});
    } else {
        out.invertRect(vLine);
    }
}

std::vector<Rect> bandOutline(const Rect& band) {
    std::vector<Rect> edges;
    if (band.isEmpty()) return edges;
    edges.push_back({band.left, band.top, band.right, band.top + 1});
    if (band.height() >= 2) edges.push_back({band.left, band.bottom - 1, band.right, band.bottom});
    if (band.height() >= 3) {
        edges.push_back({band.left, band.top + 1, band.left + 1, band.bottom - 1});
        if (band.width() >= 2)
            edges.push_back({band.right - 1, band.top + 1, band.right, band.bottom - 1});
    }
    return edges;
}

void invertBand(PixelInverter& out, const Rect& band) {
    for (const Rect& edge : bandOutline(band))
        if (!edge.isEmpty()) out.invertRect(edge);
}
