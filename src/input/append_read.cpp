#include "input/append_read.h"

#include <algorithm>
#include <array>
#include <vector>

#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "model/plot_object.h"
#include "platform/files.h"
#include "util/open_file.h"
#include "util/stream_hash.h"

namespace {

constexpr std::int64_t kEdgeBlock = 64 * 1024;  // sampled at the start and the end
constexpr std::int64_t kInnerBlock = 4 * 1024;  // each of the blocks between
constexpr int kInnerBlocks = 16;
// The proof reads in blocks of this size, and looks at its cancel flag between them.
constexpr std::size_t kProofBlock = std::size_t{1} << 20;

std::optional<FileStatus> regularFile(std::FILE* file) {
    std::optional<FileStatus> status = fileStatusOf(file);
    if (!status || status->kind != FileKind::Regular) return std::nullopt;
    return status;
}

// The regular file at `path`, asked of the path without opening it: a file put in its place,
// a FIFO say, is not even opened (opening a FIFO waits for its writer).
std::optional<FileStatus> regularFileAt(const std::string& path) {
    std::optional<FileStatus> status = fileStatusAt(path);
    if (!status || status->kind != FileKind::Regular) return std::nullopt;
    return status;
}

// The hash of the sampled blocks of the first `length` bytes; nothing when they cannot be
// read.
std::optional<std::uint64_t> sampleHash(std::FILE* file, std::int64_t length) {
    StreamHash hash;
    static thread_local std::array<unsigned char, kEdgeBlock> buffer;
    const auto mix = [&](std::int64_t from, std::int64_t bytes) {
        from = std::max<std::int64_t>(0, from);
        bytes = std::min(bytes, length - from);
        if (bytes <= 0) return true;
        const std::int64_t got =
            readFileAt(file, buffer.data(), static_cast<std::size_t>(bytes), from);
        if (got != bytes) return false;
        hash.update(buffer.data(), static_cast<std::size_t>(bytes));
        hash.update(&from, sizeof from);  // where each block was taken counts too
        return true;
    };
    if (!mix(0, kEdgeBlock)) return std::nullopt;
    for (int k = 1; k <= kInnerBlocks; ++k)
        if (!mix(length * k / (kInnerBlocks + 1), kInnerBlock)) return std::nullopt;
    if (!mix(length - kEdgeBlock, kEdgeBlock)) return std::nullopt;
    return hash.digest();
}

bool sameFile(const FileStatus& id, const ReadStop& stop) {
    return id.device == stop.device && id.inode == stop.inode;
}

}  // namespace

void noteFileOfRead(PlotObject& object, const std::string& path, std::FILE* file) {
    ReadStop& stop = object.readStop;
    if (!stop.valid) return;
    stop.valid = false;
    const std::optional<FileStatus> id = regularFile(file);
    if (!stop.hashed || !id || id->size < stop.offset) return;
    const std::optional<std::uint64_t> hash = sampleHash(file, stop.offset);
    if (!hash) return;
    stop.path = path;
    stop.device = id->device;
    stop.inode = id->inode;
    stop.fileSize = id->size;
    stop.modified = id->modifiedNs;
    stop.sampleHash = *hash;
    stop.valid = true;
}

std::optional<std::int32_t> readAppendedLines(PlotObject& object, ReadScratch& scratch,
                                              const std::string& path, PrefixClaim* claim) {
    const ReadStop& stop = object.readStop;
    if (!stop.valid || !stop.hashed || stop.path != path || !canContinueRead(object, scratch))
        return std::nullopt;
    const std::optional<FileStatus> named = regularFileAt(path);
    if (!named || !sameFile(*named, stop)) return std::nullopt;
    std::FILE* file = openForReading(path);
    if (!file) return std::nullopt;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};

    const std::optional<FileStatus> id = regularFile(file);
    if (!id || !sameFile(*id, stop) || id->size < stop.offset) return std::nullopt;
    // Shorter than at the last read, or as long and changed since: rewritten, not grown.
    if (id->size < stop.fileSize || (id->size == stop.fileSize && id->modifiedNs != stop.modified))
        return std::nullopt;
    if (sampleHash(file, stop.offset) != stop.sampleHash) return std::nullopt;
    if (!seekFileTo(file, stop.offset)) return std::nullopt;

    if (claim)
        *claim = PrefixClaim{path, stop.device, stop.inode, stop.offset, stop.prefixHash.digest()};
    LineReader lines(file, path, loadDiagnostics());
    lines.startCountAt(stop.lineCount);
    lines.startHash(stop.prefixHash);
    const std::string keptPath = path;  // the stop is rewritten by the read
    const std::int32_t n = continueDataFile(object, scratch, lines, loadDiagnostics());
    noteFileOfRead(object, keptPath, file);
    return n;
}

bool hasLastRead(const PlotObject& object, const ReadScratch& scratch, const std::string& path) {
    const ReadStop& stop = object.readStop;
    return stop.valid && stop.hashed && stop.path == path && stop.lineCount > 0 &&
           canContinueRead(object, scratch);
}

std::int32_t keepLastRead(PlotObject& object, ReadScratch& scratch, const std::string& path) {
    const ReadStop kept = object.readStop;
    LineReader nothing([](char*, std::size_t) { return std::size_t{0}; }, path, loadDiagnostics());
    nothing.startCountAt(kept.lineCount);
    nothing.startHash(kept.prefixHash);
    const std::int32_t n = continueDataFile(object, scratch, nothing, loadDiagnostics());
    // The read of nothing ends where the last one did; the file is still the one read then.
    ReadStop& stop = object.readStop;
    stop.path = kept.path;
    stop.device = kept.device;
    stop.inode = kept.inode;
    stop.fileSize = kept.fileSize;
    stop.modified = kept.modified;
    stop.sampleHash = kept.sampleHash;
    return n;
}

std::optional<bool> prefixUnchanged(const PrefixClaim& claim, const std::atomic<bool>& cancel) {
    const std::optional<FileStatus> named = regularFileAt(claim.path);
    if (!named || named->device != claim.device || named->inode != claim.inode) return false;
    NoWaitFile opened(claim.path);
    std::FILE* file = opened.isOpen() ? opened.intoStream() : nullptr;
    if (!file) return false;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};
    const std::optional<FileStatus> id = regularFile(file);
    if (!id || id->device != claim.device || id->inode != claim.inode || id->size < claim.length)
        return false;
    std::vector<unsigned char> buffer(kProofBlock);
    StreamHash hash;
    for (std::int64_t at = 0; at < claim.length;) {
        if (cancel.load(std::memory_order_relaxed)) return std::nullopt;
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(claim.length - at, kProofBlock));
        const std::int64_t got = readFileAt(file, buffer.data(), want, at);
        if (got <= 0) return false;  // cut short since: changed
        hash.update(buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    return hash.digest() == claim.digest;
}
