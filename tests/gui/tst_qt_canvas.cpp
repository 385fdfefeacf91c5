// Exact pixels of QtCanvas drawings on an RGB32 image.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/qt/image_invert.h"
#include "platform/qt/qt_canvas.h"

Q_DECLARE_METATYPE(FontSpec)

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr Color kBlack = makeColor(0, 0, 0);

// A white image with a canvas on it. finish() ends the painting so pixels can be read.
struct Surface {
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<QtCanvas> canvas;

    Surface(int width, int height) : image(width, height, QImage::Format_RGB32) {
        image.fill(kWhite);
        painter = std::make_unique<QPainter>(&image);
        canvas = std::make_unique<QtCanvas>(*painter);
    }
    QtCanvas& dc() { return *canvas; }
    const QImage& finish() {
        canvas.reset();
        painter.reset();
        return image;
    }
};

bool painted(const QImage& image, int x, int y) {
    return image.pixel(x, y) != kWhite;
}

std::vector<QPoint> paintedPixels(const QImage& image) {
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (painted(image, x, y)) out.emplace_back(x, y);
    return out;
}

QString picture(const QImage& image) {
    QString s;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            s += painted(image, x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Extent of the painted pixels along one row or column through (x, y).
int runLength(const QImage& image, int x, int y, bool horizontal) {
    int count = 0;
    for (int i = 0; i < (horizontal ? image.width() : image.height()); ++i)
        if (painted(image, horizontal ? i : x, horizontal ? y : i)) ++count;
    return count;
}

QRgb rgb(Color c) {
    return qRgb(colorRed(c), colorGreen(c), colorBlue(c));
}

}  // namespace

class TestQtCanvas : public QObject {
    Q_OBJECT

  private slots:
    void colourConversion();
    void lineLeavesEndPixel_data();
    void lineLeavesEndPixel();
    void horizontalLinePaintsExactlyItsPixels();
    void invertingTwiceRestoresThePixels();
    void invertingOnTheCanvasAndOnTheBufferAgree();
    void polylineCornersArePainted();
    void widePenDotIsRound_data();
    void widePenDotIsRound();
    void widePenLineHasRoundCaps();
    void dashes_data();
    void dashes();
    void dashesContinueAcrossSegments();
    void rectangleExtents_data();
    void rectangleExtents();
    void ellipseInsideBounds();
    void polygonFillsByWindingRule();
    void opaqueTextFillsItsCell();
    void fontHeightIsTheCellHeight_data();
    void fontHeightIsTheCellHeight();
    void clipRectangle();
    void scopesRestoreWhatTheyChanged();
};

void TestQtCanvas::colourConversion() {
    // Red lives in the low byte.
    const Color c = 0x00302010;
    QCOMPARE(toQColor(c), QColor(0x10, 0x20, 0x30));
    QCOMPARE(fromQColor(QColor(0x10, 0x20, 0x30)), c);
    QCOMPARE(toQColor(0xFF302010), QColor(0x10, 0x20, 0x30));

    Surface s(4, 4);
    s.dc().setPen(Pen{PenStyle::Solid, 1, makeColor(200, 100, 50)});
    s.dc().moveTo(1, 1);
    s.dc().lineTo(3, 1);
    QCOMPARE(s.finish().pixel(1, 1), qRgb(200, 100, 50));
}

void TestQtCanvas::lineLeavesEndPixel_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right") << QPoint(5, 5) << QPoint(25, 5);
    QTest::newRow("left") << QPoint(25, 5) << QPoint(5, 5);
    QTest::newRow("down") << QPoint(7, 3) << QPoint(7, 28);
    QTest::newRow("up") << QPoint(7, 28) << QPoint(7, 3);
    QTest::newRow("diagonal") << QPoint(2, 2) << QPoint(22, 22);
    QTest::newRow("diagonal back") << QPoint(22, 22) << QPoint(2, 2);
    QTest::newRow("anti-diagonal") << QPoint(22, 2) << QPoint(2, 22);
    QTest::newRow("shallow") << QPoint(1, 4) << QPoint(28, 13);
    QTest::newRow("steep back") << QPoint(20, 29) << QPoint(13, 1);
    QTest::newRow("two steps") << QPoint(10, 10) << QPoint(12, 11);
    QTest::newRow("one step") << QPoint(10, 10) << QPoint(11, 11);
    QTest::newRow("one step up") << QPoint(10, 10) << QPoint(10, 9);
}

// A one-pixel line paints its start, never its end, one pixel per step of the major axis,
// all inside the box spanned by the two points, and without gaps.
void TestQtCanvas::lineLeavesEndPixel() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    Surface s(32, 32);
    s.dc().moveTo(from.x(), from.y());
    s.dc().lineTo(to.x(), to.y());
    QCOMPARE(s.dc().currentPosition().x, to.x());
    QCOMPARE(s.dc().currentPosition().y, to.y());
    const QImage& image = s.finish();
    const std::vector<QPoint> pixels = paintedPixels(image);
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    QVERIFY2(painted(image, from.x(), from.y()), qPrintable(picture(image)));
    QVERIFY2(!painted(image, to.x(), to.y()), qPrintable(picture(image)));
    QCOMPARE(int(pixels.size()), steps);
    const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                    QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
    for (const QPoint& p : pixels) {
        QVERIFY(box.contains(p));
        bool joined = p == from;
        for (const QPoint& q : pixels)
            if (q != p && std::abs(q.x() - p.x()) <= 1 && std::abs(q.y() - p.y()) <= 1)
                joined = true;
        QVERIFY2(joined, qPrintable(picture(image)));
    }
}

void TestQtCanvas::horizontalLinePaintsExactlyItsPixels() {
    Surface s(16, 3);
    s.dc().moveTo(0, 0);
    s.dc().lineTo(10, 0);
    s.dc().moveTo(4, 2);
    s.dc().lineTo(4, 2);  // length zero: nothing
    const QImage& image = s.finish();
    for (int x = 0; x < 16; ++x)
        QCOMPARE(painted(image, x, 0), x < 10);
    QCOMPARE(int(paintedPixels(image).size()), 10);
}

void TestQtCanvas::invertingTwiceRestoresThePixels() {
    Surface s(8, 4);
    s.painter->fillRect(0, 0, 4, 4, QColor(10, 200, 30));
    const QImage before = s.image.copy();
    s.dc().setPen(Pen{PenStyle::Solid, 3, makeColor(255, 0, 0)});  // not looked at
    s.dc().invertRect(Rect{2, 1, 6, 2});
    s.painter->end();
    QCOMPARE(s.image.pixel(2, 1), qRgb(245, 55, 225));
    QCOMPARE(s.image.pixel(5, 1), qRgb(0, 0, 0));
    QCOMPARE(s.image.pixel(6, 1), kWhite);  // right and bottom are exclusive
    QCOMPARE(s.image.pixel(2, 2), before.pixel(2, 2));
    s.painter->begin(&s.image);
    s.dc().invertRect(Rect{2, 1, 6, 2});
    QCOMPARE(s.finish(), before);
}

// The cross-hair and band are inverted straight in the view's buffer, outside any paint,
// by invertImageRect; the canvas inverts through its painter. Both must give the same
// pixels, so that a picture with an overlay looks the same whichever way it was made.
void TestQtCanvas::invertingOnTheCanvasAndOnTheBufferAgree() {
    Surface s(8, 4);
    s.painter->fillRect(0, 0, 4, 4, QColor(10, 200, 30));
    s.painter->fillRect(4, 0, 4, 4, QColor(1, 128, 254));
    QImage buffer = s.image.copy();
    s.dc().invertRect(Rect{1, 1, 7, 3});
    QCOMPARE(invertImageRect(buffer, QRect(1, 1, 6, 2)), QRect(1, 1, 6, 2));
    QCOMPARE(s.finish(), buffer);
}

void TestQtCanvas::polylineCornersArePainted() {
    Surface s(16, 16);
    s.dc().moveTo(2, 2);
    s.dc().lineTo(12, 2);
    s.dc().lineTo(12, 12);
    s.dc().lineTo(2, 12);
    const QImage& image = s.finish();
    QVERIFY(painted(image, 12, 2));
    QVERIFY(painted(image, 12, 12));
    QVERIFY(!painted(image, 2, 12));
    QCOMPARE(int(paintedPixels(image).size()), 30);
}

void TestQtCanvas::widePenDotIsRound_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("length");
    for (int width : {2, 3, 5, 8, 12})
        for (int length : {0, 1})
            QTest::addRow("width %d length %d", width, length) << width << length;
}

// moveTo + lineTo one pixel further (or to the same point) with a wide pen: a round dot
// of the pen's width, centred on the start pixel, as wide as it is high.
void TestQtCanvas::widePenDotIsRound() {
    QFETCH(int, width);
    QFETCH(int, length);
    Surface s(32, 32);
    s.dc().setPen(Pen{PenStyle::Solid, width, kBlack});
    s.dc().moveTo(15, 15);
    s.dc().lineTo(15, 15 + length);
    const QImage& image = s.finish();
    QVERIFY(painted(image, 15, 15));
    const int across = runLength(image, 15, 15, true);
    const int down = runLength(image, 15, 15, false);
    QVERIFY2(std::abs(across - width) <= 1, qPrintable(picture(image)));
    QCOMPARE(down, across);
    // Centred: as many pixels left of the centre as right of it, give or take one.
    int left = 0;
    while (painted(image, 14 - left, 15))
        ++left;
    QVERIFY(std::abs(left - (across - 1 - left)) <= 1);
    if (width >= 5) {
        // Round, not square: the corners of the bounding box stay clear.
        const QRect box(QPoint(15 - left, 15 - left), QSize(across, across));
        QVERIFY2(!painted(image, box.left(), box.top()), qPrintable(picture(image)));
        QVERIFY(!painted(image, box.right(), box.top()));
        QVERIFY(!painted(image, box.left(), box.bottom()));
        QVERIFY(!painted(image, box.right(), box.bottom()));
    }
}

void TestQtCanvas::widePenLineHasRoundCaps() {
    Surface s(40, 20);
    s.dc().setPen(Pen{PenStyle::Solid, 5, kBlack});
    s.dc().moveTo(10, 10);
    s.dc().lineTo(30, 10);
    const QImage& image = s.finish();
    QCOMPARE(runLength(image, 20, 10, false), 5);
    for (int y = 8; y <= 12; ++y)
        QVERIFY(painted(image, 20, y));
    // The cap reaches back beyond the start on the centre row, not at the corners.
    QVERIFY2(painted(image, 8, 10), qPrintable(picture(image)));
    QVERIFY2(!painted(image, 8, 8), qPrintable(picture(image)));
    QVERIFY(!painted(image, 8, 12));
}

void TestQtCanvas::dashes_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("gaps");
    QTest::newRow("solid 1") << int(PenStyle::Solid) << 1 << false;
    QTest::newRow("dash 1") << int(PenStyle::Dash) << 1 << true;
    QTest::newRow("dash-dot 1") << int(PenStyle::DashDot) << 1 << true;
    QTest::newRow("width 0 draws as 1") << int(PenStyle::Dash) << 0 << true;
    QTest::newRow("dash 3") << int(PenStyle::Dash) << 3 << false;
    QTest::newRow("dash-dot 2") << int(PenStyle::DashDot) << 2 << false;
}

void TestQtCanvas::dashes() {
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(bool, gaps);
    Surface s(120, 9);
    s.dc().setPen(Pen{static_cast<PenStyle>(style), width, kBlack});
    s.dc().moveTo(5, 4);
    s.dc().lineTo(105, 4);
    const QImage& image = s.finish();
    int unpainted = 0;
    for (int x = 5; x < 105; ++x)
        if (!painted(image, x, 4)) ++unpainted;
    QVERIFY2((unpainted > 0) == gaps, qPrintable(picture(image)));
    QVERIFY(painted(image, 5, 4));
}

// A dashed series drawn as many short segments keeps its pattern: the same pixels as one
// long line.
void TestQtCanvas::dashesContinueAcrossSegments() {
    Surface one(110, 3), many(110, 3);
    for (Surface* s : {&one, &many})
        s->dc().setPen(Pen{PenStyle::Dash, 1, kBlack});
    one.dc().moveTo(0, 1);
    one.dc().lineTo(100, 1);
    many.dc().moveTo(0, 1);
    for (int x = 3; x <= 99; x += 3)
        many.dc().lineTo(x, 1);
    many.dc().lineTo(100, 1);
    const QImage& a = one.finish();
    const QImage& b = many.finish();
    QCOMPARE(picture(b), picture(a));
    // 18 on, 6 off.
    QVERIFY(painted(a, 17, 1));
    QVERIFY(!painted(a, 18, 1));
    QVERIFY(!painted(a, 23, 1));
    QVERIFY(painted(a, 24, 1));
}

void TestQtCanvas::rectangleExtents_data() {
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<bool>("hollow");
    QTest::addColumn<QRect>("painted");  // the painted area, inclusive
    QTest::addColumn<QPoint>("inside");  // a pixel in the brush colour, or none (-1,-1)
    QTest::addColumn<QPoint>("edge");    // a pixel in the pen colour, or none
    // Rect (4,3)-(14,11) in device-context terms: 4..13 x 3..10.
    QTest::newRow("one-pixel pen") << int(PenStyle::Solid) << 1 << false << QRect(4, 3, 10, 8)
                                   << QPoint(5, 4) << QPoint(13, 10);
    QTest::newRow("hollow brush") << int(PenStyle::Solid) << 1 << true << QRect(4, 3, 10, 8)
                                  << QPoint(-1, -1) << QPoint(4, 3);
    QTest::newRow("null pen") << int(PenStyle::Null) << 1 << false << QRect(4, 3, 9, 7)
                              << QPoint(12, 9) << QPoint(-1, -1);
    QTest::newRow("pen of 3") << int(PenStyle::Solid) << 3 << false << QRect(3, 2, 12, 10)
                              << QPoint(8, 6) << QPoint(3, 6);
}

void TestQtCanvas::rectangleExtents() {
    QFETCH(int, penStyle);
    QFETCH(int, penWidth);
    QFETCH(bool, hollow);
    QFETCH(QRect, painted);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, edge);
    const Color penColor = makeColor(10, 20, 200);
    const Color brushColor = makeColor(200, 100, 50);
    Surface s(20, 16);
    s.dc().setPen(Pen{static_cast<PenStyle>(penStyle), penWidth, penColor});
    s.dc().setBrush(Brush{hollow, brushColor});
    s.dc().rectangle(Rect{4, 3, 14, 11});
    const QImage& image = s.finish();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool onEdge = x == painted.left() || x == painted.right() || y == painted.top() ||
                                y == painted.bottom();
            const bool expected = painted.contains(x, y) && (!hollow || onEdge);
            QVERIFY2(::painted(image, x, y) == expected,
                     qPrintable(QStringLiteral("(%1,%2)\n").arg(x).arg(y) + picture(image)));
        }
    if (inside.x() >= 0) QCOMPARE(image.pixel(inside), rgb(brushColor));
    if (edge.x() >= 0) QCOMPARE(image.pixel(edge), rgb(penColor));
}

void TestQtCanvas::ellipseInsideBounds() {
    const Color brushColor = makeColor(0, 128, 0);
    Surface s(32, 24);
    s.dc().setBrush(Brush{false, brushColor});
    const Rect bounds{5, 4, 25, 18};
    s.dc().ellipse(bounds);
    const QImage& image = s.finish();
    for (const QPoint& p : paintedPixels(image))
        QVERIFY2(p.x() >= bounds.left && p.x() < bounds.right && p.y() >= bounds.top &&
                     p.y() < bounds.bottom,
                 qPrintable(picture(image)));
    // It touches all four sides of its bounds and leaves the corners.
    QCOMPARE(runLength(image, 15, 11, true), 20);
    QCOMPARE(runLength(image, 15, 11, false), 14);
    QVERIFY(!painted(image, 5, 4));
    QVERIFY(!painted(image, 24, 17));
    QCOMPARE(image.pixel(15, 11), rgb(brushColor));
    QCOMPARE(image.pixel(5, 11), rgb(kBlack));
}

// A pentagram drawn in one stroke overlaps itself in the middle: the winding rule fills
// the middle, where an odd-even fill would leave a hole.
void TestQtCanvas::polygonFillsByWindingRule() {
    Surface s(64, 64);
    std::vector<Point> star;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back(Point{32 + static_cast<int>(std::lround(28 * std::cos(angle))),
                             32 + static_cast<int>(std::lround(28 * std::sin(angle)))});
    }
    s.dc().setPen(Pen{PenStyle::Null, 1, kBlack});
    s.dc().setBrush(Brush{false, makeColor(255, 0, 0)});
    s.dc().polygon(star.data(), int(star.size()));
    s.dc().polygon(star.data(), 1);  // too few points: nothing
    const QImage& image = s.finish();
    QCOMPARE(image.pixel(32, 33), qRgb(255, 0, 0));  // the overlapped middle
    QCOMPARE(image.pixel(32, 12), qRgb(255, 0, 0));  // inside the top point
    QVERIFY(!painted(image, 2, 2));
}

void TestQtCanvas::opaqueTextFillsItsCell() {
    const Color background = makeColor(0, 0, 255);
    Surface s(120, 40);
    QtCanvas& dc = s.dc();
    QVERIFY(dc.setFont(FontSpec{16, 0, 400, false, ""}));
    dc.setBackgroundColor(background);
    dc.setTextColor(makeColor(255, 0, 0));
    const Size blanks = dc.textExtent("    ");
    const Size word = dc.textExtent("Hello");
    QCOMPARE(dc.textExtent("").width, 0);
    QVERIFY(blanks.width > 0);
    QVERIFY(word.height > 0 && word.height <= 16);
    dc.textOut(3, 2, "    ");
    dc.textOut(3, 20, "Hello");
    const QImage& image = s.finish();
    // Blanks: exactly the cell, in the background colour, placed by its top-left corner.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inCell = x >= 3 && x < 3 + blanks.width && y >= 2 && y < 2 + blanks.height;
            QCOMPARE(image.pixel(x, y), inCell ? rgb(background) : kWhite);
        }
    // A word: its cell is covered, the text in the text colour shows.
    bool red = false;
    for (int y = 20; y < 20 + word.height; ++y)
        for (int x = 3; x < 3 + word.width; ++x) {
            QVERIFY(painted(image, x, y));
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qBlue(p) < 60) red = true;
        }
    QVERIFY(red);
    QVERIFY(!painted(image, 3 + word.width, 20));
    QVERIFY(!painted(image, 3, 20 + word.height));
}

void TestQtCanvas::fontHeightIsTheCellHeight_data() {
    QTest::addColumn<FontSpec>("wanted");
    QTest::newRow("label font") << FontSpec{19, 7, 100, true, "arial"};
    QTest::newRow("printed label font") << FontSpec{70, 28, 100, true, "arial"};
    QTest::newRow("small plain") << FontSpec{9, 0, 400, false, ""};
    QTest::newRow("bold fixed") << FontSpec{30, 0, 700, true, ""};
}

// The height asked for is the height of the text cell: labels are placed by it.
void TestQtCanvas::fontHeightIsTheCellHeight() {
    QFETCH(FontSpec, wanted);
    Surface s(8, 8);
    QVERIFY(s.dc().setFont(wanted));
    QCOMPARE(s.dc().font().height, wanted.height);
    const int cell = s.dc().textExtent("9999.999").height;
    QVERIFY2(cell <= wanted.height && cell >= wanted.height * 3 / 4,
             qPrintable(QString::number(cell)));
    if (wanted.averageWidth > 0) {
        // Narrower than the face's own width, as asked.
        const int width = s.dc().textExtent("9999.999").width;
        FontSpec natural = wanted;
        natural.averageWidth = 0;
        QVERIFY(s.dc().setFont(natural));
        QVERIFY2(width < s.dc().textExtent("9999.999").width, qPrintable(QString::number(width)));
    }
}

void TestQtCanvas::clipRectangle() {
    Surface s(40, 40);
    QtCanvas& dc = s.dc();
    QVERIFY(!dc.hasClip());
    dc.setBrush(Brush{false, kBlack});
    dc.setClipRect(Rect{10, 12, 20, 30});
    QVERIFY(dc.hasClip());
    QVERIFY(dc.clipRect() == (Rect{10, 12, 20, 30}));
    dc.rectangle(Rect{0, 0, 40, 40});
    dc.moveTo(0, 20);
    dc.lineTo(40, 20);
    dc.clearClip();
    QVERIFY(!dc.hasClip());
    dc.moveTo(0, 35);
    dc.lineTo(40, 35);
    dc.setClipRect(Rect{5, 5, 5, 5});  // empty: nothing is drawn at all
    dc.rectangle(Rect{0, 0, 40, 40});
    const QImage& image = s.finish();
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 40; ++x)
            QCOMPARE(painted(image, x, y), x >= 10 && x < 20 && y >= 12 && y < 30);
    QCOMPARE(runLength(image, 0, 35, true), 40);
}

void TestQtCanvas::scopesRestoreWhatTheyChanged() {
    const Color red = makeColor(255, 0, 0);
    const Color green = makeColor(0, 255, 0);
    Surface s(60, 60);
    QtCanvas& dc = s.dc();
    dc.setPen(Pen{PenStyle::Solid, 1, red});
    dc.setBrush(Brush{false, green});
    QVERIFY(dc.setFont(FontSpec{12, 0, 400, false, ""}));
    const int smallHeight = dc.textExtent("Xy").height;
    dc.setClipRect(Rect{0, 0, 50, 50});
    {
        PenScope pen(dc, Pen{PenStyle::Solid, 7, makeColor(0, 0, 255)});
        BrushScope brush(dc, Brush{true, 0});
        FontScope font(dc, FontSpec{40, 0, 700, false, ""});
        QVERIFY(font.ok());
        QVERIFY(dc.textExtent("Xy").height > smallHeight);
        ClipScope clip(dc, Rect{0, 0, 5, 5});
        { ClipScope none(dc, Rect{0, 0, 60, 60}); }
        QVERIFY(dc.clipRect() == (Rect{0, 0, 5, 5}));
    }
    QVERIFY(dc.pen() == (Pen{PenStyle::Solid, 1, red}));
    QVERIFY(dc.brush() == (Brush{false, green}));
    QCOMPARE(dc.font().height, 12);
    QCOMPARE(dc.textExtent("Xy").height, smallHeight);
    QVERIFY(dc.clipRect() == (Rect{0, 0, 50, 50}));
    // What was restored is also what draws: a thin red line, a green fill, the clip at 50.
    dc.moveTo(10, 10);
    dc.lineTo(58, 10);
    dc.rectangle(Rect{20, 20, 58, 58});
    { ClipScope clip(dc, Rect{0, 0, 5, 5}); }
    // No clip before the scope: none after it.
    dc.clearClip();
    { ClipScope clip(dc, Rect{0, 0, 5, 5}); }
    QVERIFY(!dc.hasClip());
    const QImage& image = s.finish();
    QCOMPARE(image.pixel(30, 10), rgb(red));
    QCOMPARE(runLength(image, 30, 10, false), 1 + (50 - 20));  // line + rectangle column
    QCOMPARE(image.pixel(30, 30), rgb(green));
    QVERIFY(painted(image, 49, 10));
    QVERIFY(!painted(image, 50, 10));
}

QTEST_MAIN(TestQtCanvas)
#include "tst_qt_canvas.moc"
