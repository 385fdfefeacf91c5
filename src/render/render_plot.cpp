#include "render/render_plot.h"

#include <algorithm>
#include <cmath>

#include "model/plot_state.h"
#include "platform/canvas.h"
#include "platform/host.h"
#include "render/object_draw.h"
#include "render/plot_frame.h"
#include "render/readable_frame.h"

namespace {

constexpr Color kPrintBackground = 0xFFFFFF;
constexpr int kPrintFontBound = 70;
constexpr int kScreenFontBound = 19;
constexpr std::size_t kDocNameLength = 31;

// The objects divide by the width and the height of the draw window; a window without
// both has no usable scale.
bool drawWindowUsable(const DrawWindow& w) {
    const double xr = w.xTo - w.xFrom;
    const double yr = w.yTo - w.yFrom;
    return xr != 0 && yr != 0 && std::isfinite(xr) && std::isfinite(yr);
}

DrawWindow windowOf(const ViewWindow& v) {
    return DrawWindow{v.xFrom, v.xTo, v.yFrom, v.yTo};
}

}  // namespace

std::optional<FrameSteps> renderPlot(PlotState& state, FrameLayout& layout, Canvas& dc,
                                     const Rect& whole, Surface surface, const PlotStyle& asked) {
    const bool page = surface == Surface::Page;
    Rect area = whole;
    double penScale = 1.0;
    if (page) {
        const int dx = static_cast<int>(whole.width() * 0.03);
        const int dy = static_cast<int>(whole.height() * 0.03);
        area = Rect{whole.left + dx, whole.top + dy, whole.right - dx, whole.bottom - dy};
        // Pens grow with the resolution: a 6600-pixel page draws them 6 times as wide as the
        // screen.
        const int scale = whole.height() / 1000;
        penScale = scale > 0 ? scale : 1.0;
    }
    layout.maxFontHeight = page ? kPrintFontBound : kScreenFontBound;
    layout.textBackColor = page ? kPrintBackground : state.backgroundColor;
    BrushScope brush(dc, Brush{false, layout.textBackColor});
    dc.rectangle(area);

    const int count = std::clamp(state.objectCount, 0, kMaxObjects);
    Rect r = area;
    std::optional<FrameSteps> steps;
    layout.xLabels.clear();
    layout.yLabels.clear();
    layout.xTitle.clear();
    layout.yTitle.clear();
    PlotStyle style = asked;
    // A page is paper: white around the plot and black text, whatever the desktop's colours.
    if (page) {
        style.marginColor = kPrintBackground;
        style.labelColor = 0;
    }
    const double fontScale = page ? std::max(1.0, whole.height() / 700.0) : 1.0;
    SmoothScope smooth(dc, style.readable);
    if (count > 0) {
        if (style.readable)
            steps = drawReadableFrame(state, layout, dc, r, style, fontScale);
        else
            steps = drawFrame(state, layout, dc, r);
    }
    layout.plotRect = r;

    {
        // The frame above is not clipped; the objects cannot draw outside the plot rectangle.
        ClipScope clip(dc, r);
        const PaintInputs inputs{windowOf(state.view), layout.dateOffsetX, penScale};
        if (drawWindowUsable(inputs.window)) {
            for (int i = 0; i < count; ++i)
                drawObject(state.object(i), dc, r, inputs);
        }
    }
    if (style.readable && style.legend && count > 0) drawLegend(state, dc, r, style, fontScale);
    return steps;
}

std::string printDocumentName(const std::string& caption) {
    if (caption.size() <= kDocNameLength) return caption;
    std::size_t cut = kDocNameLength;
    // Back up over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(caption[cut]) & 0xC0) == 0x80)
        --cut;
    return caption.substr(0, cut);
}

void renderPage(PlotState& state, Canvas& dc, int pageWidth, int pageHeight,
                const PlotStyle& style) {
    FrameLayout layout;
    renderPlot(state, layout, dc, Rect{0, 0, pageWidth, pageHeight}, Surface::Page, style);
}

void printPlot(PlotState& state, bool direct, const std::string& caption,
               const std::string& fileProposal, const PlotStyle& style) {
    if (state.objectCount <= 0) {
        host().plainBox("Nothing to print.");
        return;
    }
    const PrintStatus status =
        host().printPage(direct, printDocumentName(caption), fileProposal,
                         [&state, style](Canvas& dc, int pageWidth, int pageHeight) {
                             renderPage(state, dc, pageWidth, pageHeight, style);
                         });
    if (status == PrintStatus::CouldNotStart) host().warningBox("Could not start print job.");
}
