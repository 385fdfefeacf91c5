#include "input/append_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "model/plot_object.h"
#include "util/open_file.h"

namespace {

constexpr std::int64_t kEdgeBlock = 64 * 1024;  // sampled at the start and the end
constexpr std::int64_t kInnerBlock = 4 * 1024;  // each of the blocks between
constexpr int kInnerBlocks = 16;

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
};

std::optional<FileIdentity> regularFile(std::FILE* file) {
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size)};
}

// FNV-1a, 64 bits, over the sampled blocks of the first `length` bytes; nothing when they
// cannot be read.
std::optional<std::uint64_t> sampleHash(std::FILE* file, std::int64_t length) {
    std::uint64_t hash = 14695981039346656037ull;
    static thread_local std::array<unsigned char, kEdgeBlock> buffer;
    const auto mix = [&](std::int64_t from, std::int64_t bytes) {
        from = std::max<std::int64_t>(0, from);
        bytes = std::min(bytes, length - from);
        if (bytes <= 0) return true;
        const ssize_t got =
            pread(fileno(file), buffer.data(), static_cast<std::size_t>(bytes), from);
        if (got != bytes) return false;
        for (std::int64_t i = 0; i < bytes; ++i) {
            hash ^= buffer[static_cast<std::size_t>(i)];
            hash *= 1099511628211ull;
        }
        hash ^= static_cast<std::uint64_t>(from);  // where each block was taken counts too
        return true;
    };
    if (!mix(0, kEdgeBlock)) return std::nullopt;
    for (int k = 1; k <= kInnerBlocks; ++k)
        if (!mix(length * k / (kInnerBlocks + 1), kInnerBlock)) return std::nullopt;
    if (!mix(length - kEdgeBlock, kEdgeBlock)) return std::nullopt;
    return hash;
}

}  // namespace

void noteFileOfRead(PlotObject& object, const std::string& path, std::FILE* file) {
    ReadStop& stop = object.readStop;
    if (!stop.valid) return;
    stop.valid = false;
    const std::optional<FileIdentity> id = regularFile(file);
    if (!id || id->size < stop.offset) return;
    const std::optional<std::uint64_t> hash = sampleHash(file, stop.offset);
    if (!hash) return;
    stop.path = path;
    stop.device = id->device;
    stop.inode = id->inode;
    stop.sampleHash = *hash;
    stop.valid = true;
}

std::optional<std::int32_t> readAppendedLines(PlotObject& object, const std::string& path) {
    const ReadStop& stop = object.readStop;
    if (!stop.valid || stop.path != path || !canContinueRead(object)) return std::nullopt;
    // Asked of the path first: a file put in its place, a FIFO say, is not even opened here
    // (opening a FIFO waits for its writer).
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
        static_cast<std::uint64_t>(named.st_dev) != stop.device ||
        static_cast<std::uint64_t>(named.st_ino) != stop.inode)
        return std::nullopt;
    std::FILE* file = openForReading(path);
    if (!file) return std::nullopt;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};

    const std::optional<FileIdentity> id = regularFile(file);
    if (!id || id->device != stop.device || id->inode != stop.inode || id->size < stop.offset)
        return std::nullopt;
    if (sampleHash(file, stop.offset) != stop.sampleHash) return std::nullopt;
    if (fseeko(file, static_cast<off_t>(stop.offset), SEEK_SET) != 0) return std::nullopt;

    LineReader lines(file, path);
    lines.startCountAt(stop.lineCount);
    const std::string keptPath = path;  // the stop is rewritten by the read
    const std::int32_t n = continueDataFile(object, lines);
    noteFileOfRead(object, keptPath, file);
    return n;
}
