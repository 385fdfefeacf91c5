#include "app/summary.h"

#include <cmath>

#include "model/plot_state.h"
#include "util/format.h"

namespace {

// Length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes there are not one.
std::size_t utf8Length(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    if (n == 0 || n > left) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return n;
}

// A JSON string. Titles and paths are 8-bit text of any encoding: valid UTF-8 passes as it
// is, and any other byte is taken as Latin-1 (\u00XX), so the output is always valid JSON.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        const std::size_t n = utf8Length(bytes + i, text.size() - i);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || n == 0) {
            out += formatString("\\u%04x", c);
        } else {
            out.append(text, i, n);
            i += n;
            continue;
        }
        ++i;
    }
    return out + "\"";
}

std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    return formatString("%.17g", v);
}

std::string hexColor(Color c) {
    return formatString("\"%02X%02X%02X\"", colorRed(c), colorGreen(c), colorBlue(c));
}

const char* styleName(std::int32_t xStyle) {
    switch (xStyle) {
        case kXTime:
            return "xtime";
        case kXFloat:
            return "xfloat";
        case kXInt:
            return "xint";
        case kXDate:
            return "xdate";
        default:
            return "unknown";
    }
}

const char* typeName(std::int32_t type) {
    static const char* const names[] = {"line",   "vline", "hline", "vspike",
                                        "hspike", "dots",  "bars",  "polygon"};
    return type >= 0 && type <= 7 ? names[type] : "unknown";
}

const char* pick(std::int32_t code, const char* a, const char* b, const char* c) {
    return code == 0 ? a : code == 1 ? b : code == 2 ? c : "unknown";
}

std::string point(const PlotObject& o, std::int32_t i) {
    if (o.pointCount == 0) return "null";
    return "[" + jsonNumber(o.points.x(i)) + ", " + jsonNumber(o.points.y(i)) + "]";
}

std::string window(double x0, double x1, double y0, double y1) {
    return "{\"xFrom\": " + jsonNumber(x0) + ", \"xTo\": " + jsonNumber(x1) +
           ", \"yFrom\": " + jsonNumber(y0) + ", \"yTo\": " + jsonNumber(y1) + "}";
}

}  // namespace

std::string loadSummaryJson(const PlotState& s, const std::string& caption) {
    std::string j = "{\n";
    j += "  \"plotTitle\": " + jsonString(s.plotTitle) + ",\n";
    j += "  \"caption\": " + jsonString(caption) + ",\n";
    j += std::string("  \"xStyle\": \"") + styleName(s.xStyle) + "\",\n";
    j += formatString("  \"objectCount\": %d,\n  \"totalPoints\": %d,\n", s.objectCount,
                      s.totalPoints);
    j += formatString("  \"printRequests\": %d,\n  \"exitRequests\": %d,\n", s.printRequests,
                      s.exitRequests);
    j += "  \"extents\": " + window(s.dataXMin, s.dataXMax, s.dataYMin, s.dataYMax) + ",\n";
    j += "  \"view\": " + window(s.view.xFrom, s.view.xTo, s.view.yFrom, s.view.yTo) + ",\n";
    j += "  \"backgroundColor\": " + hexColor(s.backgroundColor) + ",\n";
    j += formatString("  \"xGridLines\": %d,\n  \"yGridLines\": %d,\n", s.xGridLines, s.yGridLines);
    j += "  \"objects\": [";
    for (int i = 0; i < s.objectCount; ++i) {
        const PlotObject& o = s.object(i);
        j += i == 0 ? "\n" : ",\n";
        j += "    {\"title\": " + jsonString(o.title);
        j += std::string(", \"type\": \"") + typeName(o.type) + "\"";
        j += ", \"color\": " + hexColor(o.color);
        j += formatString(", \"visible\": %d, \"pointCount\": %d", o.visible, o.pointCount);
        j += std::string(", \"dotSize\": \"") + pick(o.dotSize, "small", "medium", "large") + "\"";
        j += std::string(", \"lineWidth\": \"") + pick(o.lineWidth, "thin", "thick", "fat") + "\"";
        j += std::string(", \"lineStyle\": \"") + pick(o.lineStyle, "solid", "dash", "dotdash") +
             "\"";
        j += formatString(", \"square\": %d, \"lineDot\": %d", o.square, o.lineDot);
        j += formatString(", \"xColumn\": %d, \"yColumn\": %d", o.xColumn, o.yColumn);
        j += ", \"sizeColumn\": " +
             (o.sizeColumn == kNoColumn ? std::string("null") : std::to_string(o.sizeColumn));
        j += ", \"colorColumn\": " +
             (o.colorColumn == kNoColumn ? std::string("null") : std::to_string(o.colorColumn));
        j += ", \"first\": " + point(o, 0);
        j += ", \"last\": " + point(o, o.pointCount - 1);
        j += "}";
    }
    j += s.objectCount > 0 ? "\n  ]\n}\n" : "]\n}\n";
    return j;
}
