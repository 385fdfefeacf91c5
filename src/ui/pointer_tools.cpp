#include "ui/pointer_tools.h"

#include <algorithm>
#include <cstdio>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "render/overlay.h"
#include "render/value_format.h"
#include "ui/navigation.h"
#include "util/format.h"

namespace {

// Half the hit box of the size readout: three pixels sideways, four up or down.
constexpr int kHitReach = 4;
// The size readout gathers at most this many characters, and stops adding objects once
// more than kSizeTextFull have been gathered.
constexpr int kSizeTextRoom = 270;
constexpr int kSizeTextFull = 200;
constexpr std::size_t kCopyLength = 9;
// More y decimals than this say nothing more about a double.
constexpr int kMostReadoutDecimals = 40;

// World x of a client column as the readout reads it; xFrom without a plot rectangle.
double worldXAt(const PlotState& s, const ShownLayout& shown, int column) {
    const int width = shown.plotRect.width();
    if (width <= 0) return s.view.xFrom;
    return s.view.xFrom + (column - shown.plotRect.left) * (s.view.xTo - s.view.xFrom) / width;
}

// World y of row b, b being the client row plus topMargin (as the cross-hair keeps it).
double worldYAt(const PlotState& s, const ShownLayout& shown, int b) {
    const int height = shown.plotRect.height();
    if (height <= 0) return s.view.yFrom;
    return s.view.yFrom +
           (shown.plotRect.top + shown.plotRect.bottom - b) * (s.view.yTo - s.view.yFrom) / height;
}

std::string xReadout(double x, std::int32_t style) {
    char buffer[128];
    formatXReadout(buffer, sizeof buffer, x, style);
    return buffer;
}

// The magnitude of an x difference in the readout's form for the axis type.
std::string xDistance(double d, std::int32_t style) {
    switch (style) {
        case kXTime: {
            char buffer[128];
            formatTime(buffer, sizeof buffer, d, TimeDetail::Microseconds);
            return buffer;
        }
        case kXInt:
            return xReadout(d, kXInt);
        case kXDate:
            return "?";
        default:
            return xReadout(d, kXFloat);
    }
}

int clampTo(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

namespace {

// The position under the pointer in the message pane; off the plot, "Ready" once.
void showHoverPosition(const PlotState& state, const ShownLayout& shown, PointerState& p, int x,
                       int y) {
    const std::string text = positionReadout(state, shown, x, y);
    if (!text.empty()) {
        host().setPaneText(kPaneMessage, text);
        p.hoverShown = true;
    } else if (p.hoverShown) {
        host().setPaneText(kPaneMessage, "Ready");
        p.hoverShown = false;
    }
}

}  // namespace

std::string crossHairReadout(const PlotState& state, const ShownLayout& shown,
                             const PointerState& pointer, int c, int b) {
    if (pointer.pointerMode == kPointerIdle) return {};
    const double x = worldXAt(state, shown, c);
    const double x0 = worldXAt(state, shown, pointer.anchorX);
    const double y = worldYAt(state, shown, b);
    const double y0 = worldYAt(state, shown, pointer.anchorY);
    const int decimals = clampTo(processValues().yLabelDecimals, 0, kMostReadoutDecimals);
    const double dx = x - x0;
    std::string text = " X: " + xReadout(x, state.xStyle);
    text += dx < 0 ? "  :  - " : "  :  ";
    text += xDistance(dx < 0 ? -dx : dx, state.xStyle);
    text += formatString("    Y: %3.*f", decimals, y);
    text += formatString("  :  %3.*f", decimals, y - y0);
    return text;
}

std::string positionReadout(const PlotState& state, const ShownLayout& shown, int x, int y) {
    const Rect& plot = shown.plotRect;
    if (plot.isEmpty() || x < plot.left || x >= plot.right || y < plot.top || y >= plot.bottom)
        return {};
    const int decimals = clampTo(processValues().yLabelDecimals, 0, kMostReadoutDecimals);
    return " X: " + xReadout(worldXAt(state, shown, x), state.xStyle) +
           formatString("    Y: %3.*f", decimals, worldYAt(state, shown, y + shown.topMargin));
}

int collectSizeHits(const PlotObject& object, int x, int y, std::string& text, double& sum,
                    int room) {
    if (object.pointCount <= 0 || !object.visible) return 0;
    const PointStore& points = object.points;
    // The drawn range as the last paint left it, kept inside the stored points.
    const int first = clampTo(object.firstDrawn, 0, object.pointCount - 1);
    const int last = clampTo(object.lastDrawn, first, object.pointCount - 1);
    // Bisection for the left edge of the hit box: every point before `lo` lies at or left of
    // it (screen x never falls along the drawn range), so the walk may start at `lo`.
    int lo = first, hi = last;
    while (hi - lo > 2) {
        const int m = lo + (hi - lo) / 2;
        if (points.screenX(m) <= x - kHitReach)
            lo = m;
        else
            hi = m;
    }
    int hits = 0;
    std::size_t appended = 0;
    for (int i = lo; i <= last; ++i) {
        const int sx = points.screenX(i);
        const int sy = points.screenY(i);
        const double size = points.size(i);
        if (size != 0 && x - kHitReach < sx && sx < x + kHitReach && y - kHitReach <= sy &&
            sy <= y + kHitReach) {
            sum += size;
            ++hits;
            // A huge value prints long: what does not fit in the room is cut.
            std::string piece = formatString(" : %.2f", size);
            const std::size_t left = room > 0 && std::size_t(room) > appended ? room - appended : 0;
            if (piece.size() > left) piece.resize(left);
            text += piece;
            appended += piece.size();
            if (appended + 7 > std::size_t(std::max(room, 0))) break;
        }
        if (sx > x + kHitReach) break;
    }
    return hits;
}

std::string sizeReadout(const PlotState& state, int x, int y) {
    std::string collected;
    double sum = 0;
    int count = 0;
    for (int i = 0; i < state.objectCount; ++i) {
        const int room = kSizeTextRoom - int(collected.size());
        count += collectSizeHits(state.object(i), x, y, collected, sum, room);
        if (int(collected.size()) > kSizeTextFull) break;
    }
    if (count == 0) return {};
    // Every hit's text begins with " : ", which the first one does not need.
    const std::string values = collected.size() >= 3 ? collected.substr(3) : std::string();
    if (count == 1) return values;
    return formatString("sum %.2f :: ", sum) + values;
}

std::string copyXText(const PlotState& state, const ShownLayout& shown, int lastMouseX) {
    std::string text = "^" + xReadout(worldXAt(state, shown, lastMouseX), state.xStyle);
    if (text.size() > kCopyLength) text.resize(kCopyLength);
    return text;
}

Rect bandBetween(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

bool zoomToBand(PlotState& state, const ShownLayout& shown, Point press, Point release) {
    const Rect& plot = shown.plotRect;
    if (plot.isEmpty()) return false;
    // Edges in order: a band dragged up or left zooms as the same band dragged down and right.
    const int left = std::min(press.x, release.x), right = std::max(press.x, release.x);
    const int top = std::min(press.y, release.y), bottom = std::max(press.y, release.y);
    // A band of no height would collapse the y range to nothing.
    if (right - left <= kSmallestBandWidth || bottom == top) return false;
    ViewWindow& v = state.view;
    const double w = v.xTo - v.xFrom;
    const double h = v.yTo - v.yFrom;
    const double W = plot.width(), H = plot.height();
    // Columns and rows map as the cross-hair readout maps them: column `left` reads world
    // xFrom + (left - plot.left) / W * w, and so on; the view becomes what lay under the band.
    const ViewWindow old = v;
    v.xFrom = old.xFrom + (left - plot.left) / W * w;
    v.xTo = old.xFrom + (right - plot.left) / W * w;
    v.yTo = old.yTo - (top - plot.top) / H * h;
    v.yFrom = old.yTo - (bottom - plot.top) / H * h;
    publishView(state);
    return true;
}

void startPointer(PlotState& state, const ShownLayout& shown, PointerState& p,
                  PixelInverter& screen, int mode, int x, int y) {
    const Rect& plot = shown.plotRect;
    p.vLineRect = {x, plot.top, x + 1, plot.bottom};
    p.hLineRect = {plot.left, y, plot.right, y + 1};
    p.anchorX = x;
    p.anchorY = mode == kPointerCrossHair ? y + shown.topMargin : y;
    p.minColumn = plot.left;
    p.maxColumn = plot.right - 1;
    p.minRow = plot.top;
    p.maxRow = plot.bottom - 1;
    p.pointerMode = mode;
    if (mode == kPointerCrossHair) {
        host().setPaneText(kPaneMessage, crossHairReadout(state, shown, p, x, p.anchorY));
        p.hoverShown = false;  // the cross-hair's readout has the pane now
        invertCrossHair(screen, p.vLineRect, p.hLineRect);
    } else if (mode == kPointerBand) {
        p.bandRect = bandBetween({x, y}, {x, y});
        invertBand(screen, p.bandRect);
    }
}

void movePointer(PlotState& state, const ShownLayout& shown, PointerState& p, PixelInverter& screen,
                 int x, int y) {
    p.lastMouseX = x;
    p.lastMouseY = y;
    // A plot rectangle of no width or height leaves max below min: the min wins.
    const int c = std::max(std::min(x, p.maxColumn), p.minColumn);
    const int r = std::max(std::min(y, p.maxRow), p.minRow);
    switch (p.pointerMode) {
        case kPointerCrossHair: {
            const bool rowMoved = r != p.hLineRect.top;
            const bool columnMoved = c != p.vLineRect.left;
            if (!rowMoved && !columnMoved) return;  // nothing to redraw, nothing to rebuild
            invertCrossHair(screen, p.vLineRect, p.hLineRect);
            p.hLineRect.bottom += r - p.hLineRect.top;
            p.hLineRect.top = r;
            p.vLineRect.right += c - p.vLineRect.left;
            p.vLineRect.left = c;
            invertCrossHair(screen, p.vLineRect, p.hLineRect);
            host().setPaneText(kPaneMessage,
                               crossHairReadout(state, shown, p, c, r + shown.topMargin));
            return;
        }
        case kPointerPan: {
            const int dx = p.anchorX - c;
            const int dy = r - p.anchorY;
            const double W = shown.plotRect.width(), H = shown.plotRect.height();
            if (dx != 0 && W > 0) panX(state, dx / W * (state.view.xTo - state.view.xFrom));
            if (dy != 0 && H > 0) panY(state, dy / H * (state.view.yTo - state.view.yFrom));
            p.anchorX = c;
            p.anchorY = r;
            return;
        }
        case kPointerBand: {
            const Rect band = bandBetween({p.anchorX, p.anchorY}, {x, y});
            if (band == p.bandRect) return;
            invertBand(screen, p.bandRect);
            p.bandRect = band;
            invertBand(screen, p.bandRect);
            return;
        }
        default: {
            const std::string sizes = state.sizeCircles ? sizeReadout(state, x, y) : std::string();
            if (p.positionOnHover && sizes.empty()) {
                showHoverPosition(state, shown, p, x, y);
            } else if (state.sizeCircles) {
                host().setPaneText(kPaneMessage, sizes);
                p.hoverShown = false;
            }
            return;
        }
    }
}

void leavePointer(PointerState& p) {
    if (p.pointerMode != kPointerIdle || !p.hoverShown) return;
    host().setPaneText(kPaneMessage, "Ready");
    p.hoverShown = false;
}

void setPositionOnHover(PointerState& p, bool on) {
    p.positionOnHover = on;
    if (!on) leavePointer(p);
}

void releasePointer(PlotState& state, const ShownLayout& shown, PointerState& p,
                    PixelInverter& screen, int x, int y) {
    const int mode = p.pointerMode;
    p.pointerMode = kPointerIdle;
    if (mode == kPointerCrossHair) {
        invertCrossHair(screen, p.vLineRect, p.hLineRect);
        host().setPaneText(kPaneMessage, "Ready");
    } else if (mode == kPointerBand) {
        invertBand(screen, p.bandRect);
        zoomToBand(state, shown, {p.anchorX, p.anchorY}, {x, y});
    }
}

bool cancelBand(PointerState& p, PixelInverter& screen) {
    if (p.pointerMode != kPointerBand) return false;
    invertBand(screen, p.bandRect);
    p.pointerMode = kPointerIdle;
    return true;
}

void redrawPointerOverlay(const PointerState& p, PixelInverter& screen) {
    if (p.pointerMode == kPointerCrossHair)
        invertCrossHair(screen, p.vLineRect, p.hLineRect);
    else if (p.pointerMode == kPointerBand)
        invertBand(screen, p.bandRect);
}
