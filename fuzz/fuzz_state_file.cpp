// The state file as start-up reads it and as closing writes it back, and each of its lines
// on its own; a line that is taken must give finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "app/state_file.h"
#include "fuzz_support.h"
#include "model/plot_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRun run;
    const std::string path = run.writeFile("vexil.ini", data, size);
    static PlotState* const state = new PlotState();  // fresh for each input, in place
    state->~PlotState();
    new (state) PlotState();
    readStateFile(*state, path);
    writeStateFile(*state, "written.ini");  // whatever was read can be written back

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        char key = 0;
        ViewWindow rect;
        if (parseStateLine(line, key, rect) &&
            !(std::isfinite(rect.xFrom) && std::isfinite(rect.xTo) && std::isfinite(rect.yFrom) &&
              std::isfinite(rect.yTo)))
            __builtin_trap();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
