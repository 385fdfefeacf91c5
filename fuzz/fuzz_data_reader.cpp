// The data reader on a whole data file, under each x-axis data type and column layout.
// The first byte chooses the x type and the object's columns; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz_support.h"
#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/read_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzRun run;
    const std::uint8_t choice = data[0];
    static const std::int32_t xStyles[] = {kXFloat, kXInt, kXTime, kXDate, kXFloat};
    ReadScratch scratch;
    scratch.xStyle = xStyles[choice % 5];

    const auto object = std::make_unique<PlotObject>();
    object->xColumn = (choice >> 3) & 3;  // 0 plots against the line number
    object->yColumn = 1 + ((choice >> 5) & 1);
    if (choice & 0x40) object->sizeColumn = 3;
    if (choice & 0x80) object->colorColumn = 4;

    const std::string path = run.writeFile("input.dat", data + 1, size - 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    loadDiagnostics().fileName = path;
    // Bit 2: read with a small line bound, so that over-long lines are met and skipped.
    LineReader lines(f, path, loadDiagnostics());
    if ((choice >> 2) & 1) lines.setMaxLineLength(64);
    readDataFile(*object, scratch, lines, loadDiagnostics());
    std::fclose(f);
    return 0;
}
