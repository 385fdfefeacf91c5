#include "input/data_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "input/chunk_read.h"
#include "input/color.h"
#include "input/data_line.h"
#include "input/header_line.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/piece_read.h"
#include "input/value_parser.h"
#include "model/block_summary.h"
#include "model/plot_object.h"
#include "model/read_scratch.h"
#include "platform/files.h"
#include "util/format.h"
#include "util/text.h"

namespace {

constexpr std::int32_t kSpareSlotsKept = 500;
constexpr std::int32_t kUnsortedWarningPoints = 30000;
// A series read in pieces at least this long has its block summaries made at the read's end.
constexpr std::int32_t kPointsSummarised = std::int32_t{1} << 20;
constexpr int kMaxFailures = 4;
constexpr long kSmallFile = 15000;  // below this the file size does not size the first step

// Size of the file behind the stream, or 0 when it cannot be told. The position is kept.
long streamSize(std::FILE* stream) {
    const long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return size < 0 ? 0 : size;
}

// Whether the line's first token begins as a number does (a digit, or a sign and a digit): the
// command-file reader's test of a data line.
bool startsAsNumber(const char* p) {
    while (isDataDelimiter(*p))
        ++p;
    if (*p == '-' || *p == '+') ++p;
    return isAsciiDigit(*p);
}

// The first data line of the file at its start, judged from its first block
// (judgeFirstDataLine), read where it lies: the stream's position is left as it is. `whole`:
// the block holds the file.
FirstDataLine firstDataLineOf(std::FILE* stream, bool& whole) {
    constexpr std::size_t kBlock = std::size_t{64} << 10;
    std::string head(kBlock, '\0');
    const std::int64_t got = readFileAt(stream, &head[0], head.size(), 0);
    const std::size_t n = got > 0 ? static_cast<std::size_t>(got) : 0;
    whole = n < kBlock;
    return judgeFirstDataLine(head.data(), n);
}

// The first data line after byte `from` of the file, judged from the block there; empty when
// the block holds none whole (or an `end` line comes first). Read where it lies: the stream's
// position, a reader's, is left as it is.
std::string dataLineAfter(std::FILE* stream, std::int64_t from) {
    constexpr std::size_t kBlock = std::size_t{64} << 10;
    std::string block(kBlock, '\0');
    const std::int64_t got = readFileAt(stream, &block[0], block.size(), from);
    if (got <= 0) return {};
    block.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0;;) {
        const std::size_t lf = block.find('\n', at);
        if (lf == std::string::npos) return {};
        std::string line = block.substr(at, lf - at);
        at = lf + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const char* p = line.c_str();
        while (isAsciiSpace(*p))
            ++p;
        switch (kindOfDataLine(p)) {
            case LineKind::Data:
                return p;
            case LineKind::End:
                return {};
            default:
                break;
        }
    }
}

// The byte after the `lines`th line feed from byte `from` of the file, or -1.
std::int64_t afterLines(std::FILE* stream, std::int64_t from, std::int64_t lines) {
    std::vector<char> block(std::size_t{64} << 10);
    for (std::int64_t at = from; lines > 0;) {
        const std::int64_t got = readFileAt(stream, block.data(), block.size(), at);
        if (got <= 0) return -1;
        const char* p = block.data();
        const char* end = p + got;
        while (lines > 0) {
            const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            if (!lf) break;
            p = static_cast<const char*>(lf) + 1;
            --lines;
        }
        at += lines > 0 ? got : p - block.data();
        if (lines == 0) return at;
    }
    return from;
}

}  // namespace

void outOfPointMemory(LoadLog& log) {
    log.plain(" malloc failure!  morePoints()");
    std::fflush(stdout);
    // The process cannot go on without the points; a non-zero status says so to scripts.
    std::exit(kExitOutOfMemory);
}

double applyModifier(double value, char op, double operand) {
    switch (op) {
        case '*':
            return value * operand;
        case '/':
            return value / operand;
        case '+':
            return value + operand;
        case '-':
            return value - operand;
        default:
            return value;
    }
}

void morePoints(PlotObject& object, ReadScratch& scratch, double x, double y, double size,
                Color color, int newSegment, LoadLog& log) {
    if (object.pointCount >= object.pointCapacity) {
        const std::int64_t wanted =
            static_cast<std::int64_t>(object.pointCapacity) + scratch.growthStep;
        if (wanted > std::numeric_limits<std::int32_t>::max() ||
            !object.resizePoints(static_cast<std::int32_t>(wanted)))
            outOfPointMemory(log);
    }
    if (!object.points.set(object.pointCount, x, y, size, color, newSegment != 0))
        outOfPointMemory(log);
    ++object.pointCount;
    object.lastX = x;

    widenByPoint(scratch.extents, object.type, x, y, size);
}

int addDataPoint(PlotObject& object, ReadScratch& scratch, const char* xText, const char* yText,
                 const char* sizeText, const char* colorText, int newSegment, LoadLog& log) {
    double x = 0, size = 0;
    Color color = 0;
    if (object.type != kHLine) {  // an hline's x does not matter
        if (!parseXValue(xText, scratch.xStyle, x, log)) return 0;
        if (object.xModOp != 0) x = applyModifier(x, object.xModOp, object.xModValue);
    }
    const char* end = nullptr;
    double y = parseNumber(yText, &end);
    if (y == 0) {
        // 0 is a value only when nothing unexpected follows it ("0", "0 ", "00"); a vline's y
        // does not matter.
        const bool clean =
            yText && end && (*end == '\0' || isAsciiSpace(*end) || isAsciiDigit(*end));
        if (!clean && object.type != kVLine) {
            log.error(" Invalid data point p2 '%s' !", yText ? yText : "");
            return 0;
        }
    }
    if (object.yModOp != 0) y = applyModifier(y, object.yModOp, object.yModValue);
    if (scratch.yDataDecimals == 0 && y != 0 && y != std::trunc(y)) scratch.yDataDecimals = 3;
    if (sizeText) size = parseNumber(sizeText, nullptr);
    if (colorText && *colorText && !parseColor(colorText, color, log)) return 0;
    if (object.lastX > x) {
        ++object.unsortedCount;
        object.unsortedLine = log.currentLine;
    }
    morePoints(object, scratch, x, y, size, color, newSegment, log);
    return 1;
}

namespace {

// The settings the read of `object` depends on, with the x type `xStyle`.
ReadSettings settingsOf(const PlotObject& object, std::int32_t xStyle) {
    ReadSettings s;
    s.xColumn = object.xColumn;
    s.yColumn = object.yColumn;
    s.sizeColumn = object.sizeColumn;
    s.colorColumn = object.colorColumn;
    s.xModOp = object.xModOp;
    s.yModOp = object.yModOp;
    s.xModValue = object.xModValue;
    s.yModValue = object.yModValue;
    s.type = object.type;
    s.readerXStyle = xStyle;
    return s;
}

// The growth step of a read of a file of `fileSize` bytes (0: small or unknown, the step stays)
// whose first data line is `lineLength` long: about the number of lines, plus some room.
void sizeGrowthStep(ReadScratch& scratch, long fileSize, std::int64_t lineLength) {
    if (lineLength <= 0 || fileSize <= 0) return;
    const long step = fileSize / static_cast<long>(lineLength) + 2000;
    scratch.growthStep = step > std::numeric_limits<std::int32_t>::max() - 1
                             ? std::numeric_limits<std::int32_t>::max() - 1
                             : static_cast<std::int32_t>(step);
}

// One read of data lines into an object: from the start (`from` null), or going on from where
// the read that `from` describes stopped, `lines` reading the same file from there on.
//
// Same result both ways: while it reads, the scratch's running extents and y decimals hold
// only this object's part (its own extents, whether one of its y had a fraction), which a
// later read can take up from its stop; at the end they are merged into what they were
// before. Both merges are a minimum, a maximum or an "either", so the result does not depend
// on whether the object's points were read in one go or in two.
class DataRead {
  public:
    DataRead(PlotObject& object, ReadScratch& scratch, LineReader& lines, LoadLog& log,
             const char* firstLine, const ReadStop* from, const HeaderRule& header,
             bool inPieces = false)
        : object_(object),
          scratch_(scratch),
          lines_(lines),
          log_(log),
          firstLine_(firstLine),
          pending_(firstLine ? firstLine : ""),
          hasPending_(firstLine != nullptr),
          outerExtents_(scratch.extents),
          outerDecimals_(scratch.yDataDecimals),
          header_(header) {
        start(from);
        inPieces_ = inPieces && !from && !firstLine && lines.stream() && lines.hash() &&
                    lines.consumed() == 0 && lines.buffered() == 0 && lines.lineCount() == 0 &&
                    std::ftell(lines.stream()) == 0;
        inChunks_ = inPieces && !from && !firstLine && !lines.stream() && !lines.hash() &&
                    lines.consumed() == 0 && lines.buffered() == 0 && lines.lineCount() == 0;
        // A data file opened directly, its header line given (the command file's reader
        // stands after it): the rest may go in pieces, the reader moved on after them.
        inSection_ = firstLine && !from && header.required && lines.stream() && !lines.mayGoOn();
        if (inSection_) {
            bool whole = false;
            judged_ = firstDataLineOf(lines.stream(), whole);
            const std::string data = judged_.kind == FirstDataLine::Kind::Header
                                         ? dataLineAfter(lines.stream(), judged_.end)
                                         : std::string();
            inSection_ = static_cast<std::int64_t>(judged_.end) == lines.consumed() &&
                         judged_.lines == lines.lineCount() && !data.empty() &&
                         hasValueToken(data.c_str()) && startsAsNumber(data.c_str());
            if (inSection_) {
                firstData_ = data;
                sectionFrom_ = static_cast<std::int64_t>(judged_.end);
                sectionLines_ = judged_.lines;
            }
            inPieces_ = inSection_;
        } else if (!from && !header.allowed && !header.required) {
            inSection_ = inPieces_ = partOfCommandFile(firstLine);
        }
        if (inPieces_ && progress_.headerOpen && !inSection_) {
            // The pieces begin after a header line; a file whose first data line is not told
            // by its first block is read line by line, which judges it. One whose whole lines
            // hold no data line leaves the header to be looked for after the pieces.
            bool whole = false;
            judged_ = firstDataLineOf(lines.stream(), whole);
            headerOpenAfterPieces_ = !judged_.dataLineSeen && whole;
            inPieces_ = judged_.kind != FirstDataLine::Kind::Undecided || headerOpenAfterPieces_;
        }
    }

    std::int32_t run() {
        char* line = nullptr;
        std::size_t length = 0;
        bool atEnd = true;  // the read went to the end of the input
        // The x type and the columns are told by the first data line, before the pieces.
        if (inSection_ && header_.beforeFirstData) header_.beforeFirstData(firstData_.c_str());
        if ((inPieces_ || inChunks_) && !readPieces(atEnd)) {
            settleStop(false);
            mergeIntoOuter();
            return finish();
        }
        bool rejected = false;  // a required header was none
        while (nextLine(line, length)) {
            char* p = line;
            while (isAsciiSpace(*p))
                ++p;
            const LineKind kind = kindOfDataLine(p);
            if (kind == LineKind::Comment) continue;
            if (kind == LineKind::Blank) {
                if (progress_.stored > 0) ++progress_.blankLines;
                continue;
            }
            if (progress_.headerOpen) {
                const HeaderStep step = judgeHeader(kind == LineKind::Data ? p : nullptr);
                if (step == HeaderStep::Held) continue;
                if (step == HeaderStep::Rejected) rejected = true;
                if (step != HeaderStep::GoOn) {
                    atEnd = false;
                    break;
                }
            }
            if (kind == LineKind::End || !takeDataLine(p, line, length)) {
                atEnd = false;
                break;
            }
        }
        // Nothing came after a required header: it is none, unless the input (a stream still
        // open) may bring the line that tells; then it is held in the read's stop.
        if (progress_.headerOpen && header_.required && !(atEnd && lines_.mayGoOn()))
            rejected = true;
        settleStop(atEnd);
        mergeIntoOuter();
        const std::int32_t n = finish();
        return rejected ? 0 : n;
    }

  private:
    enum class HeaderStep {
        Held,      // the line may be a header: held until the next data line tells
        GoOn,      // read the line as data
        Stop,      // the held line, read as data, was the fourth failure
        Rejected,  // a required header was none
    };

    // The header's part in a data line from `p` on (null: an `end` line), while a header is
    // looked for.
    HeaderStep judgeHeader(const char* p) {
        if (progress_.pendingHeader.empty()) {
            if (p && !hasValueToken(p)) {
                progress_.pendingHeader = p;
                progress_.pendingHeaderLine = log_.currentLine;
                return HeaderStep::Held;
            }
            progress_.headerOpen = false;
            return header_.required ? HeaderStep::Rejected : HeaderStep::GoOn;
        }
        progress_.headerOpen = false;
        std::string held = std::move(progress_.pendingHeader);
        progress_.pendingHeader.clear();
        if (p && hasValueToken(p) && (!header_.required || startsAsNumber(p))) {
            if (header_.beforeFirstData) header_.beforeFirstData(p);
            columnNamesOf(held, object_.xColumn, object_.yColumn, progress_.xColumnName,
                          progress_.yColumnName);
            return HeaderStep::GoOn;
        }
        if (header_.required) return HeaderStep::Rejected;
        // No header after all: the held line is read as the data line it was, at its line.
        const std::int64_t here = log_.currentLine;
        log_.currentLine = progress_.pendingHeaderLine;
        const bool goOn = takeDataLine(&held[0], held.data(), held.size());
        log_.currentLine = here;
        return goOn ? HeaderStep::GoOn : HeaderStep::Stop;
    }

    // A data section of a command file (`firstLine` its first line, just handed out by the
    // command file's reader), embedded data or a labelled block (none: the data begin at the
    // reader's next line): whether the pieces may read it, from where its first line begins
    // in the file.
    // The read line by line and the pieces must see the same bytes, so the line is looked
    // for where the reader says it lies.
    bool partOfCommandFile(const char* firstLine) {
        if (scratch_.sectionsLineByLine) return false;
        if (!lines_.stream() || lines_.mayGoOn() || lines_.hashOrigin() < 0) return false;
        const std::int64_t next = lines_.nextLineAt();
        sectionFrom_ = firstLine ? lines_.lastLineAt() : next;
        sectionLines_ = firstLine ? lines_.lineCount() - 1 : lines_.lineCount();
        if (sectionFrom_ < 0 || next < sectionFrom_ || sectionLines_ < 0) return false;
        if (firstLine && (lines_.lastLineSkipped() || !isLineAt(sectionFrom_, next, firstLine)))
            return false;
        // A short section, the common case, is told before the hash is made for the pieces.
        return piecesMayRead(lines_.stream(), sectionFrom_) &&
               lines_.hashBefore(sectionFrom_, sectionHash_);
    }

    // Where the hash of the command file's reader begins: 0, or where a labelled block's
    // reader began. A data file opened directly is read from its start.
    std::int64_t sectionHashOrigin() const {
        return std::max<std::int64_t>(lines_.hashOrigin(), 0);
    }

    // Whether the file's bytes [from, to) are one line whose text from its first non-blank
    // byte, without its line end, is `text`.
    bool isLineAt(std::int64_t from, std::int64_t to, const char* text) const {
        constexpr std::int64_t kLongest = std::int64_t{64} << 10;
        if (to - from < 1 || to - from > kLongest) return false;
        std::string bytes(static_cast<std::size_t>(to - from), '\0');
        if (readFileAt(lines_.stream(), &bytes[0], bytes.size(), from) !=
            static_cast<std::int64_t>(bytes.size()))
            return false;
        if (bytes.back() != '\n') return false;
        bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        std::size_t first = 0;
        while (first < bytes.size() && isAsciiSpace(bytes[first]))
            ++first;
        return bytes.compare(first, std::string::npos, text) == 0;
    }

    // Where the pieces begin: after a header line, else at the file's start.
    std::int64_t headerEnd() const {
        return judged_.kind == FirstDataLine::Kind::Header ? static_cast<std::int64_t>(judged_.end)
                                                           : 0;
    }
    std::int64_t headerLines() const {
        return judged_.kind == FirstDataLine::Kind::Header ? judged_.lines : 0;
    }

    // The whole lines of a large file read in pieces on worker threads (input/piece_read.h),
    // or of a long text in chunks (input/chunk_read.h). False when that read ended the read
    // (an `end` line, the fourth failure); true when the lines after it (a last line without
    // its line feed, or all of them when the file did not suit) are to be read here.
    bool readPieces(bool& atEnd) {
        const PieceReadResult r =
            inChunks_ ? readInChunks(object_, scratch_.xStyle, lines_, log_, progress_.headerOpen)
            : inSection_ ? readInPieces(object_, scratch_.xStyle, lines_.stream(),
                                        lines_.maxLineLength(), log_, sectionFrom_, sectionLines_,
                                        &sectionHash_, sectionHashOrigin())
                         : readInPieces(object_, scratch_.xStyle, lines_.stream(),
                                        lines_.maxLineLength(), log_, headerEnd(), headerLines());
        if (r.outcome == PieceReadResult::Outcome::NotTaken) return true;
        piecesTaken_ = true;
        hasPending_ = false;  // a section's first line (or header), read with the pieces
        progress_ = r.progress;
        if (!inChunks_) {
            progress_.headerOpen = headerOpenAfterPieces_;
            if (judged_.kind == FirstDataLine::Kind::Header)
                columnNamesOf(judged_.text, object_.xColumn, object_.yColumn, progress_.xColumnName,
                              progress_.yColumnName);
        }
        object_.pointCount = r.pointCount;
        object_.lastX = r.lastX;
        object_.unsortedCount = r.unsortedCount;
        object_.unsortedLine = r.unsortedLine;
        scratch_.extents = r.extents;
        if (r.fractionalY) scratch_.yDataDecimals = 3;
        log_.currentLine = r.lineCount;
        if (r.outcome == PieceReadResult::Outcome::Ended) {
            atEnd = false;
            // Ended by its fourth failure far short of what its pieces counted: the next
            // sections would be counted as far again. (One ended by an `end` line was counted
            // no further than the piece that holds it.)
            if (inSection_ && r.progress.failures >= kMaxFailures &&
                r.extent > 2 * (r.offset - sectionFrom_) + pieceReadTuning().minBytes)
                scratch_.sectionsLineByLine = true;
            // The command file goes on after the line that ended its data section.
            if (inSection_) resumeAfterEnd(r);
            return false;
        }
        if (inChunks_) return true;  // the reader holds the text after the chunks
        if (!lines_.resumeAt(r.offset, r.lineCount, r.hash)) {
            // The stream cannot be moved on: what was read stands, and the read ends there
            // with no stop to go on from.
            atEnd = false;
            return false;
        }
        baseOffset_ = r.offset;
        return true;
    }

    // Moves the command file's reader after the line that ended the section's pieces (an
    // `end` line, the fourth failure), as the read line by line would have left it. Where the
    // file cannot be read again, the reader is left at the end of the file.
    void resumeAfterEnd(const PieceReadResult& r) {
        std::FILE* stream = lines_.stream();
        const std::int64_t origin = sectionHashOrigin();
        std::int64_t at = afterLines(stream, r.offset, r.lineCount - r.offsetLine);
        StreamHash hash = r.hash;  // of the bytes before r.offset
        if (hash.length() != static_cast<std::uint64_t>(r.offset - origin)) hash = StreamHash();
        if (at < 0 || (lines_.hash() && !hashFileUpTo(stream, at, hash, origin))) at = -1;
        if (at < 0) {
            std::fseek(stream, 0, SEEK_END);
            at = std::ftell(stream);
            hash = StreamHash();
            if (lines_.hash()) hashFileUpTo(stream, at, hash, origin);
        }
        lines_.resumeAt(at, r.lineCount, hash);
    }

    void start(const ReadStop* from) {
        if (object_.title.empty())
            object_.title = formatString("NoName_%d", ++scratch_.untitledCounter);
        object_.firstDrawn = 0;
        object_.lastDrawn = 0;
        if (from) {
            baseOffset_ = from->offset;
            progress_ = from->progress;
            object_.pointCount = from->pointCount;
            object_.lastX = from->lastX;
            object_.unsortedCount = from->unsortedCount;
            object_.unsortedLine = from->unsortedLine;
            scratch_.extents = from->extents;
            scratch_.yDataDecimals = from->fractionalY ? 3 : 0;
        } else {
            object_.lastX = -std::numeric_limits<double>::max();
            object_.pointCount = 0;
            object_.unsortedCount = 0;
            object_.unsortedLine = 0;
            scratch_.extents = sentinelDrawWindow();
            scratch_.yDataDecimals = 0;
            progress_.headerOpen = header_.allowed || header_.required;
        }
        object_.readStop.valid = false;
        object_.readStop.stream = false;
        object_.readStop.path.clear();
        log_.resetCount();
        // A stop is an offset in the file: a reader moved on by an earlier read (a command
        // file's, after a data section read in pieces) counts its bytes from where it was
        // moved, and one of a labelled block from the block.
        if (!from && lines_.stream() && lines_.origin() >= 0) baseOffset_ = lines_.origin();
        fileSize_ = from              ? 0
                    : lines_.stream() ? streamSize(lines_.stream())
                                      : static_cast<long>(lines_.expectedSize());
        if (fileSize_ < kSmallFile) fileSize_ = 0;
        log_.currentLine = lines_.lineCount();
    }

    // The next line to look at: the caller's first line, then the reader's. Lines the reader
    // skipped (too long) are passed over; before a last line still without its line feed the
    // stop is noted. False at the end of the input.
    bool nextLine(char*& line, std::size_t& length) {
        if (hasPending_) {
            hasPending_ = false;
            line = pending_.data();
            length = pending_.size();
            return true;
        }
        for (;;) {
            if (!lines_.next(line, length)) return false;
            // Every line counts, comments, blank and skipped lines included.
            log_.currentLine = lines_.lineCount();
            if (lines_.lastLineUnended() && !lines_.lastLineSkipped() && !firstLine_) {
                // The last line, maybe still being written: the stop is before it.
                noteStop(baseOffset_ + lines_.consumed() - static_cast<std::int64_t>(length),
                         lines_.lineCount() - 1);
                stopNoted_ = true;
            }
            if (lines_.lastLineUnended() && lines_.lastLineSkipped()) unendedSkipped_ = true;
            if (!lines_.lastLineSkipped()) return true;  // a skipped one is reported by the reader
        }
    }

    // A data line from `p` (its first non-blank character) on. False when the read stops here:
    // too many points failed (those stored so far stay).
    bool takeDataLine(char* p, const char* line, std::size_t length) {
        if (progress_.stored == 0)
            progress_.firstLineLength = static_cast<std::int64_t>(length) - (p - line);
        LineColumns columns;
        if (object_.xColumn == 0) {
            // The running counter serves as x; it advances on every line that gets this far.
            auto r = std::to_chars(counterText_, counterText_ + sizeof counterText_ - 1,
                                   progress_.counter++);
            *r.ptr = '\0';
            columns.x = counterText_;
        }
        splitColumns(object_, p, columns);
        if (!columns.x || !columns.y) {
            log_.counted(1, "Col %d missing in data file. Skipping. Line %lld\n",
                         !columns.x ? object_.xColumn : object_.yColumn,
                         static_cast<long long>(log_.currentLine));
            progress_.blankLines = 0;
            return true;
        }
        if (progress_.stored == 0) sizeGrowthStep(scratch_, fileSize_, progress_.firstLineLength);
        if (addDataPoint(object_, scratch_, columns.x, columns.y, columns.size, columns.color,
                         progress_.blankLines > 0, log_)) {
            ++progress_.stored;
        } else if (++progress_.failures >= kMaxFailures) {
            return false;
        }
        progress_.blankLines = 0;
        return true;
    }

    // The object's read stop for the reader as it stands after `lineCount` lines, `offset`
    // bytes into the file. The file's own part (path, identity, sample) is left to the caller.
    void noteStop(std::int64_t offset, std::int64_t lineCount) {
        ReadStop& s = object_.readStop;
        s.valid = true;
        s.offset = offset;
        s.lineCount = lineCount;
        s.settings = settingsOf(object_, scratch_.xStyle);
        s.progress = progress_;
        s.pointCount = object_.pointCount;
        s.lastX = object_.lastX;
        s.unsortedCount = object_.unsortedCount;
        s.unsortedLine = object_.unsortedLine;
        s.extents = scratch_.extents;  // the object's own while it is read
        s.fractionalY = scratch_.yDataDecimals != 0;
    }

    // A stop noted before an unfinished last line stands; otherwise the stop is here. A read
    // cut short (an `end` line, too many failures) or of a data section leaves none.
    // A data section that ran to the end of what a stream still open gave so far (the reader
    // may go on) has its stop there too: its next lines go on with it.
    void settleStop(bool atEnd) {
        ReadStop& stop = object_.readStop;
        if (!atEnd || (firstLine_ && !lines_.mayGoOn()) || unendedSkipped_) {
            stop.valid = false;
        } else if (!stopNoted_) {
            noteStop(baseOffset_ + lines_.consumed(), lines_.lineCount());
        }
        // At the end of its input a hashing reader has hashed exactly the bytes before the stop.
        stop.hashed = stop.valid && lines_.hash() != nullptr;
        if (stop.hashed) stop.prefixHash = *lines_.hash();
    }

    void mergeIntoOuter() {
        const DrawWindow own = scratch_.extents;
        DrawWindow& w = scratch_.extents;
        w = outerExtents_;
        w.xFrom = std::min(w.xFrom, own.xFrom);
        w.xTo = std::max(w.xTo, own.xTo);
        w.yFrom = std::min(w.yFrom, own.yFrom);
        w.yTo = std::max(w.yTo, own.yTo);
        if (outerDecimals_ != 0) scratch_.yDataDecimals = outerDecimals_;
    }

    // The warning about unsorted data, the spare slots given back, the result.
    std::int32_t finish() {
        if (object_.unsortedCount > 0 && object_.pointCount > kUnsortedWarningPoints) {
            log_.errorAt(log_.fileName, object_.unsortedLine,
                         "WARN: data not sorted by x. Will display MUCH faster if sorted by x.\n");
        }
        if (progress_.stored > 0 && object_.pointCapacity - object_.pointCount > kSpareSlotsKept) {
            if (!object_.resizePoints(object_.pointCount)) outOfPointMemory(log_);
        }
        object_.readStop.revision = object_.points.revision();
        // A long sorted series read on worker threads has the drawing's block summaries made
        // here, by as many threads (model/block_summary.h), rather than at the first picture.
        if (piecesTaken_ && object_.unsortedCount == 0 && object_.pointCount >= kPointsSummarised)
            blockSummaryOf(object_);
        object_.xColumnName = progress_.xColumnName;
        object_.yColumnName = progress_.yColumnName;
        scratch_.growthStep = kDefaultGrowthStep;
        if (progress_.stored > 0) return progress_.stored;
        return progress_.failures < 3 ? 1 : 0;
    }

    PlotObject& object_;
    ReadScratch& scratch_;
    LineReader& lines_;
    LoadLog& log_;
    const char* const firstLine_;
    std::string pending_;  // the caller's first line, split in place like any line
    bool hasPending_;
    const DrawWindow outerExtents_;
    const std::int32_t outerDecimals_;
    const DateZoneScope zone_;  // TZ does not change during the read
    ReadProgress progress_;
    std::int64_t baseOffset_ = 0;
    long fileSize_ = 0;
    bool stopNoted_ = false;
    bool piecesTaken_ = false;     // the read went in pieces
    bool unendedSkipped_ = false;  // an over-long last line, maybe still growing
    bool inPieces_ = false;        // a large file may be read in pieces first
    bool inChunks_ = false;        // a long text from a Source may be read in chunks first
    // A part of a command file that may go in pieces: a data file opened directly, after its
    // header; a data section; embedded data; a labelled block. The pieces begin at byte
    // sectionFrom_, after sectionLines_ lines (the bytes before, from the reader's hash origin
    // on, hashing to sectionHash_ when told), and the reader goes on after what they read.
    bool inSection_ = false;
    std::int64_t sectionFrom_ = 0;
    std::int64_t sectionLines_ = 0;
    StreamHash sectionHash_;
    std::string firstData_;  // a header's next data line, which tells the x type
    const HeaderRule& header_;
    bool headerOpenAfterPieces_ = false;  // the pieces held no data line
    FirstDataLine judged_;                // the first data line, told before the pieces
    char counterText_[24] = {};
};

}  // namespace

std::int32_t readDataFile(PlotObject& object, ReadScratch& scratch, LineReader& lines, LoadLog& log,
                          const char* firstLine, const HeaderRule& header) {
    return DataRead(object, scratch, lines, log, firstLine, nullptr, header).run();
}

std::int32_t readDataFileInPieces(PlotObject& object, ReadScratch& scratch, LineReader& lines,
                                  LoadLog& log) {
    HeaderRule header;
    header.allowed = true;
    return DataRead(object, scratch, lines, log, nullptr, nullptr, header, true).run();
}

bool canContinueRead(const PlotObject& object, const ReadScratch& scratch) {
    const ReadStop& s = object.readStop;
    return s.valid && s.revision == object.points.revision() &&
           s.settings == settingsOf(object, scratch.xStyle) && s.pointCount <= object.pointCapacity;
}

std::int32_t continueDataFile(PlotObject& object, ReadScratch& scratch, LineReader& lines,
                              LoadLog& log, const HeaderRule& header) {
    const ReadStop from = object.readStop;
    return DataRead(object, scratch, lines, log, nullptr, &from, header).run();
}
