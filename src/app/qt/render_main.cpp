// vexil-render: loads a command file exactly as vexil loads the file named on its command
// line, and writes the full view as a picture or a printed page, or describes the load as
// JSON. For scripts, reports and tests: no window, no display, no print job, never waits.
//
//   vexil-render [--size WxH] [--style classic|readable] [--legend on|off] [--scale N]
//                [--summary] [--] CMDFILE [OUT]
//
// OUT by its extension: .png or .svg drawn as the window would draw it at that size (default
// 1000x700), .pdf as one printed page; each in the style asked for, the program's own look by
// default. --scale N: a PNG of N times the pixels each way, drawn as on a screen of that
// device-pixel ratio. Exit status 0 when the file was read (messages or
// not), 2 when it cannot be opened, 1 for a wrong command line.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/caption.h"
#include "app/render_arguments.h"
#include "app/startup.h"
#include "app/summary.h"
#include "input/load_sink.h"
#include "model/plot_state.h"
#include "platform/noninteractive_host.h"
#include "platform/qt/picture_files.h"
#include "platform/qt/process_setup.h"
#include "platform/qt/qt_canvas.h"
#include "render/render_plot.h"
#include "util/text.h"

namespace {

constexpr int kExitBadCommandLine = 1;
constexpr int kExitCannotOpen = 2;

const char kUsage[] =
    "usage: vexil-render [--size WxH] [--style classic|readable] [--legend on|off]\n"
    "                    [--scale N] [--summary] [--] CMDFILE [OUT]\n"
    "  OUT ending in .png or .svg: the full view as the window draws it (default 1000x700)\n"
    "  OUT ending in .pdf: the full view as one printed page\n"
    "  --style readable: round tick values, axis titles, a legend, smooth lines\n"
    "  --legend off: the readable style without its legend\n"
    "  --scale N: a PNG of N times the pixels each way, pens and fonts too (1 to 8)\n"
    "  --summary: one JSON object describing what was loaded, on standard output\n";

// Boxes go to standard error; a print request is only counted, so printing asks nothing and
// sends nothing, except the page this program writes itself when OUT is a PDF file.
class RenderHost : public NonInteractiveHost {
  public:
    PrintStatus printPage(bool, const std::string&, const std::string&,
                          const PageDrawer& drawPage) override {
        if (pdfPath.empty()) return PrintStatus::Cancelled;
        if (!writePdfPage(pdfPath, drawPage)) return PrintStatus::CouldNotStart;
        wrotePage = true;
        return PrintStatus::Printed;
    }
    std::string pdfPath;
    bool wrotePage = false;
};

std::string extensionOf(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = asciiLower(c);
    return ext;
}

// The plot as the view's paint draws it, at the size of the picture.
PageDrawer screenDrawer(PlotState& state, const PlotStyle& style) {
    return [&state, style](Canvas& canvas, int width, int height) {
        FrameLayout layout;
        renderPlot(state, layout, canvas, Rect{0, 0, width, height}, Surface::Screen, style);
    };
}

// The layout of the picture's drawing, for the summary's labels: drawn again on an image of
// the picture's size (or of none asked), so the labels are those a PNG shows.
FrameLayout pictureLayout(PlotState& state, const RenderArguments& options,
                          const PlotStyle& style) {
    FrameLayout layout;
    QImage image(options.width * options.scale, options.height * options.scale,
                 QImage::Format_RGB32);
    if (image.isNull()) return layout;
    image.setDevicePixelRatio(options.scale);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    renderPlot(state, layout, canvas, Rect{0, 0, options.width, options.height}, Surface::Screen,
               style);
    return layout;
}

}  // namespace

int main(int argc, char** argv) {
    RenderArguments options;
    // Taken byte for byte: a path in any 8-bit encoding reaches the load as it stands.
    if (!parseRenderArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                              options)) {
        std::fputs(kUsage, stderr);
        return kExitBadCommandLine;
    }
    const std::string ext = extensionOf(options.output);
    if (!options.output.empty() && ext != "png" && ext != "svg" && ext != "pdf") {
        std::fprintf(stderr, "vexil-render: OUT must end in .png, .svg or .pdf\n");
        return kExitBadCommandLine;
    }
    // Drawing text needs a GUI application object, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    prepareProcess();

    RenderHost host;
    setHost(&host);
    // With --summary, standard output carries the JSON alone: counted load messages and the
    // manual that `usage` writes go to standard error with the boxes.
    BoxSink messages(options.summary ? stderr : nullptr, options.summary ? stderr : nullptr);

    auto state = std::make_unique<PlotState>();
    CommandLineResult commandLine;
    commandLine.count = 2;
    commandLine.arguments = {"vexil-render", options.commandFile};
    applyOptionsAndLoad(*state, commandLine, messages);  // `exit` and `usage` are only counted
    std::fflush(stdout);
    if (state->commandFileName.empty()) {
        setHost(nullptr);
        return kExitCannotOpen;  // the message is on standard error
    }

    PlotStyle style;
    style.readable = options.readable;
    style.legend = options.legend;

    bool ok = true;
    if (ext == "png") {
        ok = writePngPicture(options.output, options.width, options.height,
                             screenDrawer(*state, style), options.scale);
    } else if (ext == "svg") {
        ok = writeSvgPicture(options.output, options.width, options.height,
                             screenDrawer(*state, style));
    } else if (ext == "pdf") {
        host.pdfPath = options.output;
        printPlot(*state, true, host.caption(), std::string(), style);
        if (!host.wrotePage) {  // nothing to print: still one white page
            host.printPage(true, "", "", [](Canvas& c, int w, int h) {
                c.setBrush(Brush{false, 0xFFFFFF});
                c.rectangle(Rect{0, 0, w, h});
            });
        }
        ok = host.wrotePage;
    }
    if (!ok) std::fprintf(stderr, "vexil-render: cannot write '%s'\n", options.output.c_str());

    if (options.summary) {
        LoadSummary summary = makeLoadSummary(*state, host.caption());
        noteDrawing(summary, pictureLayout(*state, options, style), style.readable);
        std::fputs(loadSummaryJson(summary).c_str(), stdout);
    }
    setHost(nullptr);
    return ok ? 0 : kExitCannotOpen;
}
