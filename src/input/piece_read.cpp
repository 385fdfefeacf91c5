#include "input/piece_read.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "input/data_line.h"
#include "input/load_log.h"
#include "input/piece_parse.h"
#include "model/plot_object.h"
#include "platform/files.h"
#include "util/text.h"

namespace {

constexpr int kMaxThreads = 4;
constexpr auto kProgressSlice = std::chrono::milliseconds(100);

struct Shared {
    std::FILE* file = nullptr;
    PieceContext context;
    std::size_t maxLine = 0;
    std::size_t block = 0;
    std::vector<Piece>* pieces = nullptr;
    double* xs = nullptr;
    double* ys = nullptr;
    // The hash's whole blocks before hashTo, one digest each, made by the pieces they begin in.
    std::int64_t hashTo = 0;
    std::vector<std::uint64_t> digests;
    std::int64_t start = 0;  // the first piece's begin
    // Where the first piece's hash begins: the start of the hash's block that holds `start`.
    std::int64_t hashFrom = 0;
    std::int64_t hashOrigin = 0;  // where the hash begins: its blocks are counted from there
    std::atomic<std::size_t> nextPiece{0};
    // The first piece the count found to hold an `end` line: the pieces after it are not
    // counted, as the read ends by then.
    std::atomic<std::size_t> endPiece{std::numeric_limits<std::size_t>::max()};
    // The parse: which pieces are parsed, how far they are all parsed from the first, the
    // failures in those, and the last piece the read needs, known once it and every piece
    // before it are parsed: the one where the read ends (an `end` line, the fourth failure
    // overall, a piece not read to its end). The pieces after it are not parsed, so a read that
    // ends in its first lines parses no more than the pieces under way by then. Under `mutex`
    // but lastNeeded.
    std::vector<char> parsed;
    std::size_t parsedPrefix = 0;
    int prefixFailures = 0;
    std::atomic<std::size_t> lastNeeded{std::numeric_limits<std::size_t>::max()};
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> bytesDone{0};
    std::atomic<std::int64_t> counted{0};  // bytes of the pieces counted
    std::atomic<int> running{0};
    std::mutex mutex;
    std::condition_variable done;
};

// The count of a piece whose lines need not be looked at one by one (the line counter is not
// x): its line feeds, eight bytes at a time (LineFeedCount).
void countLineFeeds(Shared& shared, Piece& piece) {
    std::vector<char> buf(std::max<std::size_t>(shared.block, 8));
    LineFeedCount count(piece.begin, shared.maxLine);
    for (std::int64_t pos = piece.begin; pos < piece.end;) {
        if (shared.cancel.load(std::memory_order_relaxed)) {
            piece.overflow = true;
            return;
        }
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(buf.size()), piece.end - pos));
        const std::int64_t got = readFileAt(shared.file, buf.data(), want, pos);
        if (got <= 0) {
            piece.overflow = true;
            return;
        }
        count.feed(buf.data(), static_cast<std::size_t>(got), pos);
        if (!piece.mayEnd) piece.mayEnd = mayHoldEndLine(buf.data(), static_cast<std::size_t>(got));
        pos += got;
    }
    piece.lines = count.lines();
    piece.tooLong = count.tooLong();
    // The piece should end with a line feed: otherwise the file changed.
    if (count.lineStart() != piece.end) piece.overflow = true;
}

// The count: line feeds, the lines that reach the columns (for the line counter), whether a
// line is too long for the reader, and whether one may be an `end` line.
void countLines(Shared& shared, Piece& piece) {
    const bool counterX = shared.context.object->xColumn == 0;
    if (!counterX && shared.maxLine >= 64) {
        countLineFeeds(shared, piece);
        return;
    }
    PieceLines lines(shared.file, piece.begin, piece.end, shared.block, shared.cancel);
    char* line = nullptr;
    std::size_t length = 0;
    while (lines.next(line, length)) {
        ++piece.lines;
        // The reader line by line may keep a line only up to its bound; near it, leave the
        // file to that reader, which tells of the line.
        if (length + 2 >= shared.maxLine) piece.tooLong = true;
        const char* p = line;
        while (isAsciiSpace(*p))
            ++p;
        const LineKind kind = kindOfDataLine(p);
        if (kind == LineKind::End) piece.mayEnd = true;
        if (counterX && kind == LineKind::Data) ++piece.dataLines;
    }
    if (lines.failed() || lines.cancelled()) piece.overflow = true;
}

// The count of the piece at `index`, unless a piece before it holds an `end` line.
void countPiece(Shared& shared, Piece& piece, std::size_t index) {
    if (index > shared.endPiece.load(std::memory_order_relaxed)) return;
    countLines(shared, piece);
    shared.counted.fetch_add(piece.end - piece.begin, std::memory_order_relaxed);
    if (!piece.mayEnd) return;
    std::size_t seen = shared.endPiece.load();
    while (index < seen && !shared.endPiece.compare_exchange_weak(seen, index)) {
    }
}

// The parse of a piece into its slots, hashing the whole blocks of the hash that begin in it.
void parseFilePiece(Shared& shared, Piece& piece, std::size_t) {
    const bool first = piece.begin == shared.start;
    PieceHasher hasher(first ? shared.hashFrom : piece.begin, shared.hashTo, shared.digests.data(),
                       shared.hashOrigin);
    if (first && shared.start > shared.hashFrom) {
        // The start of the hash's block that holds the first piece's start.
        std::vector<char> before(static_cast<std::size_t>(shared.start - shared.hashFrom));
        if (readFileAt(shared.file, before.data(), before.size(), shared.hashFrom) !=
            static_cast<std::int64_t>(before.size())) {
            piece.overflow = true;
            return;
        }
        hasher.feed(before.data(), before.size(), shared.hashFrom);
    }
    PieceLines lines(shared.file, piece.begin, piece.end, shared.block, shared.cancel, &hasher);
    const bool ended =
        parsePiece(shared.context, piece, lines, shared.xs + piece.slot, shared.ys + piece.slot);
    // Read to its end: the hash's last block begun in the piece is finished.
    if (!ended && piece.complete && !hasher.finish(shared.file)) piece.overflow = true;
}

// The parse of a piece the read may need (see Shared::lastNeeded).
void parseNeededPiece(Shared& shared, Piece& piece, std::size_t index) {
    if (index > shared.lastNeeded.load(std::memory_order_relaxed)) return;
    parseFilePiece(shared, piece, index);
    std::vector<Piece>& pieces = *shared.pieces;
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.parsed[index] = 1;
    while (shared.parsedPrefix < pieces.size() && shared.parsed[shared.parsedPrefix]) {
        const Piece& p = pieces[shared.parsedPrefix];
        shared.prefixFailures += p.failures;
        if (!p.complete || p.overflow || p.endSeen || shared.prefixFailures >= kPieceMaxFailures) {
            shared.lastNeeded = shared.parsedPrefix;
            shared.parsedPrefix = pieces.size();
            break;
        }
        ++shared.parsedPrefix;
    }
}

// Runs `work` for every piece on `threads` threads, the calling thread reporting progress to
// the load's `log` meanwhile; a stop asked for cancels the workers.
template <typename Work>
void runWorkers(Shared& shared, int threads, Work work, std::int64_t size, const LoadLog& log) {
    std::vector<Piece>& pieces = *shared.pieces;
    shared.nextPiece = 0;
    shared.running = threads;
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&shared, &pieces, work] {
            for (;;) {
                const std::size_t i = shared.nextPiece.fetch_add(1);
                if (i >= pieces.size()) break;
                work(shared, pieces[i], i);
            }
            std::lock_guard<std::mutex> lock(shared.mutex);
            --shared.running;
            shared.done.notify_all();
        });
    }
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        while (shared.running > 0) {
            if (shared.done.wait_for(lock, kProgressSlice, [&] { return shared.running == 0; }))
                break;
            lock.unlock();
            if (!log.reportProgress(shared.bytesDone.load(), size)) shared.cancel = true;
            lock.lock();
        }
    }
    for (std::thread& t : pool)
        t.join();
}

// Whether the file's bytes [from, to) may hold an `end` line (mayHoldEndLine), looked at a
// block at a time: small blocks first, as a short section's end line comes soon.
bool endLineWithin(std::FILE* file, std::int64_t from, std::int64_t to) {
    constexpr std::size_t kLargest = std::size_t{1} << 20;
    std::vector<char> block(std::size_t{16} << 10);
    for (std::int64_t at = from; at < to;) {
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), to - at));
        const std::int64_t got = readFileAt(file, block.data(), want, at);
        if (got <= 0) return false;
        if (mayHoldEndLine(block.data(), static_cast<std::size_t>(got))) return true;
        at += got;
        if (block.size() < kLargest) block.resize(block.size() * 2);
    }
    return false;
}

// The bytes of a file of `size` bytes cut into pieces of about `pieceBytes`, each ending just
// after a line feed; the last ends after the file's last line feed. Empty when the file has
// none or cannot be read.
std::vector<Piece> cutIntoPieces(std::FILE* file, std::int64_t size, std::int64_t pieceBytes,
                                 std::int64_t begin) {
    std::vector<Piece> pieces;
    std::vector<char> block(64 * 1024);
    // The end: just after the last line feed.
    std::int64_t last = -1;
    for (std::int64_t at = size; at > 0 && last < 0;) {
        const std::int64_t from =
            std::max<std::int64_t>(0, at - static_cast<std::int64_t>(block.size()));
        const std::int64_t got =
            readFileAt(file, block.data(), static_cast<std::size_t>(at - from), from);
        if (got != at - from) return {};
        for (std::int64_t i = got; i > 0; --i) {
            if (block[static_cast<std::size_t>(i - 1)] == '\n') {
                last = from + i;
                break;
            }
        }
        at = from;
    }
    if (last <= begin) return {};
    while (begin < last) {
        std::int64_t end = begin + pieceBytes;
        if (end >= last) {
            end = last;
        } else {
            // On to just after the next line feed (a line longer than a piece makes it longer).
            std::int64_t at = end - 1;
            for (;;) {
                const std::int64_t got = readFileAt(file, block.data(), block.size(), at);
                if (got <= 0) return {};
                const void* lf = std::memchr(block.data(), '\n', static_cast<std::size_t>(got));
                if (lf) {
                    end = at + (static_cast<const char*>(lf) - block.data()) + 1;
                    break;
                }
                at += got;
            }
            end = std::min(end, last);
        }
        Piece piece;
        piece.begin = begin;
        piece.end = end;
        pieces.push_back(std::move(piece));
        begin = end;
    }
    return pieces;
}

}  // namespace

int pieceReadThreads() {
    const int asked = pieceReadTuning().threads;
    if (asked > 0) return std::min(asked, kMaxThreads);
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hardware), 1, kMaxThreads);
}

bool piecesMayRead(std::FILE* file, std::int64_t startOffset) {
    const PieceReadTuning& tuning = pieceReadTuning();
    if (!tuning.enabled || !file) return false;
    const std::optional<FileStatus> status = fileStatusOf(file);
    if (!status || status->kind != FileKind::Regular) return false;
    const std::int64_t size = status->size;
    if (size - startOffset < tuning.minBytes || size <= startOffset) return false;
    if (pieceReadThreads() < 2 && tuning.pieceBytes == 0) return false;
    // A read that soon ends (a short data section of a command file) is left to the reader
    // line by line: the workers would read ahead of it for nothing.
    return !endLineWithin(file, startOffset, std::min(size, startOffset + tuning.minBytes));
}

PieceReadTuning& pieceReadTuning() {
    static PieceReadTuning tuning;
    return tuning;
}

PieceReadResult readInPieces(PlotObject& object, std::int32_t xStyle, std::FILE* file,
                             std::size_t maxLine, LoadLog& log, std::int64_t startOffset,
                             std::int64_t startLine, const StreamHash* before,
                             std::int64_t hashOrigin) {
    PieceReadResult result;
    const PieceReadTuning& tuning = pieceReadTuning();
    if (object.sizeColumn >= 1 || object.colorColumn >= 1) return result;
    // Stopped already: the reader line by line takes nothing, as it would from any file. The
    // workers would only see the stop at their first report, a file of megabytes read by then.
    if (log.stopRequested()) return result;
    if (!piecesMayRead(file, startOffset)) return result;
    const std::optional<FileStatus> status = fileStatusOf(file);
    if (!status) return result;
    const std::int64_t size = status->size;
    const int threads = pieceReadThreads();
    const std::int64_t pieceBytes =
        tuning.pieceBytes > 0
            ? tuning.pieceBytes
            : std::clamp<std::int64_t>((size - startOffset) / (4 * threads), std::int64_t{1} << 20,
                                       std::int64_t{8} << 20);
    std::vector<Piece> pieces = cutIntoPieces(file, size, pieceBytes, startOffset);
    if (pieces.empty()) return result;

    // The hash of the bytes before the block that holds the start: the caller's, or read here.
    constexpr auto kBlock = static_cast<std::int64_t>(StreamHash::kBlockBytes);
    if (hashOrigin < 0 || hashOrigin > startOffset) return result;
    const std::int64_t hashFrom = hashOrigin + (startOffset - hashOrigin) / kBlock * kBlock;
    StreamHash head;
    if (before && before->length() == static_cast<std::uint64_t>(startOffset - hashOrigin)) {
        head = before->atBlockStart();
    } else if (!hashFileUpTo(file, hashFrom, head, hashOrigin)) {
        return result;
    }

    Shared shared;
    shared.file = file;
    shared.context.object = &object;
    shared.context.xStyle = xStyle;
    shared.context.fileName = log.fileName;
    shared.context.maxMessages = tuning.maxMessagesAPiece;
    shared.context.bytesDone = &shared.bytesDone;
    shared.maxLine = maxLine;
    shared.block = tuning.blockBytes;
    shared.pieces = &pieces;
    shared.bytesDone = startOffset;  // the progress shown: of the whole file

    runWorkers(shared, threads, countPiece, size, log);
    pieceReadTuning().countedBytes += shared.counted.load();
    // The read ends in the first piece that holds an `end` line, if not before.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].mayEnd) {
            pieces.resize(i + 1);
            break;
        }
    }
    std::int64_t lines = 0;
    std::int64_t counter = 1;
    for (Piece& p : pieces) {
        if (p.tooLong || p.overflow) return result;
        p.firstLine = startLine + lines;
        p.slot = lines;
        p.counter = counter;
        lines += p.lines;
        counter += p.dataLines;
    }
    // One slot a line, and one for a last line without its line feed, read after.
    if (lines + 1 > std::numeric_limits<std::int32_t>::max() - 1) return result;
    PointStore& store = object.points;
    store.release();
    object.pointCapacity = 0;
    object.pointCount = 0;
    if (!object.resizePoints(static_cast<std::int32_t>(lines + 1))) return result;
    shared.xs = store.xSlots();
    shared.ys = store.ySlots();
    shared.bytesDone = startOffset;

    const std::int64_t readEnd = pieces.back().end;
    shared.hashTo = readEnd;
    shared.start = startOffset;
    shared.hashFrom = hashFrom;
    shared.hashOrigin = hashOrigin;
    shared.digests.assign(static_cast<std::size_t>((readEnd - hashOrigin) / kBlock), 0);
    shared.parsed.assign(pieces.size(), 0);
    runWorkers(shared, threads, parseNeededPiece, size, log);
    pieceReadTuning().parsedBytes += shared.bytesDone.load() - startOffset;
    for (const Piece& p : pieces) {
        // Nothing shown yet: the reader line by line starts over.
        if (p.overflow) return result;
        if (!p.complete) break;
    }

    // The join, in the order of the pieces: their points are in their slots already.
    PieceJoin join(store, log);
    join.startAt(startOffset, startLine);
    for (const Piece& p : pieces) {
        const bool more =
            join.add(p, [&store](const Piece& piece, std::int32_t to, std::int32_t kept) {
                store.moveDown(static_cast<std::int32_t>(piece.slot), to, kept);
                return true;
            });
        if (join.failed()) return result;
        if (!more) break;
    }
    store.noteWritten(0);
    object.pointCount = join.stored();
    ++pieceReadTuning().taken;

    join.result(result);
    result.extent = readEnd - startOffset;
    // The hash of the bytes before the offset: the whole blocks from the pieces' digests (each
    // begun in a piece joined, hence read to its end and its last block finished), the rest
    // read here.
    const std::int64_t offset = join.offset();
    result.hash = head;
    for (std::int64_t block = (hashFrom - hashOrigin) / kBlock;
         block < (offset - hashOrigin) / kBlock; ++block)
        result.hash.appendBlock(shared.digests[static_cast<std::size_t>(block)]);
    if (!hashFileUpTo(file, offset, result.hash, hashOrigin)) result.hash = StreamHash();
    return result;
}
