#include "platform/qt/qt_canvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>
#include <QPolygon>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The dash patterns of one-pixel pens, in pixels on, off, on, off... Both repeat every
// 24 pixels, the lengths a classic device context uses for its cosmetic pens.
const QList<qreal> kDashPattern{18, 6};
const QList<qreal> kDashDotPattern{9, 6, 3, 6};
constexpr int kDashPeriod = 24;

const QList<qreal>* dashPatternOf(PenStyle style) {
    switch (style) {
        case PenStyle::Dash:
            return &kDashPattern;
        case PenStyle::DashDot:
            return &kDashDotPattern;
        default:
            return nullptr;
    }
}

// Rounds num / den to the nearest integer, halves away from zero; den > 0.
std::int64_t roundedQuotient(std::int64_t num, std::int64_t den) {
    return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

// The last pixel a line from `from` to `to` paints when the end pixel is left out: one step
// short of the end along the major axis, with the minor coordinate where a Bresenham walk
// has it at that step. Worked example: (0,0)->(10,3) has 10 steps; step 9 is x = 9 and
// y = round(9 * 3 / 10) = 3. Callers handle lines of fewer than two steps.
QPoint lastPaintedPixel(Point from, Point to) {
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (std::llabs(dx) >= std::llabs(dy)) {
        const int x = dx > 0 ? to.x - 1 : to.x + 1;
        return QPoint(x, static_cast<int>(from.y + roundedQuotient(dy * (n - 1), n)));
    }
    const int y = dy > 0 ? to.y - 1 : to.y + 1;
    return QPoint(static_cast<int>(from.x + roundedQuotient(dx * (n - 1), n)), y);
}

int lineSteps(Point from, Point to) {
    const std::int64_t dx = std::llabs(std::int64_t{to.x} - from.x);
    const std::int64_t dy = std::llabs(std::int64_t{to.y} - from.y);
    return static_cast<int>(std::min<std::int64_t>(std::max(dx, dy), INT32_MAX));
}

// Wide pens are centred on pixel centres, so that a pen of width 3 at (5,5) covers 4..6.
QPointF pixelCentre(QPoint p) {
    return QPointF(p.x() + 0.5, p.y() + 0.5);
}

// The shape through the corner pixels of a device-context rectangle [left,right) x
// [top,bottom): QRect(left, top, width - 1, height - 1) in Qt's inclusive convention.
QRect cornerRect(const Rect& r) {
    return QRect(r.left, r.top, r.width() - 1, r.height() - 1);
}

// Builds the font asked for. The height asked for is the height of the text cell (ascent
// plus descent), as the layout of labels relies on: the largest pixel size whose cell fits
// is taken. Worked example: DejaVu Sans at pixel size 19 has a cell of 22 pixels, so a
// height of 19 gets pixel size 16 or so.
std::optional<QFont> buildFont(const FontSpec& wanted, QPaintDevice* device) {
    QFont font;
    if (!wanted.face.empty())
        font.setFamily(QString::fromStdString(wanted.face));
    else if (wanted.fixedPitch)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (wanted.fixedPitch) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    // Weights run 100 (thin) to 900 (black) here and in Qt alike; 0 asks for the normal one.
    const int weight = wanted.weight <= 0 ? 400 : std::min(wanted.weight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    const auto cellHeight = [&](int pixelSize) {
        font.setPixelSize(pixelSize);
        return QFontMetrics(font, device).height();
    };
    if (wanted.height > 0) {
        const int natural = cellHeight(wanted.height);
        if (natural <= 0) return std::nullopt;
        int size =
            std::max(1, static_cast<int>(std::int64_t{wanted.height} * wanted.height / natural));
        while (size > 1 && cellHeight(size) > wanted.height)
            --size;
        while (cellHeight(size + 1) <= wanted.height)
            ++size;
        font.setPixelSize(size);
    }
    if (wanted.averageWidth > 0) {
        const int natural = QFontMetrics(font, device).averageCharWidth();
        if (natural > 0) font.setStretch(std::clamp(wanted.averageWidth * 100 / natural, 1, 4000));
    }
    if (QFontMetrics(font, device).height() <= 0) return std::nullopt;
    return font;
}

// Fonts are asked for again at every drawing (a scope selects one and restores the one
// before), so what was built once is kept, per request and device resolution.
std::optional<QFont> fontFor(const FontSpec& wanted, QPaintDevice* device) {
    using Key = std::tuple<int, int, int, bool, std::string, int, int>;
    static std::map<Key, std::optional<QFont>> cache;
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    const Key key{
        wanted.height, wanted.averageWidth, wanted.weight, wanted.fixedPitch, wanted.face, dpiX,
        dpiY};
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, buildFont(wanted, device)).first;
    return found->second;
}

// The rows of a round dot `width` pixels across, relative to its top-left corner: per row the
// columns [first, last + 1) whose pixel centres lie within width / 2 of the middle of the dot.
// Worked example, width 5: rows of 3, 5, 5, 5 and 3 pixels. An even width reaches one pixel
// further up and left than down and right. Qt's own small ellipses are lopsided. The spans
// are nested, widen to the middle and stay widest over at least two rows (for widths from 2).
using Spans = std::vector<std::pair<int, int>>;

Spans makeDotSpans(int width) {
    const double middle = (width - 1) / 2.0;
    const double radius2 = width * width / 4.0;
    Spans spans;
    for (int row = 0; row < width; ++row) {
        const double dy = row - middle;
        int first = 0;
        while (first < width && (first - middle) * (first - middle) + dy * dy > radius2)
            ++first;
        spans.emplace_back(first, width - first);
    }
    return spans;
}

const Spans& dotSpans(int width) {
    static std::map<int, Spans> kept;
    auto found = kept.find(width);
    if (found == kept.end()) found = kept.emplace(width, makeDotSpans(width)).first;
    return found->second;
}

// The union of the dots of `width` centred on the pixels (0, 0) .. (0, extraRows), as a
// staircase outline around whole pixels: the dot's rows down to its first widest one, that
// row repeated extraRows times, then the rest of its rows. Rows of equal span share corners.
QPolygon makeDotColumn(int width, int extraRows) {
    const Spans& spans = dotSpans(width);
    std::size_t widest = 0;
    for (std::size_t k = 1; k < spans.size(); ++k)
        if (spans[k].second - spans[k].first > spans[widest].second - spans[widest].first)
            widest = k;
    // (span, number of rows) from the top.
    std::vector<std::pair<std::pair<int, int>, int>> runs;
    const auto add = [&runs](std::pair<int, int> span, int rows) {
        if (!runs.empty() && runs.back().first == span)
            runs.back().second += rows;
        else
            runs.emplace_back(span, rows);
    };
    for (std::size_t k = 0; k < spans.size(); ++k) {
        add(spans[k], 1);
        if (k == widest && extraRows > 0) add(spans[k], extraRows);
    }
    const int origin = -(width / 2);
    QPolygon shape;
    int row = origin;
    for (const auto& [span, rows] : runs) {
        shape << QPoint(origin + span.second, row) << QPoint(origin + span.second, row + rows);
        row += rows;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        shape << QPoint(origin + run->first.first, row)
              << QPoint(origin + run->first.first, row - run->second);
        row -= run->second;
    }
    return shape;
}

const QPolygon& dotShape(int width) {
    static std::map<int, QPolygon> shapes;
    auto found = shapes.find(width);
    if (found == shapes.end()) found = shapes.emplace(width, makeDotColumn(width, 0)).first;
    return found->second;
}

Rect normalized(const Rect& r) {
    return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

}  // namespace

QColor toQColor(Color c) {
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

Color fromQColor(const QColor& c) {
    return makeColor(c.red(), c.green(), c.blue());
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Gaps of dashed lines stay unpainted.
    painter_.setBackgroundMode(Qt::TransparentMode);
    hasClip_ = painter_.hasClipping();
    if (hasClip_) {
        const QRect c = painter_.clipBoundingRect().toAlignedRect();
        clip_ = Rect{c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
    }
    setPen(pen_);
    setBrush(brush_);
    setFont(FontSpec{});
}

int QtCanvas::penWidth() const {
    return std::max(1, pen_.width);
}

bool QtCanvas::dashed() const {
    return penWidth() == 1 && dashPatternOf(pen_.style) != nullptr;
}

bool QtCanvas::dashOnAt(int phase) const {
    const QList<qreal>* pattern = dashPatternOf(pen_.style);
    if (!pattern) return true;
    int p = phase % kDashPeriod;
    for (qsizetype i = 0; i < pattern->size(); ++i) {
        const int length = static_cast<int>((*pattern)[i]);
        if (p < length) return i % 2 == 0;
        p -= length;
    }
    return true;
}

void QtCanvas::setPen(const Pen& pen) {
    pen_ = pen;
    dashPhase_ = 0;
    if (pen.style == PenStyle::Null) {
        qpen_ = QPen(Qt::NoPen);
        return;
    }
    const int width = penWidth();
    qpen_ = QPen(toQColor(pen.color));
    qpen_.setWidth(width);
    qpen_.setJoinStyle(Qt::RoundJoin);
    // A one-pixel line is drawn to its last painted pixel, which the square cap includes;
    // wider pens end round.
    qpen_.setCapStyle(width == 1 ? Qt::SquareCap : Qt::RoundCap);
    if (const QList<qreal>* pattern = dashPatternOf(pen.style); pattern && width == 1)
        qpen_.setDashPattern(*pattern);
    else
        qpen_.setStyle(Qt::SolidLine);
}

void QtCanvas::setBrush(const Brush& brush) {
    brush_ = brush;
    qbrush_ = brush.hollow ? QBrush(Qt::NoBrush) : QBrush(toQColor(brush.color));
}

void QtCanvas::moveTo(int x, int y) {
    position_ = {x, y};
    dashPhase_ = 0;
}

void QtCanvas::lineTo(int x, int y) {
    const Point from = position_;
    const Point to{x, y};
    position_ = to;
    const int steps = lineSteps(from, to);
    if (pen_.style == PenStyle::Null) return;

    const QPoint start(from.x, from.y);
    const QPoint last = steps <= 1 ? start : lastPaintedPixel(from, to);
    const int width = penWidth();
    if (smooth_ && last != start) {
        QPen pen = qpen_;
        pen.setCapStyle(Qt::RoundCap);
        if (dashed()) {
            pen.setDashOffset(dashPhase_);
            dashPhase_ = (dashPhase_ + steps % kDashPeriod) % kDashPeriod;
        }
        painter_.setPen(pen);
        painter_.drawLine(pixelCentre(start), pixelCentre(last));
        return;
    }
    if (width == 1) {
        if (steps == 0) return;
        if (dashed()) {
            qpen_.setDashOffset(dashPhase_);
            dashPhase_ = (dashPhase_ + steps % kDashPeriod) % kDashPeriod;
        }
        painter_.setPen(qpen_);
        if (steps == 1) {
            if (dashOnAt(qpen_.dashOffset())) painter_.drawPoint(start);
        } else {
            painter_.drawLine(start, last);
        }
        return;
    }
    if (last == start) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(qpen_.color());
        painter_.drawPolygon(dotShape(width).translated(start));
        return;
    }
    if (start.x() == last.x()) {
        // A vertical line is the union of the pen's dots on its pixels, so that vertical
        // lines meeting or overlapping in a column paint exactly the dots of all their
        // pixels, as one line over them all does.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(qpen_.color());
        const QPoint top(start.x(), std::min(start.y(), last.y()));
        painter_.drawPolygon(makeDotColumn(width, std::abs(last.y() - start.y())).translated(top));
        return;
    }
    painter_.setPen(qpen_);
    painter_.drawLine(pixelCentre(start), pixelCentre(last));
}

void QtCanvas::fillOnly() {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(qbrush_);
}

void QtCanvas::outlineOnly() {
    selectPenAndBrush();
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::selectPenAndBrush() {
    // Outlines of shapes start their dashes afresh.
    QPen pen = qpen_;
    pen.setDashOffset(0);
    painter_.setPen(pen);
    painter_.setBrush(qbrush_);
}

void QtCanvas::rectangle(const Rect& rect) {
    const Rect r = normalized(rect);
    if (r.isEmpty()) return;
    const bool nullPen = pen_.style == PenStyle::Null;
    if (!brush_.hollow && r.width() > 1 && r.height() > 1) {
        // The inside up to the corner pixels; the outline then covers the right and
        // bottom edge, or, with the null pen, they stay unpainted.
        painter_.fillRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1), qbrush_);
    }
    if (nullPen) return;
    const int width = penWidth();
    if (width == 1) {
        outlineOnly();
        if (r.width() == 1 || r.height() == 1)
            painter_.drawLine(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        else
            painter_.drawRect(cornerRect(r));
        return;
    }
    outlineOnly();
    painter_.drawRect(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
}

void QtCanvas::ellipse(const Rect& bounds) {
    const Rect r = normalized(bounds);
    if (r.isEmpty()) return;
    const bool nullPen = pen_.style == PenStyle::Null;
    const int width = penWidth();
    if (nullPen) {
        fillOnly();
        painter_.drawEllipse(QRectF(r.left, r.top, r.width() - 1, r.height() - 1));
        return;
    }
    if (width == 1) {
        // One call: Qt fills the shape and lays the one-pixel outline through the pixels
        // of its bounding corners, so nothing falls outside [left,right) x [top,bottom).
        selectPenAndBrush();
        painter_.drawEllipse(cornerRect(r));
        return;
    }
    if (!brush_.hollow) {
        fillOnly();
        painter_.drawEllipse(QRectF(r.left, r.top, r.width() - 1, r.height() - 1));
    }
    outlineOnly();
    painter_.drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
}

void QtCanvas::polygon(const Point* points, int count) {
    if (!points || count < 2) return;
    std::vector<QPoint> corners;
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        corners.emplace_back(points[i].x, points[i].y);
    const bool nullPen = pen_.style == PenStyle::Null;
    if (nullPen || penWidth() == 1) {
        if (nullPen)
            fillOnly();
        else
            selectPenAndBrush();
        painter_.drawPolygon(corners.data(), count, Qt::WindingFill);
        return;
    }
    if (!brush_.hollow) {
        fillOnly();
        painter_.drawPolygon(corners.data(), count, Qt::WindingFill);
    }
    std::vector<QPointF> centres;
    centres.reserve(corners.size());
    for (const QPoint& p : corners)
        centres.push_back(pixelCentre(p));
    outlineOnly();
    painter_.drawPolygon(centres.data(), count, Qt::WindingFill);
}

void QtCanvas::textOut(int x, int y, std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter_.fontMetrics();
    const QRect cell(x, y, metrics.horizontalAdvance(s), metrics.height());
    painter_.fillRect(cell, toQColor(backgroundColor_));
    painter_.setPen(QPen(toQColor(textColor_)));
    painter_.drawText(QPoint(x, y + metrics.ascent()), s);
}

Size QtCanvas::textExtent(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter_.fontMetrics();
    return Size{metrics.horizontalAdvance(s), metrics.height()};
}

bool QtCanvas::setFont(const FontSpec& wanted) {
    if (QFontDatabase::families().isEmpty()) return false;
    const std::optional<QFont> font = fontFor(wanted, painter_.device());
    if (!font) return false;
    painter_.setFont(*font);
    font_ = wanted;
    return true;
}

void QtCanvas::setSmooth(bool on) {
    smooth_ = on;
    painter_.setRenderHint(QPainter::Antialiasing, on);
}

void QtCanvas::setClipRect(const Rect& r) {
    hasClip_ = true;
    clip_ = r;
    // An empty or inverted rectangle clips everything away, as an empty region would.
    painter_.setClipRect(QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height())),
                         Qt::ReplaceClip);
}

void QtCanvas::clearClip() {
    hasClip_ = false;
    clip_ = Rect{};
    painter_.setClipping(false);
}

void QtCanvas::invertRect(const Rect& r) {
    if (r.isEmpty()) return;
    painter_.save();
    // NOT destination: the source colour is not looked at, and twice is the identity.
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillRect(QRect(r.left, r.top, r.width(), r.height()), Qt::black);
    painter_.restore();
}
