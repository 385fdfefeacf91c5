#include "render/render_plot.h"

#include <algorithm>
#include <cmath>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/canvas.h"
#include "platform/host.h"
#include "render/frame.h"
#include "render/object_draw.h"

namespace {

constexpr Color kPrintBackground = 0xFFFFFF;
constexpr int kPrintFontBound = 70;
constexpr std::size_t kDocNameLength = 31;

// The objects divide by the width and the height of the draw window; a window without
// both has no usable scale.
bool drawWindowUsable(const DrawWindow& w) {
    const double xr = w.xTo - w.xFrom;
    const double yr = w.yTo - w.yFrom;
    return xr != 0 && yr != 0 && std::isfinite(xr) && std::isfinite(yr);
}

}  // namespace

int renderPlot(PlotState& state, Canvas& dc, const Rect& area) {
    state.textBackColor = state.printing != 0 ? kPrintBackground : state.backgroundColor;
    BrushScope brush(dc, Brush{false, state.textBackColor});
    dc.rectangle(area);

    const int count = std::clamp(state.objectCount, 0, kMaxObjects);
    Rect r = area;
    if (count > 0) drawFrame(state, dc, r);
    state.plotRect = r;

    // The frame above is not clipped; the objects cannot draw outside the plot rectangle.
    ClipScope clip(dc, r);
    if (drawWindowUsable(processValues().drawWindow)) {
        for (int i = 0; i < count; ++i)
            drawObject(state.object(i), dc, r);
    }
    return 1;
}

std::string printDocumentName(const std::string& caption) {
    if (caption.size() <= kDocNameLength) return caption;
    std::size_t cut = kDocNameLength;
    // Back up over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(caption[cut]) & 0xC0) == 0x80)
        --cut;
    return caption.substr(0, cut);
}

void printPlot(PlotState& state, bool direct, const std::string& caption) {
    if (state.objectCount <= 0) {
        host().plainBox("Nothing to print.");
        return;
    }
    ProcessValues& pv = processValues();
    const PrintStatus status =
        host().printPage(direct, printDocumentName(caption),
                         [&state, &pv](Canvas& dc, int pageWidth, int pageHeight) {
                             const int dx = static_cast<int>(pageWidth * 0.03);
                             const int dy = static_cast<int>(pageHeight * 0.03);
                             // Pens grow with the resolution: a 6600-pixel page draws
                             // them 6 times as wide as the screen.
                             const int scale = pageHeight / 1000;
                             pv.penScale = scale > 0 ? scale : 1.0;
                             const Rect page{dx, dy, pageWidth - dx, pageHeight - dy};
                             state.printing = 1;
                             state.maxFontHeight = kPrintFontBound;
                             renderPlot(state, dc, page);
                             state.printing = 0;
                         });
    pv.penScale = 1.0;
    if (status == PrintStatus::CouldNotStart) host().warningBox("Could not start print job.");
}
