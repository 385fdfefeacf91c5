#pragma once

#include <optional>
#include <string>

#include "model/geometry.h"
#include "render/frame_layout.h"
#include "render/plot_frame.h"
#include "render/plot_style.h"

class Canvas;
struct PlotState;

// Draws the whole plot into `area` of a surface: the background with a one-pixel outline in
// the canvas's current pen, the frame when there are objects, and every object against the
// state's view, clipped to the plot rectangle, which is kept in the layout. The canvas's
// brush and clip are restored. Returns the texts of the grid steps when the frame was drawn
// (nothing when there are no objects): the view shows those of the screen in its step panes;
// a page or a picture keeps them to itself.
// A page is drawn inside margins of 3 % of the area's width and height, on white, with
// labels up to 70 pixels high and object pens scaled by the area's height / 1000 (at least
// 1); the screen on the plot's background with labels up to 19 pixels high.
// In the readable style (`style.readable`) the frame is the readable one (readable_frame.h),
// the canvas draws smoothly, and the legend, when the style asks for it, is drawn over the
// objects; on a page the margins are white, the labels black and the font grows with the
// page's height as a picture 700 pixels high has it. The default style is drawn as above,
// whatever else the style says.
std::optional<FrameSteps> renderPlot(PlotState& state, FrameLayout& layout, Canvas& dc,
                                     const Rect& area, Surface surface,
                                     const PlotStyle& style = PlotStyle{});

// Draws the plot on a printed page of pageWidth x pageHeight device pixels, in a layout of its
// own, as printPlot does.
void renderPage(PlotState& state, Canvas& dc, int pageWidth, int pageHeight,
                const PlotStyle& style = PlotStyle{});

// Prints the current view on one page. direct: the default printer, no dialog. The job is
// named by the first 31 bytes of `caption`; the dialog's Print to File proposes
// `fileProposal` ("": the platform's choice). With no objects it only says "Nothing to
// print.". The page is drawn as a Surface::Page, in a layout of its own.
void printPlot(PlotState& state, bool direct, const std::string& caption,
               const std::string& fileProposal = std::string(),
               const PlotStyle& style = PlotStyle{});

// The job name for a caption: its first 31 bytes, without a UTF-8 sequence cut in half.
std::string printDocumentName(const std::string& caption);
