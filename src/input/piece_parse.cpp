/*
 * Parses one piece of a data file (a byte range that a worker reads on its own) into x and y
 * arrays, and joins the pieces' results in file order. PieceLines cuts the range into lines,
 * reading at explicit offsets and optionally feeding a PieceHasher that keeps a digest per block.
 * PieceParser classifies each line, stores points, and records in the Piece its counts, its blank
 * runs, its segment starts and a PieceCut snapshot at each failed line. PieceJoin takes each Piece
 * in order, replays its messages up to the point where the overall failure limit falls, and
 * carries segments, sortedness and extents across piece boundaries. LineFeedCount and countLinesIn
 * count lines without parsing them.
 */
#include "input/piece_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "input/data_line.h"
#include "input/data_reader.h"
#include "input/piece_read.h"
#include "input/value_parser.h"
#include "model/plot_object.h"
#include "platform/files.h"
#include "util/text.h"

namespace {

// Decided at run time by reading the first byte in memory of the value 1.
inline bool isLittleEndian() {
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Reverses the byte order: the lowest byte of v becomes the highest byte of r.
inline std::uint64_t byteSwapped(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i, v >>= 8)
        r = (r << 8) | (v & 0xff);
    return r;
}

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
    // bits >> 7 leaves a 1 in the lowest bit of each marked byte. Multiplying by a value with 1 in
    // every byte sums all eight bytes into the top byte, and >> 56 reads that sum. Example: two
    // line feeds in the word give 2.
    return static_cast<int>(((bits >> 7) * 0x0101010101010101ull) >> 56);
}

// The byte of the lowest and of the highest bit set in v (v != 0), counted from the lowest
// byte.
inline int lowestByte(std::uint64_t v) {
#if defined(__GNUC__)
    // The number of trailing zero bits divided by 8. Example: if only the high bit of byte 2 is
    // set, that is bit 23, which gives 2.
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
    // The index of the highest set bit, divided by 8.
    return (63 - __builtin_clzll(v)) >> 3;
#else
    int i = 0;
    while (v >>= 8)
        ++i;
    return i;
#endif
}

// Widens each bound of `into` only where `part` reaches further.
void mergeExtents(DrawWindow& into, const DrawWindow& part) {
    if (part.xFrom < into.xFrom) into.xFrom = part.xFrom;
    if (part.xTo > into.xTo) into.xTo = part.xTo;
    if (part.yFrom < into.yFrom) into.yFrom = part.yFrom;
    if (part.yTo > into.yTo) into.yTo = part.yTo;
}

// Parses the lines of one piece into xs and ys. Its messages go into the piece's own log, so that
// they can be replayed later in file order.
class PieceParser {
  public:
    PieceParser(const PieceContext& context, Piece& piece, double* xs, double* ys)
        : c_(context), o_(*context.object), p_(piece), xs_(xs), ys_(ys), log_(piece.messages) {
        // The log's location starts at the context's file; run() moves currentLine on with each
        // line.
        log_.fileName = context.fileName;
    }

    bool run(PieceLines& lines) {
        const DateZoneScope zone;  // TZ does not change during the read
        char* line = nullptr;
        std::size_t length = 0;
        // The number is raised before each line, so the piece's first line is numbered firstLine +
        // 1.
        std::int64_t lineNumber = p_.firstLine;
        // A local copy of the counter that makes x values, written back as counterAfter so the
        // next piece can go on from it.
        std::int64_t counter = p_.counter;
        bool stop = false;
        while (!stop && lines.next(line, length)) {
            ++lineNumber;
            ++p_.linesDone;
            log_.currentLine = lineNumber;
            char* p = line;
            // Leading blanks are skipped so the kind is read from the first non-blank byte; `line`
            // still marks the line start for the length sums.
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
                    // dataLine returns false at the failure limit or at the message limit, and
                    // either one ends the loop.
                    stop = !dataLine(p, line, length, lineNumber, counter);
                    break;
            }
            // Only after a block was read: an add to the shared count at every line would
            // pass its cache line between the workers' cores at every line.
            if (c_.bytesDone)
                if (const std::int64_t read = lines.takeRead())
                    c_.bytesDone->fetch_add(read, std::memory_order_relaxed);
        }
        // The bytes taken from the range, so the join can go on at begin + bytesDone.
        p_.bytesDone = lines.taken();
        p_.counterAfter = counter;
        if (lines.failed()) p_.overflow = true;
        // A piece is complete when it stopped on its own or was read to the end of its range
        // without a cancel; a piece that overflowed never is.
        p_.complete = !p_.overflow && (stop || !lines.cancelled());
        // True only when the piece stopped on an end line or at its failure limit, never after an
        // overflow.
        return stop && !p_.overflow;
    }

  private:
    // One data line; false when the piece ends here (its fourth failure, or too many
    // messages).
    bool dataLine(char* p, const char* line, std::size_t length, std::int64_t lineNumber,
                  std::int64_t& counter) {
        // Kept while no point is stored: the length of the last data line, counted from its first
        // non-blank byte. The join uses it for firstLineLength when no point comes.
        if (p_.stored == 0) p_.lastDataLength = static_cast<std::int64_t>(length) - (p - line);
        LineColumns columns;
        if (o_.xColumn == 0) {
            // With no x column, x is taken from the counter's text; one byte is held back for the
            // terminating zero.
            auto r = std::to_chars(counterText_, counterText_ + sizeof counterText_ - 1, counter++);
            *r.ptr = '\0';
            columns.x = counterText_;
        }
        splitColumns(o_, p, columns);
        // A missing column makes a counted message but not a failure, so it stops the piece only
        // at the message limit.
        if (!columns.x || !columns.y) {
            log_.counted(1, "Col %d missing in data file. Skipping. Line %lld\n",
                         !columns.x ? o_.xColumn : o_.yColumn, static_cast<long long>(lineNumber));
            noteMessage();
            return !tooManyMessages();
        }
        double x = 0;
        // Horizontal lines take no x value: x stays 0.
        if (o_.type != kHLine) {
            if (!parseXValue(columns.x, c_.xStyle, x, log_)) return fail(lineNumber);
            if (o_.xModOp != 0) x = applyModifier(x, o_.xModOp, o_.xModValue);
        }
        const char* end = nullptr;
        double y = parseNumber(columns.y, &end);
        // A zero y is accepted only when parsing stopped at the line end, a blank or a digit. Any
        // other text makes an invalid point, except on vertical lines.
        if (y == 0) {
            const bool clean = end && (*end == '\0' || isAsciiSpace(*end) || isAsciiDigit(*end));
            if (!clean && o_.type != kVLine) {
                log_.error(" Invalid data point p2 '%s' !", columns.y);
                return fail(lineNumber);
            }
        }
        if (o_.yModOp != 0) y = applyModifier(y, o_.yModOp, o_.yModValue);
        // Set once some y has a fractional part; after that the test is skipped.
        if (!p_.fractionalY && y != 0 && y != std::trunc(y)) p_.fractionalY = true;
        store(x, y, lineNumber, static_cast<std::int64_t>(length) - (p - line));
        return true;
    }

    void store(double x, double y, std::int64_t lineNumber, std::int64_t dataLength) {
        const std::int32_t i = p_.stored;
        // The first point's x, its line, the blank lines before it and whether a message came
        // first let the join connect this piece to the one before it.
        if (i == 0) {
            p_.firstX = x;
            p_.firstPointLine = lineNumber;
            p_.messageBeforeFirst = p_.anyMessage;
            p_.firstBlanks = p_.blanks;
            p_.firstPointLength = dataLength;
        } else {
            // Each decrease in x is counted and the line of the last one is kept; the join adds
            // the decreases that fall across piece edges.
            if (p_.lastX > x) {
                ++p_.unsortedCount;
                p_.unsortedLine = lineNumber;
            }
            // Blank lines before a point start a new segment at that point's index. Blank lines
            // before the first point are left to the join.
            if (p_.blanks > 0) p_.segments.push_back(i);
        }
        xs_[i] = x;
        ys_[i] = y;
        p_.lastX = x;
        // The extents grow one point at a time; widenByPoint is given the object's type.
        widenByPoint(p_.extents, o_.type, x, y, 0.0);
        p_.stored = i + 1;
        p_.blanks = 0;
    }

    // A line that made a message: like a point, it ends the blank lines before it.
    void noteMessage() {
        p_.anyMessage = true;
        p_.blanks = 0;
    }

    // Whether the piece holds as many messages as it may: it stops, not read to its end, and
    // the lines after are read by other means (the reader line by line).
    bool tooManyMessages() {
        if (p_.messages.messages().size() < c_.maxMessages) return false;
        p_.overflow = true;
        return true;
    }

    bool fail(std::int64_t lineNumber) {
        noteMessage();
        ++p_.failures;
        // A snapshot of the state before this failed line, so the join can cut the piece here if
        // this failure is the one that reaches the overall limit.
        PieceCut c;
        c.line = lineNumber;
        c.stored = p_.stored;
        c.lastX = p_.lastX;
        c.unsortedCount = p_.unsortedCount;
        c.unsortedLine = p_.unsortedLine;
        c.extents = p_.extents;
        c.fractionalY = p_.fractionalY;
        c.segments = p_.segments.size();
        c.messages = p_.messages.messages().size();
        // The last data length matters only while nothing is stored; -1 marks it as unused.
        c.lastDataLength = p_.stored == 0 ? p_.lastDataLength : -1;
        p_.cuts.push_back(c);
        // Stops at kPieceMaxFailures failures within the piece, or at the message limit.
        return p_.failures < kPieceMaxFailures && !tooManyMessages();
    }

    const PieceContext& c_;
    const PlotObject& o_;
    Piece& p_;
    double* xs_;
    double* ys_;
    // This log belongs to the parser alone and reports into the piece's sink, not into any sink
    // shared with other workers.
    LoadLog log_;
    // Room for a 64-bit counter's decimal text, its sign and a terminating zero.
    char counterText_[24] = {};
};

}  // namespace

// Hashes bytes at stream offsets in fixed blocks aligned to origin_, and keeps one digest per
// block. Only blocks that start at or after begin_ and end at or before hashTo_ are hashed; the
// bytes of any other block are stepped over. Example with block size K and origin 0: bytes at K+5
// fall in block 1, which ends at 2K. Up to K-5 bytes go in before the digest for block 1 is stored
// and the hash starts again.
void PieceHasher::feed(const char* data, std::size_t length, std::int64_t at) {
    constexpr auto kBlock = static_cast<std::int64_t>(StreamHash::kBlockBytes);
    while (length > 0) {
        const std::int64_t block = (at - origin_) / kBlock;
        const std::int64_t blockEnd = origin_ + (block + 1) * kBlock;
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(blockEnd - at, length));
        if (blockEnd - kBlock >= begin_ && blockEnd <= hashTo_) {
            hash_.update(data, take);
            // A block's digest is taken only when the bytes reach its end; a part block stays in
            // hash_ for finish().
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

// Completes a part-hashed block by reading the rest of it from the file and feeding those bytes.
// Returns false on a short read, and true at once when nothing is pending.
bool PieceHasher::finish(std::FILE* file) {
    if (hash_.length() == 0) return true;
    constexpr auto kBlock = static_cast<std::int64_t>(StreamHash::kBlockBytes);
    const std::int64_t blockEnd = origin_ + ((at_ - origin_) / kBlock + 1) * kBlock;
    // Spans from at_ to the end of the block that at_ lies in.
    std::vector<char> rest(static_cast<std::size_t>(blockEnd - at_));
    if (readFileAt(file, rest.data(), rest.size(), at_) != static_cast<std::int64_t>(rest.size()))
        return false;
    feed(rest.data(), rest.size(), at_);
    return true;
}

// Reads the file bytes in [begin, end) in reads of up to `block` bytes (at least 8), hashing them
// when a hasher is given.
PieceLines::PieceLines(std::FILE* file, std::int64_t begin, std::int64_t end, std::size_t block,
                       const std::atomic<bool>& cancel, PieceHasher* hasher)
    : file_(file), begin_(begin), pos_(begin), end_(end), cancel_(cancel), hasher_(hasher) {
    own_.resize(std::max<std::size_t>(block, 8));
    base_ = own_.data();
    size_ = own_.size();
}

// Works over bytes already in memory: pos_ and stop_ start at the end, so next() only cuts lines
// and never reads.
PieceLines::PieceLines(char* data, std::size_t length, const std::atomic<bool>& cancel)
    : begin_(0),
      pos_(static_cast<std::int64_t>(length)),
      end_(static_cast<std::int64_t>(length)),
      cancel_(cancel),
      base_(data),
      size_(length),
      stop_(length) {}

std::int64_t PieceLines::takeReadSlow() {
    // Returns the bytes read since the last take and sets the count back to 0, so each byte is
    // added to the shared count only once.
    return std::exchange(readSoFar_, 0);
}

bool PieceLines::next(char*& line, std::size_t& length) {
    for (;;) {
        // The search runs only between the next line's start and the end of the valid bytes.
        void* lf = stop_ > start_ ? std::memchr(base_ + start_, '\n', stop_ - start_) : nullptr;
        if (lf) {
            char* at = static_cast<char*>(lf);
            line = base_ + start_;
            length = static_cast<std::size_t>(at - line);
            *at = '\0';
            // A carriage return before the line feed is cut as well, so CRLF lines and LF lines
            // read alike.
            if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
            start_ = static_cast<std::size_t>(at - base_) + 1;
            return true;
        }
        const std::size_t kept = stop_ - start_;
        if (pos_ >= end_) {
            failed_ = kept > 0;  // the piece should end with a line feed: the file changed
            return false;
        }
        // Cancel is checked only when a refill is due, not at every line.
        if (cancel_.load(std::memory_order_relaxed)) {
            cancelled_ = true;
            return false;
        }
        // The unfinished line is moved to the buffer's start so that each read can fill the rest.
        if (kept > 0 && start_ > 0) std::memmove(base_, base_ + start_, kept);
        start_ = 0;
        stop_ = kept;
        // Each read leaves one byte unused, so the buffer doubles once kept + 1 reaches its size;
        // a line longer than the buffer makes it grow.
        if (kept + 1 >= size_) {
            own_.resize(own_.size() * 2);
            base_ = own_.data();
            size_ = own_.size();
        }
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(size_ - kept - 1), end_ - pos_));
        // Reads at an explicit offset, apart from any stream position.
        const std::int64_t got = readFileAt(file_, base_ + kept, want, pos_);
        // Nothing read, or an error, before end_ marks the piece as failed.
        if (got <= 0) {
            failed_ = true;
            return false;
        }
        // Hashed before any line is cut in place, so the hash sees the bytes as they stand in the
        // file.
        if (hasher_) hasher_->feed(base_ + kept, static_cast<std::size_t>(got), pos_);
        pos_ += got;
        stop_ += static_cast<std::size_t>(got);
        readSoFar_ += got;
    }
}

bool parsePiece(const PieceContext& context, Piece& piece, PieceLines& lines, double* xs,
                double* ys) {
    return PieceParser(context, piece, xs, ys).run(lines);
}

// A line's length is taken without its line feed and without a carriage return before it; the line
// is too long when that length + 2 reaches the bound. Example: with bound 10, an 8-byte line gives
// 10 and counts as too long.
bool LineFeedCount::tooLongAt(std::int64_t lineFeed, char last) const {
    const std::int64_t length = lineFeed - lineStart_ - (last == '\r' ? 1 : 0);
    return length + 2 >= static_cast<std::int64_t>(maxLine_);
}

// Counts line feeds eight bytes at a time, then byte by byte for the tail. lineStart_ and before_
// carry over between calls, so a line split between blocks is measured whole.
void LineFeedCount::feed(const char* data, std::size_t n, std::int64_t pos) {
    if (n == 0) return;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        // On big-endian hosts the bytes are swapped so that the lowest byte is always the first in
        // memory, as lowestByte and highestByte expect.
        if (!isLittleEndian()) word = byteSwapped(word);
        const std::uint64_t bits = lineFeedBits(word);
        if (!bits) continue;
        lines_ += markedBytes(bits);
        const std::size_t first = i + static_cast<std::size_t>(lowestByte(bits));
        const std::int64_t at = pos + static_cast<std::int64_t>(first);
        // Only the word's first line feed can end a long line, because any later one in the same
        // word ends a line of at most 6 bytes. The cheaper test, which ignores a carriage return,
        // runs first.
        if (at - lineStart_ + 2 >= static_cast<std::int64_t>(maxLine_) &&
            tooLongAt(at, first > 0 ? data[first - 1] : before_))
            tooLong_ = true;
        // The next line starts after the word's last line feed.
        lineStart_ = pos + static_cast<std::int64_t>(i + highestByte(bits)) + 1;
    }
    for (; i < n; ++i) {
        if (data[i] != '\n') continue;
        ++lines_;
        const std::int64_t at = pos + static_cast<std::int64_t>(i);
        if (tooLongAt(at, i > 0 ? data[i - 1] : before_)) tooLong_ = true;
        lineStart_ = at + 1;
    }
    // The last byte is kept so that a carriage return ending this block is seen before a line feed
    // that begins the next block.
    before_ = data[n - 1];
}

// Counts a piece's whole lines and sets tooLong by the same rule as LineFeedCount; bytes after the
// last line feed are not counted.
void countLinesIn(const char* data, std::size_t length, bool counterX, std::size_t maxLine,
                  Piece& piece) {
    // When data lines need not be told apart and the bound is at least 64, the word-at-a-time
    // count is used.
    if (!counterX && maxLine >= 64) {
        LineFeedCount count(0, maxLine);
        count.feed(data, length, 0);
        piece.lines += count.lines();
        if (count.tooLong()) piece.tooLong = true;
        return;
    }
    // Each line as the reader hands it out: without its line feed and a carriage return
    // before it; its kind from its first non-blank bytes, as kindOfDataLine reads them.
    const char* end = data + length;
    for (const char* line = data; line < end;) {
        const auto* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (!lf) break;
        const char* stop = lf > line && lf[-1] == '\r' ? lf - 1 : lf;
        ++piece.lines;
        if (static_cast<std::size_t>(stop - line) + 2 >= maxLine) piece.tooLong = true;
        if (counterX) {
            const char* p = line;
            while (p < stop && isAsciiSpace(*p))
                ++p;
            // The line is not zero-terminated, so up to four of its first non-blank bytes are
            // copied into a zeroed buffer for kindOfDataLine.
            char head[5] = {};
            std::memcpy(head, p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(4, stop - p)));
            // Data lines are tallied only when counterX is set.
            if (kindOfDataLine(head) == LineKind::Data) ++piece.dataLines;
        }
        line = lf + 1;
    }
}

// Takes a piece's messages into the load's log. When the piece's failures would pass the overall
// limit, the piece is cut at the failure that reaches it: with f failures already joined and limit
// L, the cut at index L - f - 1 is that failure. Only the messages and points from before that
// failure are kept.
PieceJoin::Taken PieceJoin::take(const Piece& p) {
    const int allowed = kPieceMaxFailures - progress_.failures;
    Taken t;
    t.cut = p.failures >= allowed ? &p.cuts[static_cast<std::size_t>(allowed - 1)] : nullptr;
    t.kept = t.cut ? t.cut->stored : p.stored;
    const std::size_t messages = t.cut ? t.cut->messages : p.messages.messages().size();
    for (std::size_t m = 0; m < messages; ++m)
        log_.deliver(p.messages.messages()[m]);
    return t;
}

// Merges a taken piece into the join's running state and says whether the next piece may follow;
// false at a cut, at an end line, on a failed segment start, or for an incomplete piece. For blank
// lines at the piece's end: when points were kept, only the piece's trailing blanks carry on. When
// none were kept, a message in the piece replaces the carried blanks and otherwise they add up;
// blanks count only once some point is stored.
bool PieceJoin::settle(const Piece& p, const Taken& t) {
    const PieceCut* cut = t.cut;
    const std::int32_t kept = t.kept;
    if (kept > 0) {
        // The blank lines before the piece's first point. These are the blanks carried over from
        // earlier pieces, unless a message came first in this piece, plus the piece's own leading
        // blanks once any point has been stored.
        const std::int32_t before =
            (p.messageBeforeFirst ? 0 : progress_.blankLines) + (stored_ > 0 ? p.firstBlanks : 0);
        // A decrease in x across the piece boundary counts as unsorted at the piece's first point.
        if (lastX_ > p.firstX) {
            ++unsortedCount_;
            unsortedLine_ = p.firstPointLine;
        }
        const std::int32_t localUnsorted = cut ? cut->unsortedCount : p.unsortedCount;
        if (localUnsorted > 0) {
            unsortedCount_ += localUnsorted;
            unsortedLine_ = cut ? cut->unsortedLine : p.unsortedLine;
        }
        const std::size_t segments = cut ? cut->segments : p.segments.size();
        // The first kept point opens a segment when blank lines came before it. The piece's own
        // segment starts are shifted by the number of points stored before it.
        if (!store_.setNewSegment(stored_, before > 0)) failed_ = true;
        for (std::size_t s = 0; s < segments && !failed_; ++s)
            if (!store_.setNewSegment(stored_ + p.segments[s], true)) failed_ = true;
        // A segment start that the store refuses fails the join.
        if (failed_) return false;
        mergeExtents(extents_, cut ? cut->extents : p.extents);
        fractionalY_ = fractionalY_ || (cut ? cut->fractionalY : p.fractionalY);
        if (stored_ == 0) progress_.firstLineLength = p.firstPointLength;
        lastX_ = cut ? cut->lastX : p.lastX;
        stored_ += kept;
    } else if (stored_ == 0) {
        const std::int64_t length = cut ? cut->lastDataLength : p.lastDataLength;
        if (length >= 0) progress_.firstLineLength = length;
    }
    // The blank lines counted at the piece's end.
    if (kept > 0)
        progress_.blankLines = p.blanks;
    else if (p.anyMessage)
        progress_.blankLines = progress_.stored > 0 ? p.blanks : 0;
    else
        progress_.blankLines += progress_.stored > 0 ? p.blanks : 0;
    progress_.stored = stored_;
    if (cut) {
        // A cut means the failure limit is reached, so the read ends at the failed line.
        progress_.failures = kPieceMaxFailures;
        lineAt_ = cut->line;
        ended_ = true;
        return false;
    }
    progress_.failures += p.failures;
    progress_.counter = p.counterAfter;
    // An end line stops the read at that line.
    if (p.endSeen) {
        lineAt_ = p.endLine;
        ended_ = true;
        return false;
    }
    // Otherwise the read goes on from the piece's end, both in bytes and in lines.
    offset_ = p.begin + p.bytesDone;
    lineAt_ = p.firstLine + p.linesDone;
    offsetLine_ = lineAt_;
    return p.complete;  // one not complete was stopped: the rest is not read
}

void PieceJoin::result(PieceReadResult& into) const {
    // Ended when a cut or an end line stopped the join; otherwise the read goes on from offset.
    into.outcome = ended_ ? PieceReadResult::Outcome::Ended : PieceReadResult::Outcome::GoOn;
    into.offset = offset_;
    into.offsetLine = offsetLine_;
    into.lineCount = lineAt_;
    into.progress = progress_;
    into.pointCount = stored_;
    into.lastX = lastX_;
    into.unsortedCount = unsortedCount_;
    into.unsortedLine = unsortedLine_;
    into.extents = extents_;
    into.fractionalY = fractionalY_;
}
