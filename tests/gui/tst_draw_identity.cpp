// The drawing of long sorted series by pixel columns paints exactly the pixels of the
// point-by-point walk: both are drawn with QtCanvas on images and compared pixel for pixel.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/load.h"
#include "model/plot_object.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/canvas.h"
#include "platform/qt/qt_canvas.h"
#include "render/line_reduction.h"
#include "render/object_draw.h"
#include "render/render_plot.h"
#include "support/capturing_host.h"
#include "support/recording_canvas.h"

namespace {

// What the drawings below are given besides canvas and plot rectangle: the window, the date
// offset and the pen scale, as renderPlot hands them over.
PaintInputs inputs;

constexpr Color kObjectColor = makeColor(20, 90, 200);

struct Series {
    std::vector<double> x;
    std::vector<double> y;
};

// Sorted x with repeated values, dense stretches and gaps wider than a pixel; y a random walk
// with one-point spikes, flat stretches and steep ramps. The last `tail` points share one x,
// so the walk can end in a column of many points.
Series makeSeries(unsigned seed, int n, double xSpan, int tail) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> step(0.0, 1.0);
    Series s;
    s.x.reserve(static_cast<std::size_t>(n));
    s.y.reserve(static_cast<std::size_t>(n));
    const double meanGap = xSpan / n;
    double x = 0;
    double y = 0;
    int flat = 0;
    for (int i = 0; i < n; ++i) {
        const double u = unit(rng);
        if (i >= n - tail)
            ;  // the same x to the end
        else if (u < 0.25)
            ;  // a repeated x
        else if (u < 0.97)
            x += meanGap * 1.2 * unit(rng);
        else
            x += meanGap * 20 * unit(rng);  // a gap
        if (flat > 0) {
            --flat;
        } else {
            const double v = unit(rng);
            if (v < 0.004)
                flat = 50 + static_cast<int>(unit(rng) * 400);
            else if (v < 0.01)
                y += 60 * (unit(rng) - 0.5);  // a steep step
            else
                y += step(rng);
        }
        const double spike = unit(rng) < 0.02 ? 80 * (unit(rng) - 0.3) : 0.0;
        s.x.push_back(x);
        s.y.push_back(y + spike);
    }
    return s;
}

void fill(PlotObject& o, const Series& s, std::int32_t type) {
    const auto n = static_cast<std::int32_t>(s.x.size());
    o.type = type;
    o.color = kObjectColor;
    QVERIFY(o.resizePoints(n));
    for (std::int32_t i = 0; i < n; ++i)
        QVERIFY(o.points.set(i, s.x[static_cast<std::size_t>(i)], s.y[static_cast<std::size_t>(i)],
                             0, 0, false));
    o.pointCount = n;
    processValues().lastLoadExtents.xMin = s.x.front();
}

enum class View { Full, Tenth, Thousandth, EnterFromLeft, LeaveToRight, SqueezedY };

// The window for a view of the series: the full extent with a margin, zoomed in on the
// middle, or panned so that the data start or end inside it. SqueezedY cuts the y range so
// that lines leave through the top and bottom.
DrawWindow windowFor(const Series& s, View view) {
    const auto [yLow, yHigh] = std::minmax_element(s.y.begin(), s.y.end());
    const double x0 = s.x.front();
    const double x1 = s.x.back();
    const double rx = std::max(x1 - x0, 1.0);
    const double ry = std::max(*yHigh - *yLow, 1.0);
    DrawWindow w{x0 - 0.002 * rx, x1 + 0.001 * rx, *yLow - 0.01 * ry, *yHigh + 0.01 * ry};
    const double mid = x0 + 0.37 * rx;
    switch (view) {
        case View::Full:
            break;
        case View::Tenth:
            w.xFrom = mid;
            w.xTo = mid + rx / 10;
            break;
        case View::Thousandth:
            w.xFrom = mid;
            w.xTo = mid + rx / 1000;
            break;
        case View::EnterFromLeft:
            w.xFrom = x0 - 0.05 * rx;
            w.xTo = x0 + 0.2 * rx;
            break;
        case View::LeaveToRight:
            w.xFrom = x1 - 0.2 * rx;
            w.xTo = x1 + 0.05 * rx;
            break;
        case View::SqueezedY:
            w.yFrom = *yLow + 0.4 * ry;
            w.yTo = *yLow + 0.6 * ry;
            break;
    }
    return w;
}

struct Drawn {
    QImage image;
    std::int32_t firstDrawn;
    std::int32_t lastDrawn;
    Color penColor;
};

// The object drawn on a white image the size of `image`, inside the plot rectangle; clipped
// to it as a whole-plot drawing is, or unclipped.
Drawn draw(PlotObject& o, ReductionMode mode, QSize image, const Rect& plot, bool clip) {
    setReductionMode(mode);
    Drawn d{QImage(image, QImage::Format_RGB32), -1, -1, 0};
    d.image.fill(Qt::white);
    {
        QPainter painter(&d.image);
        QtCanvas dc(painter);
        if (clip) {
            ClipScope scope(dc, plot);
            d.penColor = drawObject(o, dc, plot, inputs).penColor;
        } else {
            d.penColor = drawObject(o, dc, plot, inputs).penColor;
        }
    }
    setReductionMode(ReductionMode::Automatic);
    d.firstDrawn = o.firstDrawn;
    d.lastDrawn = o.lastDrawn;
    return d;
}

// The line drawings of the reduced path on a recording canvas. Under a clip, where the points
// left of it draw nothing, they must be far fewer than the points walked when those are many
// more than the columns, or the comparison would prove nothing.
int reducedLineCount(PlotObject& o, const Rect& plot, bool clip) {
    setReductionMode(ReductionMode::Always);
    RecordingCanvas dc;
    if (clip) dc.setClipRect(plot);
    drawObject(o, dc, plot, inputs);
    setReductionMode(ReductionMode::Automatic);
    return static_cast<int>(dc.opsOf(RecordingCanvas::Kind::LineTo).size());
}

QString firstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first difference at (%1, %2): walk %3, columns %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y) == qRgb(255, 255, 255) ? "blank" : "painted")
                    .arg(b.pixel(x, y) == qRgb(255, 255, 255) ? "blank" : "painted");
    return {};
}

void compareBothWays(PlotObject& o, QSize image, const Rect& plot, bool clip) {
    const Drawn walk = draw(o, ReductionMode::Never, image, plot, clip);
    const Drawn columns = draw(o, ReductionMode::Always, image, plot, clip);
    QVERIFY2(walk.image == columns.image, qPrintable(firstDifference(walk.image, columns.image)));
    QCOMPARE(columns.firstDrawn, walk.firstDrawn);
    QCOMPARE(columns.lastDrawn, walk.lastDrawn);
    QCOMPARE(columns.penColor, walk.penColor);

    const int walked = walk.lastDrawn - walk.firstDrawn + 1;
    if (clip && walked > 4 * plot.width()) {
        const int lines = reducedLineCount(o, plot, clip);
        QVERIFY2(
            lines < walked / 2,
            qPrintable(QStringLiteral("%1 lines for %2 points walked").arg(lines).arg(walked)));
    }
}

// A series of makeSeries and the size of the plot it is drawn on.
struct SeriesSet {
    unsigned seed;
    int count;
    double xSpan;
    int tail;
    QSize plotSize;
};

}  // namespace

Q_DECLARE_METATYPE(View)

class TestDrawIdentity : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        processValues() = ProcessValues{};
        inputs = PaintInputs{};
    }
    void cleanup() { setReductionMode(ReductionMode::Automatic); }

    void randomSeries_data();
    void randomSeries();
    void columnEndingTheWalk_data();
    void columnEndingTheWalk();
    void dateOffsetAndLongPolygon();
    void widePens_data();
    void widePens();
    void printedPage();
};

void TestDrawIdentity::randomSeries_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("xSpan");
    QTest::addColumn<int>("tail");
    QTest::addColumn<QSize>("plotSize");
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("clip");
    // Wide x spans put many points between the search key (20000 units left of the view)
    // and the left edge; a plot 9 rows high makes extreme rows of columns meet often.
    const SeriesSet sets[] = {
        {1, 150, 100, 0, {200, 120}},   {2, 3000, 1e4, 40, {240, 150}},
        {3, 20000, 1e6, 0, {300, 9}},   {4, 60000, 5e6, 200, {320, 200}},
        {5, 40000, 40000, 3, {37, 61}},
    };
    const View views[] = {View::Full,          View::Tenth,        View::Thousandth,
                          View::EnterFromLeft, View::LeaveToRight, View::SqueezedY};
    const char* viewNames[] = {"full", "tenth", "thousandth", "enter", "leave", "squeezed y"};
    for (const SeriesSet& d : sets)
        for (std::size_t v = 0; v < std::size(views); ++v)
            for (bool clip : {true, false})
                QTest::addRow("seed %u, %d points, %s%s", d.seed, d.count, viewNames[v],
                              clip ? "" : ", unclipped")
                    << d.seed << d.count << d.xSpan << d.tail << d.plotSize << views[v] << clip;
}

// Thin lines and dots of every size over random spiky series, at full extent, zoomed and
// panned.
// Dots are reduced only under a clip, so the unclipped rows check the lines alone.
void TestDrawIdentity::randomSeries() {
    QFETCH(unsigned, seed);
    QFETCH(int, count);
    QFETCH(double, xSpan);
    QFETCH(int, tail);
    QFETCH(QSize, plotSize);
    QFETCH(View, view);
    QFETCH(bool, clip);

    const Series s = makeSeries(seed, count, xSpan, tail);
    inputs.window = windowFor(s, view);
    // A margin around the plot rectangle, where an unclipped drawing shows what the clip
    // would have cut.
    const Rect plot{12, 8, 12 + plotSize.width(), 8 + plotSize.height()};
    const QSize image(plotSize.width() + 24, plotSize.height() + 16);

    for (std::int32_t type : {kLine, kDots}) {
        if (type == kDots && !clip) continue;
        for (std::int32_t dotSize : {kDotSmall, kDotMedium, kDotLarge}) {
            if (type != kDots && dotSize != kDotSmall) continue;
            PlotObject o;
            fill(o, s, type);
            o.dotSize = dotSize;
            compareBothWays(o, image, plot, clip);
            if (QTest::currentTestFailed()) {
                qWarning("type %d, dot size %d", type, dotSize);
                return;
            }
        }
    }
}

void TestDrawIdentity::columnEndingTheWalk_data() {
    QTest::addColumn<std::vector<double>>("lastColumn");
    // Rows are 12 - y: the last column's y values in walk order. The row of its last point is
    // painted only when the walk was on that row before its final run.
    QTest::newRow("leaves the bottom row and comes back") << std::vector<double>{5, 9, 2, 4, 2};
    QTest::newRow("reaches the bottom row only at the end") << std::vector<double>{5, 9, 4, 2, 2};
    QTest::newRow("back to the top row") << std::vector<double>{3, 7, 3};
    QTest::newRow("top row from the start") << std::vector<double>{7, 3, 7, 7};
    QTest::newRow("between the extremes") << std::vector<double>{1, 8, 4};
    QTest::newRow("back and forth") << std::vector<double>{1, 8, 1, 8, 1};
    QTest::newRow("one pixel") << std::vector<double>{4, 4, 4};
    QTest::newRow("two rows") << std::vector<double>{2, 6};
    QTest::newRow("two rows, back twice") << std::vector<double>{6, 2, 6, 2, 2};
    QTest::newRow("one point") << std::vector<double>{6};
}

// The series ends inside the view in one column, so nothing leaves that column and the
// column's own segments decide its pixels. Columns before it hold a few points each.
void TestDrawIdentity::columnEndingTheWalk() {
    QFETCH(std::vector<double>, lastColumn);
    Series s;
    const double before[] = {3, 9, 1, 5, 5, 8, 2, 7, 6, 1, 4, 9, 3};
    for (std::size_t i = 0; i < std::size(before); ++i) {
        s.x.push_back(static_cast<double>(i / 3));
        s.y.push_back(before[i]);
    }
    for (double y : lastColumn) {
        s.x.push_back(5.5);
        s.y.push_back(y);
    }
    inputs.window = DrawWindow{0, 20, 0, 10};
    // x 0..20 and y 0..10 on 20 x 10 pixels: column 2 + x, row 12 - y.
    const Rect plot{2, 2, 22, 12};
    for (std::int32_t type : {kLine, kDots}) {
        for (bool clip : {true, false}) {
            if (type == kDots && !clip) continue;
            PlotObject o;
            fill(o, s, type);
            compareBothWays(o, QSize(24, 16), plot, clip);
        }
    }
}

// On a date axis the walk places points half a day right (the first move leaves that out);
// a polygon of 20000 points or more is drawn as a line.
void TestDrawIdentity::dateOffsetAndLongPolygon() {
    const Series s = makeSeries(7, 30000, 3e5, 10);
    const Rect plot{10, 10, 250, 170};
    const QSize image(260, 180);
    for (View view : {View::Full, View::Thousandth, View::EnterFromLeft}) {
        inputs.window = windowFor(s, view);
        for (int offset : {0, 3, 17}) {
            inputs.dateOffsetX = offset;
            for (std::int32_t type : {kLine, kPolygon, kDots}) {
                PlotObject o;
                fill(o, s, type);
                compareBothWays(o, image, plot, true);
                if (QTest::currentTestFailed()) {
                    qWarning("view %d, offset %d, type %d", static_cast<int>(view), offset, type);
                    return;
                }
            }
        }
    }
}

void TestDrawIdentity::widePens_data() {
    QTest::addColumn<int>("penScale");
    for (int scale : {1, 2, 3, 5})
        QTest::addRow("pen scale %d", scale) << scale;
}

// Lines of every width and dots of every size under the pen scale of a printed page (a
// line's width 1 to 15, a dot's 1 to 35), over series and views of the random test.
void TestDrawIdentity::widePens() {
    QFETCH(int, penScale);
    inputs.penScale = penScale;
    const SeriesSet sets[] = {{2, 3000, 1e4, 40, {240, 150}},
                              {3, 20000, 1e6, 0, {300, 9}},
                              {4, 20000, 5e6, 200, {320, 200}}};
    for (const SeriesSet& d : sets) {
        const Series s = makeSeries(d.seed, d.count, d.xSpan, d.tail);
        const Rect plot{40, 40, 40 + d.plotSize.width(), 40 + d.plotSize.height()};
        const QSize image(d.plotSize.width() + 80, d.plotSize.height() + 80);
        for (View view : {View::Full, View::EnterFromLeft, View::SqueezedY}) {
            inputs.window = windowFor(s, view);
            for (std::int32_t size : {0, 1, 2}) {
                for (std::int32_t type : {kLine, kDots}) {
                    for (bool clip : {true, false}) {
                        if (type == kDots && !clip) continue;
                        PlotObject o;
                        fill(o, s, type);
                        o.dotSize = size;
                        o.lineWidth = size;
                        compareBothWays(o, image, plot, clip);
                        if (QTest::currentTestFailed()) {
                            qWarning("seed %u, view %d, type %d, size %d, clip %d", d.seed,
                                     static_cast<int>(view), type, size, clip);
                            return;
                        }
                    }
                }
            }
        }
    }
}

// A printed page, here 2970 x 2100 pixels (pens twice as wide), of a loaded file: a line, a
// thick line and medium dots over 60000 points each. The page drawn by columns is the page
// drawn point by point, and holds far fewer lines than points (a printer job, or a PDF,
// stays small).
void TestDrawIdentity::printedPage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Series s = makeSeries(11, 60000, 6e5, 0);
    {
        QFile data(dir.filePath("page.dat"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        QTextStream out(&data);
        out.setRealNumberPrecision(12);
        for (std::size_t i = 0; i < s.x.size(); ++i)
            out << s.x[i] << ' ' << s.y[i] << ' ' << s.y[i] + 40 << ' ' << s.y[i] - 40 << '\n';
    }
    {
        QFile cmd(dir.filePath("page.cmd"));
        QVERIFY(cmd.open(QIODevice::WriteOnly));
        cmd.write("plot page.dat 1:2 line, page.dat 1:3 line thick, page.dat 1:4 dots medium\n");
    }
    const auto printed = [&](ReductionMode mode, Canvas* recording) {
        setReductionMode(mode);
        ScopedCapturingHost host;
        host.pageWidth = 2970;
        host.pageHeight = 2100;
        QImage page(host.pageWidth, host.pageHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
        auto state = std::make_unique<PlotState>();
        QDir::setCurrent(dir.path());
        if (loadCommandFile(*state, LoadRequest{dir.filePath("page.cmd").toStdString(),
                                                ViewAfterLoad::Full, 0, std::nullopt}) !=
                LoadOutcome::Loaded ||
            state->objectCount != 3)
            return QImage();
        QPainter painter(&page);
        QtCanvas dc(painter);
        host.printCanvas = recording ? recording : &dc;
        printPlot(*state, true, "page");
        setReductionMode(ReductionMode::Automatic);
        return page;
    };
    const QImage walk = printed(ReductionMode::Never, nullptr);
    const QImage columns = printed(ReductionMode::Automatic, nullptr);
    QVERIFY(!walk.isNull());
    QVERIFY2(walk == columns, qPrintable(firstDifference(walk, columns)));

    RecordingCanvas walked;
    printed(ReductionMode::Never, &walked);
    RecordingCanvas reduced;
    printed(ReductionMode::Automatic, &reduced);
    const auto walkLines = walked.opsOf(RecordingCanvas::Kind::LineTo).size();
    const auto lines = reduced.opsOf(RecordingCanvas::Kind::LineTo).size();
    QVERIFY2(lines * 3 < walkLines,
             qPrintable(QStringLiteral("%1 lines, walked %2").arg(lines).arg(walkLines)));
}

QTEST_MAIN(TestDrawIdentity)
#include "tst_draw_identity.moc"
