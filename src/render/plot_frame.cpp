#include "render/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/canvas.h"
#include "platform/host.h"
#include "render/value_format.h"
#include "util/format.h"
#include "util/numeric.h"

namespace {

// The text whose extent sizes the left margin and the bottom margin.
constexpr const char* kLabelSample = "9999.999";

// One horizontal grid line across the area at `row`: short axis-coloured ticks of
// `tick` pixels at both ends, the grid colour between them.
void drawRow(Canvas& dc, const Rect& area, int row, int tick, const Pen& axisPen,
             const Pen& gridPen) {
    dc.moveTo(area.left + 1, row);
    dc.setPen(axisPen);
    dc.lineTo(area.left + tick, row);
    dc.setPen(gridPen);
    dc.lineTo(area.right - tick, row);
    dc.setPen(axisPen);
    dc.lineTo(area.right - 1, row);
}

// Decimals for a step below one millisecond in microseconds: three, or as many as its first
// three significant digits need (a zoomed-in step of a few nanoseconds would read 0.000).
int microsecondStepDecimals(double step) {
    constexpr int kFewest = 3;
    constexpr int kMost = 12;  // far finer than the narrowest view a zoom leaves
    if (!(step > 0) || !std::isfinite(step)) return kFewest;
    const int wanted = 2 - static_cast<int>(std::floor(std::log10(step)));
    return std::clamp(wanted, kFewest, kMost);
}

}  // namespace

double axisScale(int pixels, double extent) {
    if (extent == 0 || !std::isfinite(extent)) return 0;
    const double scale = pixels / extent;
    return std::isfinite(scale) ? scale : 0;
}

ScreenMap makeScreenMap(const Rect& plotRect, double xFrom, double xTo, double yFrom, double yTo,
                        std::int32_t dateOffsetX) {
    ScreenMap m;
    m.plotRect = plotRect;
    m.xFrom = xFrom;
    m.yFrom = yFrom;
    m.xScale = axisScale(plotRect.right - plotRect.left, xTo - xFrom);
    m.yScale = axisScale(plotRect.bottom - plotRect.top, yTo - yFrom);
    m.dateOffsetX = dateOffsetX;
    return m;
}

ScreenMap currentScreenMap(const FrameLayout& layout, const ViewWindow& view) {
    return makeScreenMap(layout.plotRect, view.xFrom, view.xTo, view.yFrom, view.yTo,
                         layout.dateOffsetX);
}

void makeGraphFont(FrameLayout& layout, Canvas& dc, int height) {
    FontSpec wanted;
    wanted.height = height;
    wanted.averageWidth = truncToPixels(height * 0.4);
    wanted.weight = 100;  // thin
    wanted.fixedPitch = true;
    // A face that ships with the program's fonts package, so labels measure the same on
    // every machine.
    wanted.face = "DejaVu Sans Mono";
    layout.graphFont = wanted;

    FontScope font(dc, wanted);
    layout.hasGraphFont = font.ok();
    if (!font.ok()) {
        ProcessValues& pv = processValues();
        if (pv.fontWarningShown == 0) {
            host().warningBox("NO Graph font found");
            pv.fontWarningShown = 1;
        }
        // graphFontDesc keeps what it described before; labels use the current font.
    } else {
        layout.graphFontDesc = dc.font();
    }
    const Size extent = dc.textExtent(kLabelSample);
    layout.labelWidth = extent.width;
    layout.labelHeight = extent.height;
}

std::string showXStep(const PlotState& state, FrameLayout& layout, double step, double xScale) {
    layout.timeLabelDetail = step <= 1000000 ? TimeDetail::Milliseconds : TimeDetail::Seconds;
    std::string text;
    switch (state.xStyle) {
        case kXTime:
            // At exactly one second the pane reads in seconds while the labels show
            // milliseconds. Below a millisecond, labels in milliseconds would all read
            // alike: labels and pane go down to microseconds.
            if (step < 1000) {
                layout.timeLabelDetail = TimeDetail::Microseconds;
                text = formatString("  %.*f usecs ", microsecondStepDecimals(step), step);
            } else if (step < 1000000) {
                text = formatString("  %.3f msecs ", step * 0.001);
            } else {
                text = formatString("  %.3f secs ", step * 0.000001);
            }
            break;
        case kXInt:
            text = formatString("  %d ", truncToInt32(step));
            break;
        case kXDate:
            break;
        default:
            text = formatString("  %f ", step);
            break;
    }
    layout.dateOffsetX = state.xStyle == kXDate ? truncToPixels(86400 * xScale * 0.5) : 0;
    return text;
}

std::string yStepText(double step) {
    return formatString("  %.10f", step);
}

void drawXGrid(const PlotState& state, const FrameLayout& layout, Canvas& dc, const Rect& area,
               double step, double xFrom, const Pen& axisPen, const Pen& gridPen, double xScale,
               int leftMargin, std::vector<AxisLabel>* drawn) {
    // Without a usable scale every line would fall on the left edge; none is drawn.
    if (xScale == 0) return;
    const int n = state.xGridLines;
    const int tick = truncToPixels(area.height() * 0.015);
    // The offsets are accumulated, not multiplied, starting half a step before the first
    // band: line i lies at (i + 0.5) * step from xFrom, in the middle of n equal bands.
    double offset = step * 0.5 - step;
    for (int i = 0; i < n; ++i) {
        offset += step;
        const int x = truncToPixels(offset * xScale) + leftMargin + area.left;
        dc.moveTo(x, area.bottom - 1);
        dc.setPen(axisPen);
        dc.lineTo(x, area.bottom - tick);
        dc.setPen(gridPen);
        dc.lineTo(x, area.top + tick);
        dc.setPen(axisPen);
        dc.lineTo(x, area.top);
    }

    // Labels centred on their lines along the bottom edge. A label is left out when its
    // left edge is not right of `limit`: column 0 for the first, then 8 pixels past the
    // right edge of the last label written.
    const int fh = layout.graphFontDesc.height;
    int limit = 0;
    offset = step * 0.5 - step;
    char text[64];
    for (int i = 0; i < n; ++i) {
        offset += step;
        const int x = truncToPixels(offset * xScale) + leftMargin + area.left;
        const int length =
            formatXLabel(text, sizeof text, offset + xFrom, state.xStyle, layout.timeLabelDetail);
        const std::string_view label(text, static_cast<std::size_t>(length));
        const int half = dc.textExtent(label).width / 2;
        const int x0 = x - half;
        if (x0 > limit) {
            dc.textOut(x0, area.bottom - fh - 1, label);
            if (drawn) drawn->push_back(AxisLabel{std::string(label), x0, area.bottom - fh - 1, x});
            limit = x + half + 8;
        }
    }
}

void drawYGrid(const PlotState& state, const FrameLayout& layout, Canvas& dc, const Rect& area,
               double step, double yFrom, const Pen& axisPen, const Pen& gridPen, double yScale,
               int bottomMargin, std::vector<AxisLabel>* drawn) {
    const int tick = truncToPixels(area.width() * 0.01);
    const int base = area.bottom - bottomMargin;
    drawRow(dc, area, base, tick, axisPen, gridPen);
    // Without a usable scale every line would fall on the base row; none is drawn.
    if (yScale == 0) return;

    const int fh = layout.graphFontDesc.height;
    const std::int32_t decimals = processValues().yLabelDecimals;
    char text[64];
    double offset = step * 0.5 - step;  // accumulated as on the x axis
    for (int i = 0; i < state.yGridLines; ++i) {
        offset += step;
        const int y = area.bottom - truncToPixels(offset * yScale) - bottomMargin;
        drawRow(dc, area, y, tick, axisPen, gridPen);
        // Every label is written, just above its line; there is no overlap test here.
        const int length = formatYLabel(text, sizeof text, offset + yFrom, step, decimals);
        const std::string_view label(text, static_cast<std::size_t>(length));
        dc.textOut(area.left + 2, y - fh, label);
        if (drawn) drawn->push_back(AxisLabel{std::string(label), area.left + 2, y - fh, y});
    }
}

FrameSteps drawFrame(const PlotState& state, FrameLayout& layout, Canvas& dc, Rect& area) {
    FrameSteps steps;
    layout.xLabels.clear();
    layout.yLabels.clear();
    layout.xTitle.clear();
    layout.yTitle.clear();
    if (state.xGridLines == 0 || state.yGridLines == 0) {
        layout.dateOffsetX = 0;
        if (state.xGridLines == 0 && state.yGridLines == 0) {
            layout.leftMargin = 0;
            layout.topMargin = 0;
            return steps;
        }
    }

    const int width = area.width();
    const int height = area.height();

    // A font of no height has no meaning to a canvas; the smallest is one pixel.
    const int fh = std::max(1, std::min(truncToPixels(height * 0.05), layout.maxFontHeight));
    if (fh != layout.fontHeight) {
        layout.fontHeight = fh;
        makeGraphFont(layout, dc, fh);
    }

    std::optional<FontScope> font;
    if (layout.hasGraphFont) font.emplace(dc, layout.graphFont);
    dc.setBackgroundColor(layout.textBackColor);
    dc.setTextColor(state.textColor);

    // The axes of a window with no height are laid out as if it were 0.2 high; the objects
    // are still mapped with the window as it is.
    double y0 = state.view.yFrom;
    double y1 = state.view.yTo;
    if (y0 == y1) {
        y0 -= 0.1;
        y1 += 0.1;
    }
    const double xr = state.view.xTo - state.view.xFrom;
    const double yr = y1 - y0;

    const int rightMargin = truncToPixels(width * 0.02);
    const int topMargin = truncToPixels(height * 0.02);
    const int leftMargin = state.xGridLines > 0 ? layout.labelWidth : 0;
    const int bottomMargin = state.yGridLines > 0 ? truncToPixels(layout.labelHeight * 1.5) : 0;
    layout.leftMargin = leftMargin;
    layout.topMargin = topMargin;

    Rect plot;
    plot.left = area.left + leftMargin;
    plot.top = area.top + topMargin;
    plot.right = area.right - rightMargin;
    plot.bottom = area.bottom - bottomMargin;

    const double xScale = axisScale(plot.right - plot.left, xr);
    const double yScale = axisScale(plot.bottom - plot.top, yr);

    // One device pixel wide whatever the device: on a printer the grid stays fine.
    const Pen axisPen{PenStyle::Solid, 1, state.axisColor};
    const Pen gridPen{PenStyle::Solid, 1, state.gridColor};
    {
        PenScope pen(dc, axisPen);
        if (state.xGridLines > 0) {
            const double xStep = xr / state.xGridLines;
            steps.x = showXStep(state, layout, xStep, xScale);
            drawXGrid(state, layout, dc, area, xStep, state.view.xFrom, axisPen, gridPen, xScale,
                      leftMargin, &layout.xLabels);
        }
        if (state.yGridLines > 0) {
            const double yStep = yr / state.yGridLines;
            steps.y = yStepText(yStep);
            drawYGrid(state, layout, dc, area, yStep, y0, axisPen, gridPen, yScale, bottomMargin,
                      &layout.yLabels);
        }
    }
    area = plot;
    return steps;
}
