// A data file read in pieces on worker threads must give exactly what the read line by line
// gives: points, segment marks, order state, extents, the read stop and every message in
// order; and so must its zstd copy, read in chunks, against the copy read line by line. The
// first byte chooses the x type, the columns and the object type; the second the size of the
// pieces (and chunks), of the workers' blocks and the number of threads; an odd length lets a
// piece hold only two messages; the rest is the file. The file is also loaded as a command
// file (a data file opened directly, or the data sections and embedded data among its
// commands), with the pieces on and off, and the two loads must leave the same.
#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "fuzz_support.h"
#include "input/data_reader.h"
#include "input/file_lines.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/piece_read.h"
#include "model/plot_object.h"
#include "model/plot_state.h"
#include "model/plot_types.h"
#include "model/process_values.h"
#include "model/read_scratch.h"
#include "support/observed_load.h"
#include "support/read_command_file.h"

namespace {

std::string bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return std::to_string(bits);
}

std::string windowText(const DrawWindow& w) {
    return bitsOf(w.xFrom) + " " + bitsOf(w.xTo) + " " + bitsOf(w.yFrom) + " " + bitsOf(w.yTo);
}

// One read of the file, everything it left as text.
std::string readOnce(const std::string& path, std::uint8_t choice, bool inPieces,
                     bool compressed = false) {
    static const std::int32_t xStyles[] = {kXFloat, kXInt, kXTime, kXDate};
    static const std::int32_t types[] = {kDots, kHLine, kVLine, kHSpike};
    ReadScratch scratch;
    scratch.xStyle = xStyles[choice & 3];
    PlotObject object;
    object.xColumn = (choice >> 2) & 3;  // 0 plots against the line counter
    object.yColumn = 1 + ((choice >> 4) & 1);
    object.type = types[(choice >> 5) & 3];
    if (choice & 0x80) {
        object.yModOp = '/';
        object.yModValue = 0;
    }

    RecordingSink sink;
    LoadLog log(sink);
    log.fileName = path;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    std::unique_ptr<LineReader> reader =
        compressed ? fileLineReader(f, path, log) : std::make_unique<LineReader>(f, path, log);
    LineReader& lines = *reader;
    // The read in pieces judges a header line: so does the read line by line it is held to.
    const std::int32_t n =
        inPieces ? readDataFileInPieces(object, scratch, lines, log)
                 : readDataFile(object, scratch, lines, log, nullptr, dataFileHeader());
    reader.reset();  // a decompressor's thread reads the file
    std::fclose(f);

    std::string t = std::to_string(n) + " " + std::to_string(object.pointCount) + "\n";
    for (std::int32_t i = 0; i < object.pointCount; ++i)
        t += bitsOf(object.points.x(i)) + " " + bitsOf(object.points.y(i)) +
             (object.points.newSegment(i) ? " s\n" : "\n");
    const ReadStop& s = object.readStop;
    t += bitsOf(object.lastX) + " " + std::to_string(object.unsortedCount) + " " +
         std::to_string(object.unsortedLine) + " stop " + std::to_string(s.valid);
    if (s.valid)
        t += " " + std::to_string(s.offset) + " " + std::to_string(s.lineCount) + " " +
             std::to_string(s.progress.counter) + " " + std::to_string(s.progress.stored) + " " +
             std::to_string(s.progress.failures) + " " + std::to_string(s.progress.blankLines) +
             " " + std::to_string(s.progress.firstLineLength) + " " + std::to_string(s.pointCount) +
             " " + bitsOf(s.lastX) + " " + std::to_string(s.unsortedCount) + " " +
             std::to_string(s.unsortedLine) + " " + windowText(s.extents) + " " +
             std::to_string(s.fractionalY) + " " + std::to_string(s.hashed) + " " +
             std::to_string(s.prefixHash.digest());
    t += "\n" + windowText(scratch.extents) + " " + std::to_string(scratch.yDataDecimals) + " " +
         std::to_string(log.currentLine) + " " + std::to_string(log.errorCount) + " " +
         log.lastError + "\n";
    for (const LoadMessage& m : sink.messages())
        t += std::to_string(static_cast<int>(m.kind)) + " " + std::to_string(m.counted) + " " +
             std::to_string(m.line) + " " + m.text + "\n";
    return t;
}

// The file loaded as a command file, everything the load left as text.
std::string loadOnce(const std::string& path) {
    // The state is large: built anew in the same memory for every load.
    static PlotState* const state = new PlotState();
    state->~PlotState();
    new (state) PlotState();
    processValues() = ProcessValues{};
    RecordingSink sink;
    readCommandFileAt(*state, path, 0, sink);
    std::string t = observedLoad(*state, "");
    for (const LoadMessage& m : sink.messages())
        t += std::to_string(static_cast<int>(m.kind)) + " " + std::to_string(m.line) + " " +
             m.text + "\n";
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    FuzzRun run;
    const std::string path = run.writeFile("input.dat", data + 2, size - 2);
    PieceReadTuning& tuning = pieceReadTuning();
    tuning = PieceReadTuning{};
    tuning.enabled = false;
    const std::string serial = readOnce(path, data[0], false);
    tuning.enabled = true;
    tuning.minBytes = 1;
    tuning.pieceBytes = 1 + (data[1] & 31);
    tuning.blockBytes = 8 + ((data[1] >> 5) & 1) * 56;
    tuning.threads = 1 + ((data[1] >> 6) & 3);
    if (size & 1) tuning.maxMessagesAPiece = 2;
    const PieceReadTuning chosen = tuning;
    const std::string pieces = readOnce(path, data[0], true);
    if (pieces != serial) {
        std::fprintf(stderr, "read line by line:\n%s\nread in pieces:\n%s\n", serial.c_str(),
                     pieces.c_str());
        std::abort();
    }

    if (!namesADevice(data + 2, size - 2)) {
        tuning.enabled = false;
        const std::string loaded = loadOnce(path);
        tuning = chosen;
        const std::string loadedInPieces = loadOnce(path);
        if (loaded != loadedInPieces) {
            std::fprintf(stderr, "loaded line by line and in pieces: %s\n",
                         whereLoadsPart(loaded, loadedInPieces).c_str());
            std::abort();
        }
    }

    std::string packed(ZSTD_compressBound(size - 2), '\0');
    packed.resize(ZSTD_compress(packed.data(), packed.size(), data + 2, size - 2, 1));
    const std::string packedPath = run.writeFile(
        "input.zst", reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
    tuning.enabled = false;
    const std::string packedSerial = readOnce(packedPath, data[0], true, true);
    tuning = chosen;
    const std::string chunks = readOnce(packedPath, data[0], true, true);
    tuning = PieceReadTuning{};
    if (chunks != packedSerial) {
        std::fprintf(stderr, "compressed, read line by line:\n%s\nread in chunks:\n%s\n",
                     packedSerial.c_str(), chunks.c_str());
        std::abort();
    }
    return 0;
}
