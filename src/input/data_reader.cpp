#include "input/data_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "input/color.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "input/value_parser.h"
#include "model/plot_object.h"
#include "model/process_values.h"
#include "util/format.h"
#include "util/text.h"

namespace {

constexpr std::int32_t kDefaultGrowthStep = 5000;
constexpr std::int32_t kSpareSlotsKept = 500;
constexpr std::int32_t kUnsortedWarningPoints = 30000;
constexpr int kMaxFailures = 4;
constexpr long kSmallFile = 15000;  // below this the file size does not size the first step

[[noreturn]] void outOfMemory() {
    showPlainError(" malloc failure!  morePoints()");
    std::fflush(stdout);
    // The process cannot go on without the points; a non-zero status says so to scripts.
    std::exit(kExitOutOfMemory);
}

// Size of the file behind the stream, or 0 when it cannot be told. The position is kept.
long streamSize(std::FILE* stream) {
    const long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return size < 0 ? 0 : size;
}

inline bool isDelimiter(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\r';
}

void widen(double v, double& from, double& to) {
    if (v < from) from = v;
    if (v > to) to = v;
}

}  // namespace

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

void morePoints(PlotObject& object, double x, double y, double size, Color color, int newSegment) {
    if (object.pointCount >= object.pointCapacity) {
        const std::int64_t wanted =
            static_cast<std::int64_t>(object.pointCapacity) + processValues().pointGrowthStep;
        if (wanted > std::numeric_limits<std::int32_t>::max() ||
            !object.resizePoints(static_cast<std::int32_t>(wanted)))
            outOfMemory();
    }
    if (!object.points.set(object.pointCount, x, y, size, color, newSegment != 0)) outOfMemory();
    ++object.pointCount;
    object.lastX = x;

    DrawWindow& w = processValues().drawWindow;
    switch (object.type) {
        case kHLine:
            widen(y, w.yFrom, w.yTo);
            break;
        case kVLine:
            widen(x, w.xFrom, w.xTo);
            break;
        case kHSpike:
            widen(x + size, w.xFrom, w.xTo);
            widen(x, w.xFrom, w.xTo);
            widen(y, w.yFrom, w.yTo);
            break;
        case kVSpike:
            widen(x, w.xFrom, w.xTo);
            widen(y + size, w.yFrom, w.yTo);
            widen(y, w.yFrom, w.yTo);
            break;
        default:
            widen(x, w.xFrom, w.xTo);
            widen(y, w.yFrom, w.yTo);
            break;
    }
}

int addDataPoint(PlotObject& object, const char* xText, const char* yText, const char* sizeText,
                 const char* colorText, int newSegment) {
    ProcessValues& pv = processValues();
    double x = 0, size = 0;
    Color color = 0;
    if (object.type != kHLine) {  // an hline's x does not matter
        if (!parseXValue(xText, pv.readerXStyle, x)) return 0;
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
            showLoadError(" Invalid data point p2 '%s' !", yText ? yText : "");
            return 0;
        }
    }
    if (object.yModOp != 0) y = applyModifier(y, object.yModOp, object.yModValue);
    if (pv.yDataDecimals == 0 && y != 0 && y != std::trunc(y)) pv.yDataDecimals = 3;
    if (sizeText) size = parseNumber(sizeText, nullptr);
    if (colorText && *colorText && !parseColor(colorText, color)) return 0;
    if (object.lastX > x) {
        ++object.unsortedCount;
        object.unsortedLine = loadDiagnostics().currentLine;
    }
    morePoints(object, x, y, size, color, newSegment);
    return 1;
}

namespace {

// The settings the read of `object` depends on, with the x type now in force.
ReadSettings settingsOf(const PlotObject& object) {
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
    s.readerXStyle = processValues().readerXStyle;
    return s;
}

// The reader between two lines.
struct ReadProgress {
    std::int64_t counter = 1;
    std::int32_t stored = 0;
    int failures = 0;
    int blankLines = 0;
    std::size_t lineLength = 0;
};

// The object's read stop for the reader as it stands after `lineCount` lines, `offset` bytes
// into the file. The file's own part (path, identity, sample) is left to the caller.
void noteStop(PlotObject& object, const ReadProgress& at, std::int64_t offset,
              std::int64_t lineCount) {
    const ProcessValues& pv = processValues();
    ReadStop& s = object.readStop;
    s.valid = true;
    s.offset = offset;
    s.lineCount = lineCount;
    s.settings = settingsOf(object);
    s.counter = at.counter;
    s.stored = at.stored;
    s.failures = at.failures;
    s.blankLines = at.blankLines;
    s.firstLineLength = static_cast<std::int64_t>(at.lineLength);
    s.pointCount = object.pointCount;
    s.lastX = object.lastX;
    s.unsortedCount = object.unsortedCount;
    s.unsortedLine = object.unsortedLine;
    s.extents = pv.drawWindow;  // the object's own while it is read (see readData)
    s.fractionalY = pv.yDataDecimals != 0;
}

// Reads data lines into the object: from the start (`from` null), or going on from where the
// read that `from` describes stopped, `lines` reading the same file from there on.
//
// Same result both ways: while it reads, the process-wide running extents and y decimals
// hold only this object's part (its own extents, whether one of its y had a fraction), which
// a later read can take up from its stop; at the end they are merged into what they were
// before. Both merges are a minimum, a maximum or an "either", so the result does not depend
// on whether the object's points were read in one go or in two.
std::int32_t readData(PlotObject& object, LineReader& lines, const char* firstLine,
                      const ReadStop* from) {
    ProcessValues& pv = processValues();
    LoadDiagnostics& diag = loadDiagnostics();
    const DateZoneScope zone;  // TZ does not change during the read

    const DrawWindow outerExtents = pv.drawWindow;
    const std::int32_t outerDecimals = pv.yDataDecimals;
    ReadProgress progress;
    if (object.title.empty()) object.title = formatString("NoName_%d", ++pv.untitledCounter);
    object.firstDrawn = 0;
    object.lastDrawn = 0;
    std::int64_t baseOffset = 0;
    if (from) {
        baseOffset = from->offset;
        progress.counter = from->counter;
        progress.stored = from->stored;
        progress.failures = from->failures;
        progress.blankLines = from->blankLines;
        progress.lineLength = static_cast<std::size_t>(from->firstLineLength);
        object.pointCount = from->pointCount;
        object.lastX = from->lastX;
        object.unsortedCount = from->unsortedCount;
        object.unsortedLine = from->unsortedLine;
        pv.drawWindow = from->extents;
        pv.yDataDecimals = from->fractionalY ? 3 : 0;
    } else {
        object.lastX = -std::numeric_limits<double>::max();
        object.pointCount = 0;
        object.unsortedCount = 0;
        object.unsortedLine = 0;
        pv.drawWindow = ProcessValues::sentinelDrawWindow();
        pv.yDataDecimals = 0;
    }
    object.readStop.valid = false;
    object.readStop.stream = false;
    object.readStop.path.clear();
    diag.resetCount();

    int maxColumn = object.xColumn;
    if (object.yColumn > maxColumn) maxColumn = object.yColumn;
    if (object.sizeColumn > maxColumn) maxColumn = object.sizeColumn;
    if (object.colorColumn > maxColumn) maxColumn = object.colorColumn;

    std::int64_t& counter = progress.counter;
    std::int32_t& stored = progress.stored;
    int& failures = progress.failures;
    int& blankLines = progress.blankLines;
    std::size_t& lineLength = progress.lineLength;
    long fileSize = lines.stream() && !from ? streamSize(lines.stream()) : 0;
    if (fileSize < kSmallFile) fileSize = 0;

    char counterText[24];
    std::string pending = firstLine ? firstLine : "";  // split in place like any line
    bool hasPending = firstLine != nullptr;
    char* line = nullptr;
    std::size_t length = 0;
    bool atEnd = false;  // the read went to the end of the input
    bool stopNoted = false;
    bool unendedSkipped = false;  // an over-long last line, maybe still growing
    diag.currentLine = lines.lineCount();
    for (;;) {
        if (hasPending) {
            hasPending = false;
            line = pending.data();
            length = pending.size();
        } else {
            if (!lines.next(line, length)) {
                atEnd = true;
                break;
            }
            // Every line counts, comments, blank and skipped lines included.
            diag.currentLine = lines.lineCount();
            if (lines.lastLineUnended() && !lines.lastLineSkipped() && !firstLine) {
                // The last line, maybe still being written: the stop is before it.
                noteStop(object, progress,
                         baseOffset + lines.consumed() - static_cast<std::int64_t>(length),
                         lines.lineCount() - 1);
                stopNoted = true;
            }
            if (lines.lastLineUnended() && lines.lastLineSkipped()) unendedSkipped = true;
            if (lines.lastLineSkipped()) continue;  // reported by the reader
        }

        char* p = line;
        while (isAsciiSpace(*p))
            ++p;
        // '#', ';' and ':' start a comment here ('.' does not, unlike in a command file).
        if (*p == '#' || *p == ';' || *p == ':') continue;
        if (*p == '\0') {
            if (stored > 0) ++blankLines;  // blank lines before the first point do not count
            continue;
        }
        if (p[0] == 'e' && p[1] == 'n' && p[2] == 'd' && (p[3] == ' ' || p[3] == '\0')) break;
        if (stored == 0) lineLength = length - static_cast<std::size_t>(p - line);

        const char* xText = nullptr;
        const char* yText = nullptr;
        const char* sizeText = nullptr;
        const char* colorText = nullptr;
        if (object.xColumn == 0) {
            // The running counter serves as x; it advances on every line that gets this far.
            auto r = std::to_chars(counterText, counterText + sizeof counterText - 1, counter++);
            *r.ptr = '\0';
            xText = counterText;
        }
        // Split in place at spaces, commas, tabs and carriage returns; a run counts as one.
        // With two roles on one column, the earlier role in x, y, size, colour takes it.
        for (int column = 1; column <= maxColumn; ++column) {
            while (isDelimiter(*p))
                ++p;
            if (*p == '\0') break;
            char* token = p;
            while (*p != '\0' && !isDelimiter(*p))
                ++p;
            if (*p != '\0') *p++ = '\0';
            if (column == object.xColumn)
                xText = token;
            else if (column == object.yColumn)
                yText = token;
            else if (column == object.sizeColumn)
                sizeText = token;
            else if (column == object.colorColumn)
                colorText = token;
        }
        if (!xText || !yText) {
            logLoadError(1, "Col %d missing in data file. Skipping. Line %lld\n",
                         !xText ? object.xColumn : object.yColumn,
                         static_cast<long long>(diag.currentLine));
            blankLines = 0;
            continue;
        }
        if (stored == 0 && lineLength > 0 && fileSize > 0) {
            // About the number of lines in the file, plus some room.
            const long step = fileSize / static_cast<long>(lineLength) + 2000;
            pv.pointGrowthStep = step > std::numeric_limits<std::int32_t>::max() - 1
                                     ? std::numeric_limits<std::int32_t>::max() - 1
                                     : static_cast<std::int32_t>(step);
        }
        if (addDataPoint(object, xText, yText, sizeText, colorText, blankLines > 0)) {
            ++stored;
        } else if (++failures >= kMaxFailures) {
            break;  // the points stored so far stay
        }
        blankLines = 0;
    }

    // A stop noted before an unfinished last line stands; otherwise the stop is here. A read
    // cut short (an `end` line, too many failures) or of a data section leaves none.
    // A data section that ran to the end of what a stream still open gave so far (the reader
    // may go on) has its stop there too: its next lines go on with it.
    if (!atEnd || (firstLine && !lines.mayGoOn()) || unendedSkipped) {
        object.readStop.valid = false;
    } else if (!stopNoted) {
        noteStop(object, progress, baseOffset + lines.consumed(), lines.lineCount());
    }
    // At the end of its input a hashing reader has hashed exactly the bytes before the stop.
    object.readStop.hashed = object.readStop.valid && lines.hash() != nullptr;
    if (object.readStop.hashed) object.readStop.prefixHash = *lines.hash();

    const DrawWindow own = pv.drawWindow;
    pv.drawWindow = outerExtents;
    pv.drawWindow.xFrom = std::min(pv.drawWindow.xFrom, own.xFrom);
    pv.drawWindow.xTo = std::max(pv.drawWindow.xTo, own.xTo);
    pv.drawWindow.yFrom = std::min(pv.drawWindow.yFrom, own.yFrom);
    pv.drawWindow.yTo = std::max(pv.drawWindow.yTo, own.yTo);
    if (outerDecimals != 0) pv.yDataDecimals = outerDecimals;

    if (object.unsortedCount > 0 && object.pointCount > kUnsortedWarningPoints) {
        const std::int64_t kept = diag.currentLine;
        diag.currentLine = object.unsortedLine;
        showLoadError("WARN: data not sorted by x. Will display MUCH faster if sorted by x.\n");
        diag.currentLine = kept;
    }
    if (stored > 0 && object.pointCapacity - object.pointCount > kSpareSlotsKept) {
        if (!object.resizePoints(object.pointCount)) outOfMemory();
    }
    object.readStop.revision = object.points.revision();
    pv.pointGrowthStep = kDefaultGrowthStep;
    if (stored > 0) return stored;
    return failures < 3 ? 1 : 0;
}

}  // namespace

std::int32_t readDataFile(PlotObject& object, LineReader& lines, const char* firstLine) {
    return readData(object, lines, firstLine, nullptr);
}

bool canContinueRead(const PlotObject& object) {
    const ReadStop& s = object.readStop;
    return s.valid && s.revision == object.points.revision() && s.settings == settingsOf(object) &&
           s.pointCount <= object.pointCapacity;
}

std::int32_t continueDataFile(PlotObject& object, LineReader& lines) {
    const ReadStop from = object.readStop;
    return readData(object, lines, nullptr, &from);
}
