// The whole load of a command file as the window does it: read the file (plot lines,
// embedded and labelled data, settings), set the view, then draw the plot once onto a
// recording canvas.
#include <cstddef>
#include <cstdint>
#include <new>

#include "app/load.h"
#include "fuzz_support.h"
#include "model/plot_state.h"
#include "render/render_plot.h"
#include "support/recording_canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (namesADevice(data, size)) return 0;
    FuzzRun run;
    const std::string path = run.writeFile("input.cmd", data, size);
    // A fresh state for every input, built in the same memory: the state is large, and
    // mapping it anew for each input would cost more than the load.
    static PlotState* const state = new PlotState();
    state->~PlotState();
    new (state) PlotState();
    if (loadCommandFile(*state, LoadRequest{path, ViewAfterLoad::Full, 0, std::nullopt}) ==
        LoadOutcome::CannotOpen)
        return 0;
    RecordingCanvas canvas;
    FrameLayout layout;
    renderPlot(*state, layout, canvas, Rect{0, 0, 800, 560}, Surface::Screen);
    return 0;
}
