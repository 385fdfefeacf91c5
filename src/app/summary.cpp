#include "app/summary.h"

#include <cmath>

#include "model/plot_state.h"
#include "util/format.h"

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += formatString("\\u%04x", c);
        } else {
            out += ch;
        }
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
