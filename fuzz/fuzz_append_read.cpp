// A data file read in two goes (the lines up to a cut, then, once more bytes have come, only
// the lines after the stop) must give what one read of the whole file gives. The first byte
// chooses the x type and the columns (as in fuzz_data_reader), the second where the file is
// cut; the third tampers with the file between the reads: 0x01 puts 300 KiB of comment lines
// before it (a file longer than the blocks the take-up samples), 0x02 changes one byte, in
// place, before the cut, at the place the fourth byte says. The rest is the file.
// The take-up may refuse; when it takes the lines up, its claim is proven as the window would
// prove it, and a take-up whose proof holds must equal the whole read (a failed proof is
// followed by a whole read). A change before the stop that the proof misses, or a difference,
// aborts.
#include <atomic>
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
#include "input/load_log.h"
#include "input/load_sink.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/read_scratch.h"

namespace {

// The reader's scratch, as one load's.
ReadScratch& scratch() {
    static ReadScratch s;
    return s;
}

// Whether the reads judge a header line, as `plot FILE` does (the second float choice).
bool& withHeader() {
    static bool on = false;
    return on;
}

void setUp(PlotObject& o, std::uint8_t choice) {
    static const std::int32_t xStyles[] = {kXFloat, kXInt, kXTime, kXDate, kXFloat};
    scratch().xStyle = xStyles[choice % 5];
    withHeader() = choice % 5 == 4;
    o.xColumn = (choice >> 3) & 3;  // 0 plots against the line number
    o.yColumn = 1 + ((choice >> 5) & 1);
    if (choice & 0x40) o.sizeColumn = 3;
    if (choice & 0x80) o.colorColumn = 4;
    if (choice & 0x04) o.type = kHSpike;
}

std::int32_t readWhole(PlotObject& o, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    LoadLog log(boxSink());
    LineReader lines(f, path, log);
    log.fileName = path;
    const std::int32_t n = readDataFile(o, scratch(), lines, log, nullptr,
                                        withHeader() ? dataFileHeader() : HeaderRule());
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
    constexpr std::size_t kHeader = 4;
    if (size < kHeader) return 0;
    FuzzRun run;
    const std::uint8_t choice = data[0];
    const std::uint8_t tamper = data[2];
    const std::size_t bytes = size - kHeader;
    const std::size_t cut = bytes * data[1] / 255;
    const std::uint8_t* file = data + kHeader;

    // In two goes: the first part, then the rest appended and taken up.
    std::string first;
    if (tamper & 0x01) {
        const std::string pad = "#" + std::string(62, '.') + "\n";
        for (int i = 0; i < 300 * 1024 / 64; ++i)
            first += pad;
    }
    first.append(reinterpret_cast<const char*>(file), cut);
    const std::string path =
        run.writeFile("log.dat", reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    const auto grown = std::make_unique<PlotObject>();
    setUp(*grown, choice);
    readWhole(*grown, path);
    std::size_t changedAt = first.size();  // none
    if ((tamper & 0x02) && !first.empty()) {
        changedAt = first.size() * data[3] / 256;
        first[changedAt] = static_cast<char>(first[changedAt] ^ (0x01 | (tamper & 0xf0)));
        std::fstream inPlace(path, std::ios::binary | std::ios::in | std::ios::out);
        inPlace.seekp(static_cast<std::streamoff>(changedAt));
        inPlace.put(first[changedAt]);
    }
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(file + cut),
               static_cast<std::streamsize>(bytes - cut));
    scratch().extents = sentinelDrawWindow();  // as a new load starts
    scratch().yDataDecimals = 0;
    PrefixClaim claim;
    LoadLog log(boxSink());
    log.fileName = path;
    const std::optional<std::int32_t> taken =
        readAppendedLines(*grown, scratch(), log, path, &claim);
    if (!taken) return 0;  // refused (the first read stopped short, the file changed): whole
    const std::atomic<bool> noCancel{false};
    const std::optional<bool> proven = prefixUnchanged(claim, noCancel);
    check(proven.has_value(), "the proof gave no answer");
    const bool changedBeforeStop = changedAt < static_cast<std::size_t>(claim.length);
    check(!*proven || !changedBeforeStop, "the proof missed a change before the stop");
    check(*proven || changedBeforeStop, "the proof failed on the bytes read");
    if (!*proven) return 0;  // the window reads the file whole then
    const DrawWindow twoGoes = scratch().extents;
    const std::int32_t decimals = scratch().yDataDecimals;

    // In one go, from the same start.
    scratch().extents = sentinelDrawWindow();
    scratch().yDataDecimals = 0;
    const auto once = std::make_unique<PlotObject>();
    setUp(*once, choice);
    const std::int32_t whole = readWhole(*once, path);
    const DrawWindow oneGo = scratch().extents;

    check(*taken == whole, "returned count");
    check(grown->pointCount == once->pointCount, "point count");
    for (std::int32_t i = 0; i < once->pointCount; ++i) {
        const PlotPoint a = grown->point(i), b = once->point(i);
        check(same(a.x, b.x) && same(a.y, b.y) && same(a.size, b.size), "point values");
        check(a.color == b.color && a.newSegment == b.newSegment, "point colour or segment");
    }
    check(same(grown->lastX, once->lastX), "last x");
    check(grown->unsortedCount == once->unsortedCount, "unsorted count");
    check(grown->xColumnName == once->xColumnName && grown->yColumnName == once->yColumnName,
          "column names");
    check(same(twoGoes.xFrom, oneGo.xFrom) && same(twoGoes.xTo, oneGo.xTo) &&
              same(twoGoes.yFrom, oneGo.yFrom) && same(twoGoes.yTo, oneGo.yTo),
          "extents");
    check(decimals == scratch().yDataDecimals, "y decimals");
    check(grown->readStop.valid == once->readStop.valid, "stop");
    if (once->readStop.valid)
        check(grown->readStop.offset == once->readStop.offset &&
                  grown->readStop.lineCount == once->readStop.lineCount,
              "stop place");
    return 0;
}
