#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/plot_object.h"
#include "model/plot_types.h"
#include "util/text.h"

// What the data reader does with one line, shared by the reader of a whole file and the
// workers that read a file in pieces, so that both judge every line alike.

inline bool isDataDelimiter(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\r';
}

// What a data line is, judged from its first non-blank character on.
enum class LineKind { Comment, Blank, End, Data };

inline LineKind kindOfDataLine(const char* p) {
    // '#', ';' and ':' start a comment here ('.' does not, unlike in a command file).
    if (*p == '#' || *p == ';' || *p == ':') return LineKind::Comment;
    if (*p == '\0') return LineKind::Blank;
    if (p[0] == 'e' && p[1] == 'n' && p[2] == 'd' && (p[3] == ' ' || p[3] == '\0'))
        return LineKind::End;
    return LineKind::Data;
}

// Whether the bytes may hold an `end` line as kindOfDataLine tells one: "end" at a line's
// start or after blanks on it, then a space, a line end or a NUL. The bytes' first byte is
// taken for a line's start, and an "end" cut by their edges is missed: a read that looks
// ahead for where it will end uses this only to read less, and a wrong answer costs it time,
// never a different result.
inline bool mayHoldEndLine(const char* data, std::size_t n) {
    const char* const end = data + n;
    for (const char* p = data; p < end;) {
        const void* found = std::memchr(p, 'd', static_cast<std::size_t>(end - p));
        if (!found) return false;
        const char* d = static_cast<const char*>(found);
        p = d + 1;
        if (d - data < 2 || d[-1] != 'n' || d[-2] != 'e') continue;
        if (p < end && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\0') continue;
        const char* q = d - 2;
        while (q > data && q[-1] != '\n' && isAsciiSpace(q[-1]))
            --q;
        if (q == data || q[-1] == '\n') return true;
    }
    return false;
}

// The texts of one data line's columns, null where the line has none.
struct LineColumns {
    const char* x = nullptr;
    const char* y = nullptr;
    const char* size = nullptr;
    const char* color = nullptr;
};

// Splits the line from `p` in place at spaces, commas, tabs and carriage returns (a run counts
// as one) up to the highest column the object reads. With two roles on one column, the
// earlier role in x, y, size, colour takes it.
inline void splitColumns(const PlotObject& object, char* p, LineColumns& into) {
    const int highest =
        std::max({object.xColumn, object.yColumn, object.sizeColumn, object.colorColumn});
    for (int column = 1; column <= highest; ++column) {
        while (isDataDelimiter(*p))
            ++p;
        if (*p == '\0') break;
        char* token = p;
        while (*p != '\0' && !isDataDelimiter(*p))
            ++p;
        if (*p != '\0') *p++ = '\0';
        if (column == object.xColumn)
            into.x = token;
        else if (column == object.yColumn)
            into.y = token;
        else if (column == object.sizeColumn)
            into.size = token;
        else if (column == object.colorColumn)
            into.color = token;
    }
}

inline void widenRange(double v, double& from, double& to) {
    if (v < from) from = v;
    if (v > to) to = v;
}

// Widens the extents by one point as an object of `type` counts it: an hline only its y, a
// vline only its x, a spike its size too.
inline void widenByPoint(DrawWindow& w, std::int32_t type, double x, double y, double size) {
    switch (type) {
        case kHLine:
            widenRange(y, w.yFrom, w.yTo);
            break;
        case kVLine:
            widenRange(x, w.xFrom, w.xTo);
            break;
        case kHSpike:
            widenRange(x + size, w.xFrom, w.xTo);
            widenRange(x, w.xFrom, w.xTo);
            widenRange(y, w.yFrom, w.yTo);
            break;
        case kVSpike:
            widenRange(x, w.xFrom, w.xTo);
            widenRange(y + size, w.yFrom, w.yTo);
            widenRange(y, w.yFrom, w.yTo);
            break;
        default:
            widenRange(x, w.xFrom, w.xTo);
            widenRange(y, w.yFrom, w.yTo);
            break;
    }
}
