#include "input/data_reader.h"

#include <cctype>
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
        const bool clean = yText && end &&
                           (*end == '\0' || std::isspace(static_cast<unsigned char>(*end)) ||
                            std::isdigit(static_cast<unsigned char>(*end)));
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

std::int32_t readDataFile(PlotObject& object, LineReader& lines, const char* firstLine) {
    ProcessValues& pv = processValues();
    LoadDiagnostics& diag = loadDiagnostics();
    const DateZoneScope zone;  // TZ does not change during the read

    if (object.title.empty()) object.title = formatString("NoName_%d", ++pv.untitledCounter);
    object.lastX = -std::numeric_limits<double>::max();
    object.pointCount = 0;
    object.unsortedCount = 0;
    object.unsortedLine = 0;
    object.firstDrawn = 0;
    object.lastDrawn = 0;
    diag.resetCount();

    int maxColumn = object.xColumn;
    if (object.yColumn > maxColumn) maxColumn = object.yColumn;
    if (object.sizeColumn > maxColumn) maxColumn = object.sizeColumn;
    if (object.colorColumn > maxColumn) maxColumn = object.colorColumn;

    std::int64_t counter = 1;
    std::int32_t stored = 0;
    int failures = 0;
    int blankLines = 0;
    std::size_t lineLength = 0;
    long fileSize = lines.stream() ? streamSize(lines.stream()) : 0;
    if (fileSize < kSmallFile) fileSize = 0;

    char counterText[24];
    std::string pending = firstLine ? firstLine : "";  // split in place like any line
    bool hasPending = firstLine != nullptr;
    char* line = nullptr;
    std::size_t length = 0;
    diag.currentLine = lines.lineCount();
    for (;;) {
        if (hasPending) {
            hasPending = false;
            line = pending.data();
            length = pending.size();
        } else {
            if (!lines.next(line, length)) break;
            // Every line counts, comments, blank and skipped lines included.
            diag.currentLine = lines.lineCount();
            if (lines.lastLineSkipped()) continue;  // reported by the reader
        }

        char* p = line;
        while (std::isspace(static_cast<unsigned char>(*p)))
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

    if (object.unsortedCount > 0 && object.pointCount > kUnsortedWarningPoints) {
        const std::int64_t kept = diag.currentLine;
        diag.currentLine = object.unsortedLine;
        showLoadError("WARN: data not sorted by x. Will display MUCH faster if sorted by x.\n");
        diag.currentLine = kept;
    }
    if (stored > 0 && object.pointCapacity - object.pointCount > kSpareSlotsKept) {
        if (!object.resizePoints(object.pointCount)) outOfMemory();
    }
    pv.pointGrowthStep = kDefaultGrowthStep;
    if (stored > 0) return stored;
    return failures < 3 ? 1 : 0;
}
