/*
 * Draws the readable style's frame and legend. drawReadableFrame measures the scaled font first,
 * because every margin, tick length and gap derives from the text height. It picks the y ticks
 * before the x ticks, since the left margin depends on the widest y label. It then fills, grids,
 * outlines and labels the plot rectangle, and stores the margins and labels in the layout.
 * drawLegend is drawn separately over the plot rectangle. Both take the style's font through a
 * FontScope, so the canvas font comes back when they return, while the background and text colours
 * they set stay set.
 */
#include "render/readable_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "model/plot_state.h"
#include "platform/canvas.h"
#include "render/axis_ticks.h"
#include "util/display_text.h"

namespace {

// The style's font at the surface's scale; whether the canvas had it is the scope's.
FontSpec scaledFont(const PlotStyle& style, double fontScale) {
    FontSpec f = style.labelFont;
    // The height is rounded and kept at least 1: 12 at a scale of 2.5 gives 30, while a scale of
    // 0.01 gives 0 and so 1.
    f.height = std::max(1, static_cast<int>(std::lround(f.height * fontScale)));
    f.averageWidth = 0;
    return f;
}

// Keeps a text of `width` inside the area. The max is applied last, so a text wider than the area
// starts at area.left. For area 0..100, width 30 and left 90, the result is min(90, 70) = 70.
int clampLeft(int left, int width, const Rect& area) {
    return std::max(area.left, std::min(left, area.right - width));
}

// The rows of the legend: shown objects with a title.
struct LegendRow {
    std::string text;
    Color color;
    bool dots;
};

}  // namespace

// Each title is taken on its own, from the first visible object whose name for that axis is
// non-empty, so the two may come from different objects. A negative objectCount gives no titles.
void axisTitles(const PlotState& state, std::string& xTitle, std::string& yTitle) {
    xTitle.clear();
    yTitle.clear();
    const int count = std::clamp(state.objectCount, 0, kMaxObjects);
    for (int i = 0; i < count; ++i) {
        const PlotObject& o = state.object(i);
        if (o.visible == 0) continue;
        if (xTitle.empty()) xTitle = o.xColumnName;
        if (yTitle.empty()) yTitle = o.yColumnName;
    }
}

FrameSteps drawReadableFrame(const PlotState& state, FrameLayout& layout, Canvas& dc, Rect& area,
                             const PlotStyle& style, double fontScale) {
    FrameSteps steps;
    layout.xLabels.clear();
    layout.yLabels.clear();
    layout.dateOffsetX = 0;
    const bool xAxis = state.xGridLines > 0;
    const bool yAxis = state.yGridLines > 0;
    axisTitles(state, layout.xTitle, layout.yTitle);
    if (!xAxis) layout.xTitle.clear();
    if (!yAxis) layout.yTitle.clear();
    // With neither axis, the margins are 0 and `area` stays whole, so the objects fill it.
    if (!xAxis && !yAxis) {
        layout.leftMargin = 0;
        layout.topMargin = 0;
        return steps;
    }

    FontScope font(dc, scaledFont(style, fontScale));
    dc.setBackgroundColor(style.marginColor);
    dc.setTextColor(style.labelColor);
    // The pad and the tick length are a third of the digit height, at least 2 and 3. For fh 15
    // both are 5.
    const int fh = std::max(1, dc.textExtent("0").height);
    const int pad = std::max(2, fh / 3);
    const int tick = std::max(3, fh / 3);

    // The axes of a window with no height are laid out, and the objects mapped, as if it
    // were 0.2 high, as the default style lays them out.
    double y0 = state.view.yFrom;
    double y1 = state.view.yTo;
    if (y0 == y1) {
        y0 -= 0.1;
        y1 += 0.1;
    }

    const std::string xTitle = displayText(layout.xTitle);
    const std::string yTitle = displayText(layout.yTitle);
    // Y labels are centred on their ticks, so the top keeps half a line for the topmost one, or a
    // full line and two pads for the y title. For fh 15 and pad 5 that is 12 or 25.
    const int top = yTitle.empty() ? fh / 2 + pad : fh + 2 * pad;
    // The bottom holds a pad, the ticks with their labels, and the x title line. For fh 15, pad 5
    // and tick 5 that is 5 + 25 + 20 = 50, never less than half a line for the lowest y label.
    int bottom = pad;
    if (xAxis) bottom += tick + pad + fh;
    if (!xTitle.empty()) bottom += pad + fh;
    bottom = std::max(bottom, fh / 2 + pad);

    Rect plot;
    plot.top = area.top + top;
    // The plot stays at least one pixel high however small the area.
    plot.bottom = std::max(plot.top + 1, area.bottom - bottom);

    AxisTicks yTicks;
    int widest = 0;
    if (yAxis) {
        yTicks = chooseTicks(y0, y1, plot.bottom - plot.top, AxisKind::Number, true, dc);
        for (const Tick& t : yTicks.ticks)
            widest = std::max(widest, dc.textExtent(t.text).width);
    }
    plot.left = area.left + pad + (yAxis ? widest + pad + tick : 0);
    // The right margin is 2 % of the width, at least a pad: 16 pixels for an 800-pixel area.
    int right = std::max(static_cast<int>(area.width() * 0.02), pad);
    plot.right = std::max(plot.left + 1, area.right - right);

    const double xFrom = state.view.xFrom;
    const double xTo = state.view.xTo;
    const AxisKind xKind = axisKindOfXStyle(state.xStyle);
    AxisTicks xTicks;
    if (xAxis) {
        xTicks = chooseTicks(xFrom, xTo, plot.right - plot.left, xKind, false, dc);
        // A last label reaching past the area: the plot narrows once to make room for it.
        if (!xTicks.ticks.empty()) {
            const ScreenMap m = makeScreenMap(plot, xFrom, xTo, y0, y1, 0);
            const Tick& last = xTicks.ticks.back();
            const int reach = toScreenX(m, last.value) + dc.textExtent(last.text).width / 2;
            if (reach > area.right - pad) {
                plot.right = std::max(plot.left + 1, plot.right - (reach - (area.right - pad)));
                xTicks = chooseTicks(xFrom, xTo, plot.right - plot.left, xKind, false, dc);
            }
        }
    }
    layout.leftMargin = plot.left - area.left;
    layout.topMargin = top;

    const ScreenMap map = makeScreenMap(plot, xFrom, xTo, y0, y1, 0);
    {
        // The margins in the window's colour, the plot on its background, then the grid.
        PenScope noPen(dc, Pen{PenStyle::Null, 1, 0});
        BrushScope margin(dc, Brush{false, style.marginColor});
        dc.rectangle(area);
        dc.setBrush(Brush{false, state.backgroundColor});
        dc.rectangle(Rect{plot.left, plot.top, plot.right + 1, plot.bottom + 1});
    }
    const Pen gridPen{PenStyle::Solid, 1, state.gridColor};
    const Pen framePen{PenStyle::Solid, 1, style.labelColor};
    PenScope pen(dc, gridPen);
    for (const Tick& t : xTicks.ticks) {
        const int x = toScreenX(map, t.value);
        // Ticks on or outside the edges get no grid line, since the outline stands there, and
        // lines start one pixel inside it.
        if (x > plot.left && x < plot.right) {
            dc.moveTo(x, plot.top + 1);
            dc.lineTo(x, plot.bottom);
        }
    }
    for (const Tick& t : yTicks.ticks) {
        const int y = toScreenY(map, t.value);
        if (y > plot.top && y < plot.bottom) {
            dc.moveTo(plot.left + 1, y);
            dc.lineTo(plot.right, y);
        }
    }
    {
        BrushScope hollow(dc, Brush{true, 0});
        dc.setPen(framePen);
        dc.rectangle(Rect{plot.left, plot.top, plot.right + 1, plot.bottom + 1});
    }

    // The tick marks and labels are drawn with framePen, which setPen left in place after the
    // hollow-brush block. Each AxisLabel keeps the text, its top-left corner and the tick's pixel.
    for (const Tick& t : xTicks.ticks) {
        const int x = toScreenX(map, t.value);
        dc.moveTo(x, plot.bottom + 1);
        dc.lineTo(x, plot.bottom + 1 + tick);
        const int w = dc.textExtent(t.text).width;
        const int left = clampLeft(x - w / 2, w, area);
        const int labelTop = plot.bottom + 1 + tick + pad;
        dc.textOut(left, labelTop, t.text);
        layout.xLabels.push_back(AxisLabel{t.text, left, labelTop, x});
    }
    for (const Tick& t : yTicks.ticks) {
        const int y = toScreenY(map, t.value);
        dc.moveTo(plot.left - 1, y);
        dc.lineTo(plot.left - 1 - tick, y);
        const int w = dc.textExtent(t.text).width;
        // Y labels end a pad before their tick and are centred on it vertically.
        const int left = plot.left - 1 - tick - pad - w;
        const int labelTop = y - fh / 2;
        dc.textOut(left, labelTop, t.text);
        layout.yLabels.push_back(AxisLabel{t.text, left, labelTop, y});
    }
    if (!xTitle.empty()) {
        const int w = dc.textExtent(xTitle).width;
        const int centre = (plot.left + plot.right) / 2;
        // The x title sits on the area's bottom edge, centred under the plot and clamped to the
        // area.
        dc.textOut(clampLeft(centre - w / 2, w, area), area.bottom - pad - fh, xTitle);
    }
    if (!yTitle.empty()) dc.textOut(area.left + pad, area.top + pad, yTitle);

    steps.x = xTicks.stepText;
    steps.y = yTicks.stepText;
    area = plot;
    return steps;
}

void drawLegend(const PlotState& state, Canvas& dc, const Rect& plot, const PlotStyle& style,
                double fontScale) {
    std::vector<LegendRow> rows;
    const int count = std::clamp(state.objectCount, 0, kMaxObjects);
    for (int i = 0; i < count; ++i) {
        const PlotObject& o = state.object(i);
        if (o.visible == 0 || o.title.empty()) continue;
        rows.push_back(LegendRow{displayText(o.title), o.color, o.type == kDots});
    }
    if (rows.empty()) return;

    FontScope font(dc, scaledFont(style, fontScale));
    dc.setBackgroundColor(style.marginColor);
    dc.setTextColor(style.labelColor);
    const int fh = std::max(1, dc.textExtent("0").height);
    const int pad = std::max(2, fh / 3);
    const int swatch = 2 * fh;
    int widest = 0;
    for (const LegendRow& r : rows)
        widest = std::max(widest, dc.textExtent(r.text).width);
    const int rowHeight = fh + pad / 2;
    const int width = pad + swatch + pad + widest + pad;
    // Four pads are reserved: two for the box's inset and two for its inner padding. A plot 300
    // high with fh 15 and pad 5 has rowHeight 17 and room for (300 - 20) / 17 = 16 rows; further
    // rows are dropped from the end.
    const int room = (plot.bottom - plot.top - 2 * pad - 2 * pad) / rowHeight;
    const int shown = std::min(static_cast<int>(rows.size()), room);
    if (shown <= 0 || width + 2 * pad > plot.right - plot.left) return;

    // The box sits in the top right corner, inset one pad, with a pad above and below its rows.
    const Rect box{plot.right - pad - width, plot.top + pad, plot.right - pad,
                   plot.top + pad + pad + shown * rowHeight + pad};
    PenScope pen(dc, Pen{PenStyle::Solid, 1, style.labelColor});
    BrushScope brush(dc, Brush{false, style.marginColor});
    dc.rectangle(box);
    const int lineWidth = std::max(2, fh / 6);
    for (int i = 0; i < shown; ++i) {
        const LegendRow& r = rows[static_cast<std::size_t>(i)];
        const int top = box.top + pad + i * rowHeight;
        const int middle = top + fh / 2;
        const int x0 = box.left + pad;
        // Dot objects get a filled circle at least 3 wide, centred in the swatch; other objects
        // get a line across it, at least 2 pixels thick.
        if (r.dots) {
            const int d = std::max(3, fh / 2);
            dc.setPen(Pen{PenStyle::Solid, 1, r.color});
            dc.setBrush(Brush{false, r.color});
            dc.ellipse(Rect{x0 + swatch / 2 - d / 2, middle - d / 2, x0 + swatch / 2 - d / 2 + d,
                            middle - d / 2 + d});
        } else {
            dc.setPen(Pen{PenStyle::Solid, lineWidth, r.color});
            dc.moveTo(x0, middle);
            dc.lineTo(x0 + swatch, middle);
        }
        dc.textOut(x0 + swatch + pad, top, r.text);
    }
}
