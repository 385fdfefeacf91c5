/*
 * Turns the plot state left by a load into a LoadSummary, and that summary into JSON text.
 * makeLoadSummary copies the counts, extents, view and each object's settings, and names each code
 * by its command word. noteDrawing later adds the style, axis titles and labels from a frame
 * layout; until it is called, those fields keep their defaults. loadSummaryJson then writes every
 * field in a fixed order through the small helpers above it: strings through jsonString, doubles
 * through jsonNumber, colours through hexColor, and empty optionals as null.
 */
#include "app/summary.h"

#include <cmath>
#include <utility>

#include "model/plot_state.h"
#include "model/words.h"
#include "render/frame_layout.h"
#include "util/display_text.h"
#include "util/format.h"

namespace {

// A JSON string of 8-bit text, read as displayText reads it: valid UTF-8 passes as it is, and
// any other byte is its Latin-1 character (\u00XX), so the output is always valid JSON.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // i moves past a whole UTF-8 sequence when one is valid and past one byte otherwise, so each
    // byte is either copied or escaped exactly once.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        const std::size_t n = utf8SequenceLength(bytes + i, text.size() - i);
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
    // JSON has no NaN or infinity, so those become null. Seventeen significant digits are enough
    // for any double to read back as the same value.
    if (!std::isfinite(v)) return "null";
    return formatString("%.17g", v);
}

std::string hexColor(Color c) {
    // A colour with red 255, green 128 and blue 0 gives the quoted string "FF8000", two uppercase
    // hex digits per channel.
    return formatString("\"%02X%02X%02X\"", colorRed(c), colorGreen(c), colorBlue(c));
}

// The word of a code, as a command file writes it; "unknown" for a code without one.
const char* wordOrUnknown(const Vocabulary& words, std::int32_t code) {
    const char* word = words.wordOf(code);
    return word ? word : "unknown";
}

std::string point(const std::optional<LoadSummary::Point>& p) {
    if (!p) return "null";
    return "[" + jsonNumber(p->x) + ", " + jsonNumber(p->y) + "]";
}

std::string column(const std::optional<std::int32_t>& c) {
    return c ? std::to_string(*c) : std::string("null");
}

std::string window(const LoadSummary::Window& w) {
    return "{\"xFrom\": " + jsonNumber(w.xFrom) + ", \"xTo\": " + jsonNumber(w.xTo) +
           ", \"yFrom\": " + jsonNumber(w.yFrom) + ", \"yTo\": " + jsonNumber(w.yTo) + "}";
}

// An empty list gives "[]"; otherwise each label becomes one JSON object, with ", " written before
// every label except the first.
std::string labels(const std::vector<LoadSummary::Label>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LoadSummary::Label& l = list[i];
        out += i == 0 ? "" : ", ";
        out += "{\"text\": " + jsonString(l.text);
        out += formatString(", \"left\": %d, \"top\": %d, \"at\": %d}", l.left, l.top, l.at);
    }
    return out + "]";
}

std::vector<LoadSummary::Label> labelsOf(const std::vector<AxisLabel>& drawn) {
    std::vector<LoadSummary::Label> out;
    for (const AxisLabel& a : drawn)
        out.push_back(LoadSummary::Label{a.text, a.left, a.top, a.at});
    return out;
}

std::optional<std::int32_t> columnOf(std::int32_t c) {
    // kNoColumn becomes an empty optional, which column() then writes as null.
    if (c == kNoColumn) return std::nullopt;
    return c;
}

}  // namespace

LoadSummary makeLoadSummary(const PlotState& s, const std::string& caption) {
    LoadSummary m;
    m.plotTitle = s.plotTitle;
    m.caption = caption;
    m.xStyle = wordOrUnknown(kXStyleWords, s.xStyle);
    m.objectCount = s.objectCount;
    m.totalPoints = s.totalPoints;
    m.printRequests = s.printRequests;
    m.exitRequests = s.exitRequests;
    m.extents = {s.dataXMin, s.dataXMax, s.dataYMin, s.dataYMax};
    m.view = {s.view.xFrom, s.view.xTo, s.view.yFrom, s.view.yTo};
    m.backgroundColor = s.backgroundColor;
    m.xGridLines = s.xGridLines;
    m.yGridLines = s.yGridLines;
    // Only the slots below objectCount are summarised, in slot order, so the JSON objects array
    // has exactly objectCount entries.
    for (int i = 0; i < s.objectCount; ++i) {
        const PlotObject& o = s.object(i);
        LoadSummary::Object d;
        d.title = o.title;
        d.type = wordOrUnknown(kObjectTypeWords, o.type);
        d.color = o.color;
        d.visible = o.visible;
        d.pointCount = o.pointCount;
        d.dotSize = wordOrUnknown(kDotSizeWords, o.dotSize);
        d.lineWidth = wordOrUnknown(kLineWidthWords, o.lineWidth);
        d.lineStyle = wordOrUnknown(kLineStyleWords, o.lineStyle);
        d.square = o.square;
        d.lineDot = o.lineDot;
        d.xColumn = o.xColumn;
        d.yColumn = o.yColumn;
        d.sizeColumn = columnOf(o.sizeColumn);
        d.colorColumn = columnOf(o.colorColumn);
        // first and last stay empty for an object without points and show as null in the JSON;
        // with one point, both hold that same point.
        if (o.pointCount > 0) {
            d.first = LoadSummary::Point{o.points.x(0), o.points.y(0)};
            const std::int32_t last = o.pointCount - 1;
            d.last = LoadSummary::Point{o.points.x(last), o.points.y(last)};
        }
        m.objects.push_back(std::move(d));
    }
    return m;
}

void noteDrawing(LoadSummary& summary, const FrameLayout& layout, bool readable) {
    // Only the style name and the layout's titles and labels change here; everything
    // makeLoadSummary filled in stays as it was.
    summary.style = readable ? "readable" : "classic";
    summary.xTitle = layout.xTitle;
    summary.yTitle = layout.yTitle;
    summary.xLabels = labelsOf(layout.xLabels);
    summary.yLabels = labelsOf(layout.yLabels);
}

std::string loadSummaryJson(const LoadSummary& s) {
    std::string j = "{\n";
    j += "  \"plotTitle\": " + jsonString(s.plotTitle) + ",\n";
    j += "  \"caption\": " + jsonString(s.caption) + ",\n";
    j += "  \"xStyle\": " + jsonString(s.xStyle) + ",\n";
    j += formatString("  \"objectCount\": %d,\n  \"totalPoints\": %d,\n", s.objectCount,
                      s.totalPoints);
    j += formatString("  \"printRequests\": %d,\n  \"exitRequests\": %d,\n", s.printRequests,
                      s.exitRequests);
    j += "  \"extents\": " + window(s.extents) + ",\n";
    j += "  \"view\": " + window(s.view) + ",\n";
    j += "  \"backgroundColor\": " + hexColor(s.backgroundColor) + ",\n";
    j += formatString("  \"xGridLines\": %d,\n  \"yGridLines\": %d,\n", s.xGridLines, s.yGridLines);
    j += "  \"style\": " + jsonString(s.style) + ",\n";
    j += "  \"xTitle\": " + jsonString(s.xTitle) + ",\n";
    j += "  \"yTitle\": " + jsonString(s.yTitle) + ",\n";
    j += "  \"xLabels\": " + labels(s.xLabels) + ",\n";
    j += "  \"yLabels\": " + labels(s.yLabels) + ",\n";
    j += "  \"objects\": [";
    bool firstObject = true;
    for (const LoadSummary::Object& o : s.objects) {
        // Each object starts on its own line, with the comma placed before it rather than after,
        // so the last object needs no special case.
        j += firstObject ? "\n" : ",\n";
        firstObject = false;
        j += "    {\"title\": " + jsonString(o.title);
        j += ", \"type\": " + jsonString(o.type);
        j += ", \"color\": " + hexColor(o.color);
        j += formatString(", \"visible\": %d, \"pointCount\": %d", o.visible, o.pointCount);
        j += ", \"dotSize\": " + jsonString(o.dotSize);
        j += ", \"lineWidth\": " + jsonString(o.lineWidth);
        j += ", \"lineStyle\": " + jsonString(o.lineStyle);
        j += formatString(", \"square\": %d, \"lineDot\": %d", o.square, o.lineDot);
        j += formatString(", \"xColumn\": %d, \"yColumn\": %d", o.xColumn, o.yColumn);
        j += ", \"sizeColumn\": " + column(o.sizeColumn);
        j += ", \"colorColumn\": " + column(o.colorColumn);
        j += ", \"first\": " + point(o.first);
        j += ", \"last\": " + point(o.last);
        j += "}";
    }
    // With no objects the result is "objects": [] on one line; otherwise the closing bracket goes
    // on its own line, indented like the key.
    j += s.objects.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return j;
}
