// The decompressing reader. An input that begins as a zstd frame or a gzip member is a
// compressed file, read through the line reader as the program reads one: damaged data, cut
// frames and members, junk between them and bombs must end the read with a message, never a
// crash, a hang or memory without bound. Any other input is text: compressed here both ways
// and read back, it must come back byte for byte.
#include <zlib.h>
#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "input/decompressor.h"
#include "input/file_lines.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/load_sink.h"

namespace {

std::string zstdOf(const std::uint8_t* data, std::size_t size) {
    std::string out(ZSTD_compressBound(size), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), data, size, 1);
    if (ZSTD_isError(n)) std::abort();
    out.resize(n);
    return out;
}

std::string gzipOf(const std::uint8_t* data, std::size_t size) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::string out(deflateBound(&z, static_cast<uLong>(size)) + 64, '\0');
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void roundTrip(const std::string& packed, Compression kind, const std::uint8_t* data,
               std::size_t size) {
    std::size_t at = 0;
    Decompressor d(kind, [&packed, &at](char* into, std::size_t room) {
        const std::size_t n = std::min(room, packed.size() - at);
        std::memcpy(into, packed.data() + at, n);
        at += n;
        return n;
    });
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = d.read(buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    if (!d.failure().empty() || text.size() != size ||
        (size > 0 && std::memcmp(text.data(), data, size) != 0))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRun run;
    if (compressionOf(data, size) == Compression::None) {
        roundTrip(zstdOf(data, size), Compression::Zstd, data, size);
        roundTrip(gzipOf(data, size), Compression::Gzip, data, size);
        return 0;
    }
    const std::string path = run.writeFile("input.z", data, size);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    LoadLog log(boxSink());
    log.fileName = path;
    {
        std::unique_ptr<LineReader> lines = fileLineReader(f, path, log);
        // A small line bound: a bomb is one over-long line, skipped in bounded blocks.
        lines->setMaxLineLength(4096);
        char* line = nullptr;
        std::size_t length = 0;
        // Bounded, so a bomb costs a fuzz run no more than a few seconds.
        for (int n = 0; n < 100000 && lines->next(line, length); ++n) {
        }
    }
    std::fclose(f);
    return 0;
}
