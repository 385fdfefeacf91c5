#include "input/piece_read.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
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
#include "input/data_reader.h"
#include "input/load_log.h"
#include "input/value_parser.h"
#include "model/plot_object.h"
#include "model/read_scratch.h"
#include "platform/files.h"
#include "util/text.h"

namespace {

inline bool isLittleEndian() {
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

inline std::uint64_t byteSwapped(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i, v >>= 8)
        r = (r << 8) | (v & 0xff);
    return r;
}

constexpr int kMaxThreads = 4;
constexpr int kMaxFailures = 4;
// A piece that logs more messages than this gives the file back to the reader line by line:
// the messages of a file of millions of bad lines are not worth holding in memory.
constexpr std::size_t kMaxMessagesAPiece = std::size_t{1} << 20;
constexpr std::size_t kHashBlock = std::size_t{4} << 20;
constexpr auto kProgressSlice = std::chrono::milliseconds(100);

// A piece's state just after one of its failures: where the join cuts it when that failure
// is the fourth of the whole read.
struct Cut {
    std::int64_t line = 0;
    std::int32_t stored = 0;
    double lastX = 0;  // of the last point kept
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents;
    bool fractionalY = false;
    std::size_t segments = 0;
    std::size_t messages = 0;
    std::int64_t lastDataLength = -1;
};

struct Piece {
    std::int64_t begin = 0, end = 0;  // bytes, each piece ending just after a line feed
    // From the count.
    std::int64_t lines = 0;
    std::int64_t dataLines = 0;  // lines that reach the columns (the line counter's steps)
    bool tooLong = false;
    std::int64_t firstLine = 0;  // lines before the piece
    std::int64_t slot = 0;       // its first slot in the object's arrays
    std::int64_t counter = 1;    // the line counter at its first line
    // From the parse.
    bool complete = false;  // read to its end, or to its `end` line or fourth failure
    bool overflow = false;  // too many messages, or the file could not be read
    std::int64_t bytesDone = 0, linesDone = 0;
    std::int64_t counterAfter = 1;  // the line counter after the lines parsed
    std::int32_t stored = 0;
    std::int32_t failures = 0;
    double firstX = 0;
    std::int64_t firstPointLine = 0;
    bool messageBeforeFirst = false;  // a line that logged or failed before the first point
    std::int32_t firstBlanks = 0;     // blank lines just before the first point
    std::int32_t blanks = 0;          // blank lines since the last point, failure or logged line
    bool anyMessage = false;
    double lastX = -std::numeric_limits<double>::max();
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents = sentinelDrawWindow();
    bool fractionalY = false;
    std::int64_t firstPointLength = 0;   // length of the data line of the first point
    std::int64_t lastDataLength = -1;    // of the last data line while no point was stored
    std::vector<std::int32_t> segments;  // points (of the piece) after blank lines
    // The piece's messages, made by its own log as the reader line by line makes them, and
    // shown at the join.
    RecordingSink messages;
    std::vector<Cut> cuts;
    bool endSeen = false;
    std::int64_t endLine = 0;
};

// The hash of a read in pieces (util/stream_hash.h) made by the workers: each hashes the whole
// blocks of the hash that begin in its piece, as its bytes come, and the bytes after its piece
// up to the end of its last block. The calling thread puts the digests together in order and
// hashes the bytes after the last whole block, so that no thread passes over the bytes for
// the hash alone. Example, blocks of 64 KiB: a piece of bytes [100000, 300000) hashes blocks 2
// to 4 (bytes 131072 to 327679), reading 27680 bytes after its end; bytes 100000 to 131071
// are block 1's, hashed by the piece before.
class PieceHasher {
  public:
    // Blocks that end after `hashTo` are left to the calling thread.
    PieceHasher(std::int64_t begin, std::int64_t hashTo, std::uint64_t* digests)
        : begin_(begin), hashTo_(hashTo), digests_(digests) {}

    // The bytes of the file at [at, at + length), given in order from the piece's start.
    void feed(const char* data, std::size_t length, std::int64_t at) {
        constexpr auto kBlock = static_cast<std::int64_t>(StreamHash::kBlockBytes);
        while (length > 0) {
            const std::int64_t block = at / kBlock;
            const std::int64_t blockEnd = (block + 1) * kBlock;
            const auto take =
                static_cast<std::size_t>(std::min<std::int64_t>(blockEnd - at, length));
            if (block * kBlock >= begin_ && blockEnd <= hashTo_) {
                hash_.update(data, take);
                if (at + static_cast<std::int64_t>(take) == blockEnd) {
                    digests_[block] = hash_.digest();
                    hash_ = StreamHash::Xxh64();
                }
            }
            data += take;
            length -= take;
            at += static_cast<std::int64_t>(take);
        }
        at_ = at;
    }

    // After the piece's last byte: the rest of the block under way, read from the file.
    // False when the file could not be read.
    bool finish(std::FILE* file) {
        if (hash_.length() == 0) return true;
        constexpr auto kBlock = static_cast<std::int64_t>(StreamHash::kBlockBytes);
        const std::int64_t blockEnd = (at_ / kBlock + 1) * kBlock;
        std::vector<char> rest(static_cast<std::size_t>(blockEnd - at_));
        if (readFileAt(file, rest.data(), rest.size(), at_) !=
            static_cast<std::int64_t>(rest.size()))
            return false;
        feed(rest.data(), rest.size(), at_);
        return true;
    }

  private:
    std::int64_t begin_, hashTo_;
    std::uint64_t* digests_;
    StreamHash::Xxh64 hash_;
    std::int64_t at_ = 0;
};

// The lines of bytes [begin, end) of a file, each ending in a line feed, read a block at a
// time; like LineReader::next, without the line end and zero-terminated in place. The bytes
// read go to `hasher` as they come, when one is given.
class PieceLines {
  public:
    PieceLines(std::FILE* file, std::int64_t begin, std::int64_t end, std::size_t block,
               const std::atomic<bool>& cancel, PieceHasher* hasher = nullptr)
        : file_(file), begin_(begin), pos_(begin), end_(end), cancel_(cancel), hasher_(hasher) {
        buf_.resize(std::max<std::size_t>(block, 8));
    }

    // False at the end of the piece, when the read was cancelled (cancelled()) or the file
    // could not be read (failed()).
    bool next(char*& line, std::size_t& length) {
        for (;;) {
            char* base = buf_.data();
            void* lf = stop_ > start_ ? std::memchr(base + start_, '\n', stop_ - start_) : nullptr;
            if (lf) {
                char* at = static_cast<char*>(lf);
                line = base + start_;
                length = static_cast<std::size_t>(at - line);
                *at = '\0';
                if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
                start_ = static_cast<std::size_t>(at - base) + 1;
                return true;
            }
            const std::size_t kept = stop_ - start_;
            if (pos_ >= end_) {
                failed_ = kept > 0;  // the piece should end with a line feed: the file changed
                return false;
            }
            if (cancel_.load(std::memory_order_relaxed)) {
                cancelled_ = true;
                return false;
            }
            if (kept > 0 && start_ > 0) std::memmove(base, base + start_, kept);
            start_ = 0;
            stop_ = kept;
            if (kept + 1 >= buf_.size()) {
                buf_.resize(buf_.size() * 2);
                base = buf_.data();
            }
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(
                static_cast<std::int64_t>(buf_.size() - kept - 1), end_ - pos_));
            const std::int64_t got = readFileAt(file_, base + kept, want, pos_);
            if (got <= 0) {
                failed_ = true;
                return false;
            }
            if (hasher_) hasher_->feed(base + kept, static_cast<std::size_t>(got), pos_);
            pos_ += got;
            stop_ += static_cast<std::size_t>(got);
            readSoFar_ += got;
        }
    }

    // Bytes handed out in lines so far, their line feeds included.
    std::int64_t taken() const { return pos_ - begin_ - static_cast<std::int64_t>(stop_ - start_); }
    bool cancelled() const { return cancelled_; }
    bool failed() const { return failed_; }
    // Bytes read since the last call (for the progress shown).
    std::int64_t takeRead() { return std::exchange(readSoFar_, 0); }

  private:
    std::FILE* file_;
    std::int64_t begin_, pos_, end_;
    const std::atomic<bool>& cancel_;
    PieceHasher* hasher_;
    std::vector<char> buf_;
    std::size_t start_ = 0, stop_ = 0;
    bool cancelled_ = false;
    bool failed_ = false;
    std::int64_t readSoFar_ = 0;
};

struct Shared {
    std::FILE* file = nullptr;
    const PlotObject* object = nullptr;
    std::int32_t xStyle = 0;
    std::string fileName;  // named in the messages
    std::size_t maxLine = 0;
    std::size_t block = 0;
    std::vector<Piece>* pieces = nullptr;
    double* xs = nullptr;
    double* ys = nullptr;
    // The hash's whole blocks before hashTo, one digest each, made by the pieces they begin in.
    std::int64_t hashTo = 0;
    std::vector<std::uint64_t> digests;
    std::atomic<std::size_t> nextPiece{0};
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> bytesDone{0};
    std::atomic<int> running{0};
    std::mutex mutex;
    std::condition_variable done;
};

// Bytes equal to a line feed in the 8 bytes of `word`: the high bit of each such byte, and
// no other bit. (The sum of the low seven bits and 0x7f carries into the high bit for any
// byte but 0, and the byte's own high bit is or-ed in.)
inline std::uint64_t lineFeedBits(std::uint64_t word) {
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const std::uint64_t x = word ^ 0x0a0a0a0a0a0a0a0aull;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The bytes marked in bits as lineFeedBits marks them (only each byte's high bit may be set).
inline int markedBytes(std::uint64_t bits) {
    return static_cast<int>(((bits >> 7) * 0x0101010101010101ull) >> 56);
}

// The byte of the lowest and of the highest bit set in v (v != 0), counted from the lowest
// byte.
inline int lowestByte(std::uint64_t v) {
#if defined(__GNUC__)
    return __builtin_ctzll(v) >> 3;
#else
    int i = 0;
    while (!(v & 0xff)) {
        v >>= 8;
        ++i;
    }
    return i;
#endif
}

inline int highestByte(std::uint64_t v) {
#if defined(__GNUC__)
    return (63 - __builtin_clzll(v)) >> 3;
#else
    int i = 0;
    while (v >>= 8)
        ++i;
    return i;
#endif
}

// The count of a piece whose lines need not be looked at one by one (the line counter is not
// x): its line feeds, found eight bytes at a time, and whether a line is too long for the
// reader, which needs looking only at the first line feed of each word (the lines between
// two line feeds of one word are shorter than 8, far below any reader's bound).
void countLineFeeds(Shared& shared, Piece& piece) {
    std::vector<char> buf(std::max<std::size_t>(shared.block, 8));
    std::int64_t pos = piece.begin;
    std::int64_t lineStart = piece.begin;  // of the line under way, in the file
    char before = '\0';                    // the byte before the buffer
    const auto tooLong = [&](std::int64_t lineFeed, char last) {
        const std::int64_t length = lineFeed - lineStart - (last == '\r' ? 1 : 0);
        return length + 2 >= static_cast<std::int64_t>(shared.maxLine);
    };
    while (pos < piece.end) {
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
        const char* data = buf.data();
        const auto n = static_cast<std::size_t>(got);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if (!isLittleEndian()) word = byteSwapped(word);
            const std::uint64_t bits = lineFeedBits(word);
            if (!bits) continue;
            piece.lines += markedBytes(bits);
            const std::size_t first = i + static_cast<std::size_t>(lowestByte(bits));
            const std::int64_t at = pos + static_cast<std::int64_t>(first);
            if (at - lineStart + 2 >= static_cast<std::int64_t>(shared.maxLine) &&
                tooLong(at, first > 0 ? data[first - 1] : before))
                piece.tooLong = true;
            lineStart = pos + static_cast<std::int64_t>(i + highestByte(bits)) + 1;
        }
        for (; i < n; ++i) {
            if (data[i] != '\n') continue;
            ++piece.lines;
            const std::int64_t at = pos + static_cast<std::int64_t>(i);
            if (tooLong(at, i > 0 ? data[i - 1] : before)) piece.tooLong = true;
            lineStart = at + 1;
        }
        before = data[n - 1];
        pos += got;
    }
    // The piece should end with a line feed: otherwise the file changed.
    if (lineStart != piece.end) piece.overflow = true;
}

// The count: line feeds, the lines that reach the columns (for the line counter), and
// whether a line is too long for the reader.
void countPiece(Shared& shared, Piece& piece) {
    const bool counterX = shared.object->xColumn == 0;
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
        if (counterX) {
            const char* p = line;
            while (isAsciiSpace(*p))
                ++p;
            if (kindOfDataLine(p) == LineKind::Data) ++piece.dataLines;
        }
    }
    if (lines.failed() || lines.cancelled()) piece.overflow = true;
}

class PieceParser {
  public:
    PieceParser(Shared& shared, Piece& piece)
        : s_(shared),
          o_(*shared.object),
          p_(piece),
          xs_(shared.xs + piece.slot),
          ys_(shared.ys + piece.slot),
          log_(piece.messages) {
        log_.fileName = shared.fileName;
    }

    void run() {
        const DateZoneScope zone;  // TZ does not change during the read
        PieceHasher hasher(p_.begin, s_.hashTo, s_.digests.data());
        PieceLines lines(s_.file, p_.begin, p_.end, s_.block, s_.cancel, &hasher);
        char* line = nullptr;
        std::size_t length = 0;
        std::int64_t lineNumber = p_.firstLine;
        std::int64_t counter = p_.counter;
        bool stop = false;
        while (!stop && lines.next(line, length)) {
            ++lineNumber;
            ++p_.linesDone;
            log_.currentLine = lineNumber;
            char* p = line;
            while (isAsciiSpace(*p))
                ++p;
            switch (kindOfDataLine(p)) {
                case LineKind::Comment:
                    break;
                case LineKind::Blank:
                    ++p_.blanks;
                    break;
                case LineKind::End:
                    p_.endSeen = true;
                    p_.endLine = lineNumber;
                    stop = true;
                    break;
                case LineKind::Data:
                    stop = !dataLine(p, line, length, lineNumber, counter);
                    break;
            }
            // Only after a block was read: an add to the shared count at every line would
            // pass its cache line between the workers' cores at every line.
            if (const std::int64_t read = lines.takeRead())
                s_.bytesDone.fetch_add(read, std::memory_order_relaxed);
        }
        p_.bytesDone = lines.taken();
        p_.counterAfter = counter;
        // Read to its end: the hash's last block begun in the piece is finished.
        if (!stop && !lines.cancelled() && !lines.failed() && !hasher.finish(s_.file))
            p_.overflow = true;
        if (lines.failed()) p_.overflow = true;
        p_.complete = stop || (!lines.cancelled() && !lines.failed());
    }

  private:
    // One data line; false when the piece ends here (its fourth failure, or too many
    // messages).
    bool dataLine(char* p, const char* line, std::size_t length, std::int64_t lineNumber,
                  std::int64_t& counter) {
        if (p_.stored == 0) p_.lastDataLength = static_cast<std::int64_t>(length) - (p - line);
        LineColumns columns;
        if (o_.xColumn == 0) {
            auto r = std::to_chars(counterText_, counterText_ + sizeof counterText_ - 1, counter++);
            *r.ptr = '\0';
            columns.x = counterText_;
        }
        splitColumns(o_, p, columns);
        if (!columns.x || !columns.y) {
            log_.counted(1, "Col %d missing in data file. Skipping. Line %lld\n",
                         !columns.x ? o_.xColumn : o_.yColumn, static_cast<long long>(lineNumber));
            noteMessage();
            return p_.messages.messages().size() < kMaxMessagesAPiece;
        }
        double x = 0;
        if (o_.type != kHLine) {
            if (!parseXValue(columns.x, s_.xStyle, x, log_)) return fail(lineNumber);
            if (o_.xModOp != 0) x = applyModifier(x, o_.xModOp, o_.xModValue);
        }
        const char* end = nullptr;
        double y = parseNumber(columns.y, &end);
        if (y == 0) {
            const bool clean = end && (*end == '\0' || isAsciiSpace(*end) || isAsciiDigit(*end));
            if (!clean && o_.type != kVLine) {
                log_.error(" Invalid data point p2 '%s' !", columns.y);
                return fail(lineNumber);
            }
        }
        if (o_.yModOp != 0) y = applyModifier(y, o_.yModOp, o_.yModValue);
        if (!p_.fractionalY && y != 0 && y != std::trunc(y)) p_.fractionalY = true;
        store(x, y, lineNumber, static_cast<std::int64_t>(length) - (p - line));
        return true;
    }

    void store(double x, double y, std::int64_t lineNumber, std::int64_t dataLength) {
        const std::int32_t i = p_.stored;
        if (i == 0) {
            p_.firstX = x;
            p_.firstPointLine = lineNumber;
            p_.messageBeforeFirst = p_.anyMessage;
            p_.firstBlanks = p_.blanks;
            p_.firstPointLength = dataLength;
        } else {
            if (p_.lastX > x) {
                ++p_.unsortedCount;
                p_.unsortedLine = lineNumber;
            }
            if (p_.blanks > 0) p_.segments.push_back(i);
        }
        xs_[i] = x;
        ys_[i] = y;
        p_.lastX = x;
        widenByPoint(p_.extents, o_.type, x, y, 0.0);
        p_.stored = i + 1;
        p_.blanks = 0;
    }

    // A line that made a message: like a point, it ends the blank lines before it.
    void noteMessage() {
        p_.anyMessage = true;
        p_.blanks = 0;
    }

    bool fail(std::int64_t lineNumber) {
        noteMessage();
        ++p_.failures;
        Cut c;
        c.line = lineNumber;
        c.stored = p_.stored;
        c.lastX = p_.lastX;
        c.unsortedCount = p_.unsortedCount;
        c.unsortedLine = p_.unsortedLine;
        c.extents = p_.extents;
        c.fractionalY = p_.fractionalY;
        c.segments = p_.segments.size();
        c.messages = p_.messages.messages().size();
        c.lastDataLength = p_.stored == 0 ? p_.lastDataLength : -1;
        p_.cuts.push_back(c);
        return p_.failures < kMaxFailures && p_.messages.messages().size() < kMaxMessagesAPiece;
    }

    Shared& s_;
    const PlotObject& o_;
    Piece& p_;
    double* xs_;
    double* ys_;
    LoadLog log_;
    char counterText_[24] = {};
};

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
                work(shared, pieces[i]);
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

// The bytes of a file of `size` bytes cut into pieces of about `pieceBytes`, each ending just
// after a line feed; the last ends after the file's last line feed. Empty when the file has
// none or cannot be read.
std::vector<Piece> cutIntoPieces(std::FILE* file, std::int64_t size, std::int64_t pieceBytes) {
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
    if (last <= 0) return {};
    std::int64_t begin = 0;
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

int threadCount() {
    const int asked = pieceReadTuning().threads;
    if (asked > 0) return std::min(asked, kMaxThreads);
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hardware), 1, kMaxThreads);
}

void mergeExtents(DrawWindow& into, const DrawWindow& part) {
    if (part.xFrom < into.xFrom) into.xFrom = part.xFrom;
    if (part.xTo > into.xTo) into.xTo = part.xTo;
    if (part.yFrom < into.yFrom) into.yFrom = part.yFrom;
    if (part.yTo > into.yTo) into.yTo = part.yTo;
}

}  // namespace

PieceReadTuning& pieceReadTuning() {
    static PieceReadTuning tuning;
    return tuning;
}

PieceReadResult readInPieces(PlotObject& object, std::int32_t xStyle, std::FILE* file,
                             std::size_t maxLine, LoadLog& log) {
    PieceReadResult result;
    const PieceReadTuning& tuning = pieceReadTuning();
    if (!tuning.enabled || !file || object.sizeColumn >= 1 || object.colorColumn >= 1)
        return result;
    const std::optional<FileStatus> status = fileStatusOf(file);
    if (!status || status->kind != FileKind::Regular) return result;
    const std::int64_t size = status->size;
    if (size < tuning.minBytes || size <= 0) return result;
    const int threads = threadCount();
    if (threads < 2 && tuning.pieceBytes == 0) return result;
    const std::int64_t pieceBytes =
        tuning.pieceBytes > 0
            ? tuning.pieceBytes
            : std::clamp<std::int64_t>(size / (4 * threads), std::int64_t{1} << 20,
                                       std::int64_t{64} << 20);
    std::vector<Piece> pieces = cutIntoPieces(file, size, pieceBytes);
    if (pieces.empty()) return result;

    Shared shared;
    shared.file = file;
    shared.object = &object;
    shared.xStyle = xStyle;
    shared.fileName = log.fileName;
    shared.maxLine = maxLine;
    shared.block = tuning.blockBytes;
    shared.pieces = &pieces;

    runWorkers(
        shared, threads, [](Shared& s, Piece& p) { countPiece(s, p); }, size, log);
    std::int64_t lines = 0;
    std::int64_t counter = 1;
    for (Piece& p : pieces) {
        if (p.tooLong || p.overflow) return result;
        p.firstLine = lines;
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
    shared.bytesDone = 0;

    const std::int64_t readEnd = pieces.back().end;
    shared.hashTo = readEnd;
    shared.digests.assign(
        static_cast<std::size_t>(readEnd / static_cast<std::int64_t>(StreamHash::kBlockBytes)), 0);
    runWorkers(
        shared, threads, [](Shared& s, Piece& p) { PieceParser(s, p).run(); }, size, log);
    for (const Piece& p : pieces) {
        if (p.overflow) return result;  // nothing shown yet: the reader line by line starts over
        if (!p.complete) break;
    }

    // The join, in the order of the pieces, as the reader line by line would have gone on.
    ReadProgress progress;
    std::int32_t stored = 0;
    double lastX = -std::numeric_limits<double>::max();
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents = sentinelDrawWindow();
    bool fractionalY = false;
    std::int64_t offset = 0;
    std::int64_t lineAt = 0;
    bool ended = false;
    for (const Piece& p : pieces) {
        const int allowed = kMaxFailures - progress.failures;
        const Cut* cut =
            p.failures >= allowed ? &p.cuts[static_cast<std::size_t>(allowed - 1)] : nullptr;
        const std::int32_t kept = cut ? cut->stored : p.stored;
        const std::size_t messages = cut ? cut->messages : p.messages.messages().size();
        const std::size_t segments = cut ? cut->segments : p.segments.size();
        for (std::size_t m = 0; m < messages; ++m)
            log.deliver(p.messages.messages()[m]);
        if (kept > 0) {
            const std::int32_t before =
                (p.messageBeforeFirst ? 0 : progress.blankLines) + (stored > 0 ? p.firstBlanks : 0);
            if (lastX > p.firstX) {
                ++unsortedCount;
                unsortedLine = p.firstPointLine;
            }
            const std::int32_t localUnsorted = cut ? cut->unsortedCount : p.unsortedCount;
            if (localUnsorted > 0) {
                unsortedCount += localUnsorted;
                unsortedLine = cut ? cut->unsortedLine : p.unsortedLine;
            }
            store.moveDown(static_cast<std::int32_t>(p.slot), stored, kept);
            if (!store.setNewSegment(stored, before > 0)) return result;
            for (std::size_t s = 0; s < segments; ++s)
                if (!store.setNewSegment(stored + p.segments[s], true)) return result;
            mergeExtents(extents, cut ? cut->extents : p.extents);
            fractionalY = fractionalY || (cut ? cut->fractionalY : p.fractionalY);
            if (stored == 0) progress.firstLineLength = p.firstPointLength;
            lastX = cut ? cut->lastX : p.lastX;
            stored += kept;
        } else if (stored == 0) {
            const std::int64_t length = cut ? cut->lastDataLength : p.lastDataLength;
            if (length >= 0) progress.firstLineLength = length;
        }
        // The blank lines counted at the piece's end.
        if (kept > 0)
            progress.blankLines = p.blanks;
        else if (p.anyMessage)
            progress.blankLines = progress.stored > 0 ? p.blanks : 0;
        else
            progress.blankLines += progress.stored > 0 ? p.blanks : 0;
        progress.stored = stored;
        if (cut) {
            progress.failures = kMaxFailures;
            lineAt = cut->line;
            ended = true;
            break;
        }
        progress.failures += p.failures;
        progress.counter = p.counterAfter;
        if (p.endSeen) {
            lineAt = p.endLine;
            ended = true;
            break;
        }
        offset = p.begin + p.bytesDone;
        lineAt = p.firstLine + p.linesDone;
        if (!p.complete) break;  // stopped: the rest is not read
    }
    store.noteWritten(0);
    object.pointCount = stored;
    ++pieceReadTuning().taken;

    result.outcome = ended ? PieceReadResult::Outcome::Ended : PieceReadResult::Outcome::GoOn;
    result.offset = offset;
    result.lineCount = lineAt;
    result.progress = progress;
    result.pointCount = stored;
    result.lastX = lastX;
    result.unsortedCount = unsortedCount;
    result.unsortedLine = unsortedLine;
    result.extents = extents;
    result.fractionalY = fractionalY;
    if (!ended) {
        // Read whole, the hash is put together from the pieces' digests; stopped part way, it is
        // made of the bytes read.
        std::int64_t at = 0;
        if (offset == readEnd) {
            for (const std::uint64_t digest : shared.digests)
                result.hash.appendBlock(digest);
            at = static_cast<std::int64_t>(result.hash.length());
        }
        std::vector<char> block(kHashBlock);
        while (at < offset) {
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), offset - at));
            const std::int64_t got = readFileAt(file, block.data(), want, at);
            if (got <= 0) break;
            result.hash.update(block.data(), static_cast<std::size_t>(got));
            at += got;
        }
    }
    return result;
}
