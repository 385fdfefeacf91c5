/*
 * Turns the view into a picture file. The proposed name is derived from the command file's name,
 * and the chosen name's extension picks PNG, SVG or PDF. The host writes the picture through a
 * drawing callback: PNG and SVG are drawn by renderPlot at the view's pixel size, PDF by
 * renderPage. Failures are reported in a warning box, success in the message pane.
 */
#include "ui/export_view.h"

#include <cctype>

#include "model/plot_state.h"
#include "render/frame_layout.h"
#include "render/render_plot.h"
#include "ui/command_target.h"
#include "ui/dialogs.h"
#include "util/display_text.h"
#include "util/format.h"

namespace {

// Where the extension of the file name begins (its '.'), or npos when it has none; a dot
// that begins the name or sits in a folder's name is no extension's.
std::size_t extensionDot(const std::string& path) {
    // A dot at or before the name's start gives npos, as in ".hidden" or "a.b/c", where the dot is
    // at 1 and the name starts at 4.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
    return dot;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The size to draw at when the host knows no view (a program without a window).
constexpr Size kFallbackSize{1000, 700};

}  // namespace

std::string proposedOutputPath(const std::string& commandFile, const std::string& extension) {
    // Before anything was loaded, a fixed default name takes the extension.
    if (commandFile.empty()) return "vexil" + extension;
    const std::size_t dot = extensionDot(commandFile);
    return (dot == std::string::npos ? commandFile : commandFile.substr(0, dot)) + extension;
}

std::string proposedExportPath(const std::string& commandFile) {
    return proposedOutputPath(commandFile, ".png");
}

std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
    const std::size_t dot = extensionDot(path);
    if (dot == std::string::npos) return std::nullopt;
    const std::string ext = lower(path.substr(dot + 1));
    if (ext == "png") return PictureFormat::Png;
    if (ext == "svg") return PictureFormat::Svg;
    if (ext == "pdf") return PictureFormat::Pdf;
    return std::nullopt;
}

void exportView(CommandTarget& session, Dialogs& dialogs) {
    const std::optional<std::string> chosen =
        dialogs.chooseExportFile(proposedExportPath(session.state().commandFileName));
    // A cancelled dialog and an empty name both end here with nothing written.
    if (!chosen || chosen->empty()) return;
    std::string path = *chosen;
    // Only a name with no extension at all is completed, so "plot" becomes "plot.png" while
    // "plot.txt" is refused below.
    if (extensionDot(path) == std::string::npos) path += ".png";
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format) {
        host().warningBox(formatString(
            "Cannot export to '%s': the name must end in .png, .svg or .pdf.", path.c_str()));
        return;
    }
    PlotState& state = session.state();
    Size size = host().viewSize();
    // A host reporting a zero or negative view size gets the fallback size instead.
    if (size.width <= 0 || size.height <= 0) size = kFallbackSize;
    bool written = false;
    {
        // The wait cursor's scope closes before either message, so it is gone while a warning box
        // is up.
        WaitCursor wait;
        // The style shown is the style exported.
        const PlotStyle style = session.plotStyle();
        if (*format == PictureFormat::Pdf) {
            // PDF passes no pixel size and draws the page layout at whatever width and height the
            // callback is given.
            written = host().writePicture(
                path, *format, 0, 0,
                [&state, &style](Canvas& dc, int w, int h) { renderPage(state, dc, w, h, style); });
        } else {
            written = host().writePicture(
                path, *format, size.width, size.height, [&state, &style](Canvas& dc, int w, int h) {
                    FrameLayout layout;
                    renderPlot(state, layout, dc, Rect{0, 0, w, h}, Surface::Screen, style);
                });
        }
    }
    if (!written) {
        host().warningBox(formatString("Cannot write '%s'.", path.c_str()));
        return;
    }
    host().setPaneText(kPaneMessage, "View exported to " + displayText(path));
}
