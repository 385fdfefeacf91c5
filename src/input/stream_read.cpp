/*
 * Reads data from streams that give their bytes once, either to the end straight from the FILE or
 * live through a StreamFeed. It marks the object's read stop as a stream of this path, so a reload
 * goes on from that stop instead of reading the stream again. keepStreamData and takeUpOpenStream
 * first check that the stop is such a read of the same path that can continue. Otherwise they
 * return nullopt and change nothing.
 */
#include "input/stream_read.h"

#include <memory>

#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "model/plot_object.h"
#include "platform/files.h"

// Sockets and character devices count as streams, as FIFOs do.
bool isStreamFile(std::FILE* file) {
    const std::optional<FileStatus> info = fileStatusOf(file);
    return info && (info->kind == FileKind::Fifo || info->kind == FileKind::Socket ||
                    info->kind == FileKind::CharacterDevice);
}

namespace {

void noteStream(PlotObject& object, const std::string& path) {
    ReadStop& stop = object.readStop;
    // Only a valid stop is marked. Device and inode are zeroed, so the path alone names the
    // stream.
    if (!stop.valid) return;
    stop.stream = true;
    stop.path = path;
    stop.device = 0;
    stop.inode = 0;
}

}  // namespace

std::int32_t readStreamData(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                            const std::string& path, std::FILE* file) {
    // Read as the bytes come, so that a stop (Escape, a close) is heard while a writer goes on.
    LineReader lines(file, path, log);
    // The stream has ended when the read stops, so a last line without a line feed is final.
    lines.closeLastLineAtEnd();
    const std::int32_t n = readDataFile(object, scratch, lines, log, nullptr, dataFileHeader());
    noteStream(object, path);
    return n;
}

std::optional<std::int32_t> keepStreamData(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                                           const std::string& path) {
    const ReadStop& stop = object.readStop;
    if (!stop.valid || !stop.stream || stop.path != path || !canContinueRead(object, scratch))
        return std::nullopt;
    // A regular file put in the stream's place is read.
    const std::optional<FileStatus> named = fileStatusAt(path);
    if (named && named->kind == FileKind::Regular) return std::nullopt;
    // This reader gives no bytes, so continueDataFile adds no lines and keeps the points.
    // startCountAt keeps line numbers in step with the earlier read.
    LineReader none([](char*, std::size_t) -> std::size_t { return 0; }, path, log);
    none.startCountAt(stop.lineCount);
    const std::int32_t n = continueDataFile(object, scratch, none, log);
    noteStream(object, path);
    return n;
}

StreamFeed::Read pipeRead(std::FILE* file, std::string& taken) {
    return pipeReaderOf(file, taken);
}

namespace {

// A reader of the feed from `offset` on: it waits for bytes until `until` (steady-clock
// milliseconds), then takes only what has come; it holds a last line without its line feed
// until the stream ends.
std::unique_ptr<LineReader> feedReader(StreamFeed& feed, std::int64_t& offset, std::int64_t until,
                                       const std::string& path, LoadLog& log) {
    // The reader copies what is held, or else waits in slices of at most 100 ms. It returns 0,
    // which ends the read, at the deadline, at the stream's end or on a stop request. With until
    // 0, it takes only bytes already held.
    auto lines = std::make_unique<LineReader>(
        [&feed, &offset, until, &log](char* into, std::size_t room) -> std::size_t {
            constexpr int kWaitSliceMs = 100;
            for (;;) {
                const std::size_t got = feed.copyFrom(offset, into, room);
                if (got > 0) {
                    offset += static_cast<std::int64_t>(got);
                    return got;
                }
                const std::int64_t left = until - steadyMilliseconds();
                if (left <= 0 || feed.endedAt(offset) || log.stopRequested()) return 0;
                feed.waitPast(offset, static_cast<int>(std::min<std::int64_t>(left, kWaitSliceMs)));
            }
        },
        path, log);
    // A line still being written is held back until the stream ends, so it is never parsed
    // half-way.
    lines->holdUnendedLines([&feed, &offset] { return feed.endedAt(offset); });
    return lines;
}

}  // namespace

std::int32_t readOpenStream(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                            const std::string& path, StreamFeed& feed, int firstLookMs) {
    std::int64_t offset = 0;
    const std::unique_ptr<LineReader> lines =
        feedReader(feed, offset, steadyMilliseconds() + firstLookMs, path, log);
    const std::int32_t n = readDataFile(object, scratch, *lines, log, nullptr, dataFileHeader());
    noteStream(object, path);
    // A valid stop marks the end of the last whole line. Releasing only up to it keeps a held
    // partial line for takeUpOpenStream.
    feed.release(object.readStop.valid ? object.readStop.offset : offset);
    return n;
}

std::optional<std::int32_t> takeUpOpenStream(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                                             const std::string& path, StreamFeed& feed) {
    const ReadStop& stop = object.readStop;
    if (!stop.valid || !stop.stream || stop.path != path || !canContinueRead(object, scratch))
        return std::nullopt;
    // The read starts again at the stop offset, so a partial line held back before is read whole.
    std::int64_t offset = stop.offset;
    const std::unique_ptr<LineReader> lines = feedReader(feed, offset, 0, path, log);
    lines->startCountAt(stop.lineCount);
    const std::int32_t n = continueDataFile(object, scratch, *lines, log);
    noteStream(object, path);
    feed.release(object.readStop.valid ? object.readStop.offset : offset);
    return n;
}
