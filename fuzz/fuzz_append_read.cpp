// A data file read in two goes (the lines up to a cut, then, once more bytes have come, only
// the lines after the stop) must give what one read of the whole file gives. The first byte
// chooses the x type and the columns (as in fuzz_data_reader), the second where the file is
// cut; the rest is the file. A difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "input/append_read.h"
#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/process_values.h"

namespace {

void setUp(PlotObject& o, std::uint8_t choice) {
    static const std::int32_t xStyles[] = {kXFloat, kXInt, kXTime, kXDate, kXFloat};
    processValues().readerXStyle = xStyles[choice % 5];
    o.xColumn = (choice >> 3) & 3;  // 0 plots against the line number
    o.yColumn = 1 + ((choice >> 5) & 1);
    if (choice & 0x40) o.sizeColumn = 3;
    if (choice & 0x80) o.colorColumn = 4;
    if (choice & 0x04) o.type = kHSpike;
}

std::int32_t readWhole(PlotObject& o, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    LineReader lines(f, path);
    loadDiagnostics().fileName = path;
    const std::int32_t n = readDataFile(o, lines);
    noteFileOfRead(o, path, f);
    std::fclose(f);
    return n;
}

// Equal values, NaN equal to NaN.
bool same(double a, double b) {
    return a == b || (a != a && b != b);
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "taken up in two goes, different: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    FuzzRun run;
    const std::uint8_t choice = data[0];
    const std::size_t bytes = size - 2;
    const std::size_t cut = bytes * data[1] / 255;
    const std::uint8_t* file = data + 2;

    // In two goes: the first part, then the rest appended and taken up.
    const std::string path = run.writeFile("log.dat", file, cut);
    const auto grown = std::make_unique<PlotObject>();
    setUp(*grown, choice);
    readWhole(*grown, path);
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(file + cut),
               static_cast<std::streamsize>(bytes - cut));
    processValues().drawWindow = ProcessValues::sentinelDrawWindow();  // as a new load starts
    processValues().yDataDecimals = 0;
    const std::optional<std::int32_t> taken = readAppendedLines(*grown, path);
    if (!taken) return 0;  // the first read stopped short of the end: read whole, as it must
    const DrawWindow twoGoes = processValues().drawWindow;
    const std::int32_t decimals = processValues().yDataDecimals;

    // In one go, from the same start.
    processValues().drawWindow = ProcessValues::sentinelDrawWindow();
    processValues().yDataDecimals = 0;
    const auto once = std::make_unique<PlotObject>();
    setUp(*once, choice);
    const std::int32_t whole = readWhole(*once, path);
    const DrawWindow oneGo = processValues().drawWindow;

    check(*taken == whole, "returned count");
    check(grown->pointCount == once->pointCount, "point count");
    for (std::int32_t i = 0; i < once->pointCount; ++i) {
        const PlotPoint a = grown->point(i), b = once->point(i);
        check(same(a.x, b.x) && same(a.y, b.y) && same(a.size, b.size), "point values");
        check(a.color == b.color && a.newSegment == b.newSegment, "point colour or segment");
    }
    check(same(grown->lastX, once->lastX), "last x");
    check(grown->unsortedCount == once->unsortedCount, "unsorted count");
    check(same(twoGoes.xFrom, oneGo.xFrom) && same(twoGoes.xTo, oneGo.xTo) &&
              same(twoGoes.yFrom, oneGo.yFrom) && same(twoGoes.yTo, oneGo.yTo),
          "extents");
    check(decimals == processValues().yDataDecimals, "y decimals");
    check(grown->readStop.valid == once->readStop.valid, "stop");
    if (once->readStop.valid)
        check(grown->readStop.offset == once->readStop.offset &&
                  grown->readStop.lineCount == once->readStop.lineCount,
              "stop place");
    return 0;
}
