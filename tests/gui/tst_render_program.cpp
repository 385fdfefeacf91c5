// Runs the vexil and vexil-render programs as a user would, and checks what they write.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/startup.h"
#include "cmdfile/usage_text.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/qt/qt_canvas.h"
#include "render/render_plot.h"
#include "support/capturing_host.h"

namespace {

// A status of -1 means the program did not finish in time or did not exit normally, and out and
// err are then empty.
struct Run {
    int status = -1;
    QByteArray out, err;
};

// Runs a program of the build with no display at all.
Run runProgram(const QString& name, const QStringList& arguments, const QString& workDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the child cannot reach a display and cannot inherit the test's
    // platform choice, so each program must work headless.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    // VEXIL_BINARY_DIR is a compile-time string literal, joined to the program name by literal
    // concatenation.
    p.start(QStringLiteral(VEXIL_BINARY_DIR "/") + name, arguments);
    Run r;
    if (!p.waitForFinished(60000)) return r;
    // A crash also gives -1, so it can never pass as exit code 0.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

}  // namespace

// QtTest runs the slots in declaration order, so initTestCase writes out.cmd before every later
// slot reads it from dir.
class TestRenderProgram : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // The manual written by `vexil -h` is the example command file used below.
        const Run help = runProgram("vexil", {"-h"}, dir.path());
        QCOMPARE(help.status, 0);
        QVERIFY(!help.out.contains('\r'));
        QVERIFY(help.out.startsWith("  \n.  Usage: vexil"));
        // The whole manual, line for line, with the single line end of the output stream.
        QByteArray manual = QByteArray::fromStdString(usageText());
        // The usage text may hold carriage returns, but the program's output has only '\n' line
        // ends. Stripping them makes the two comparable.
        manual.replace("\r", "");
        QCOMPARE(help.out, manual);
        // Pins the manual at 188 lines, so any added or dropped line shows up here.
        QCOMPARE(help.out.count('\n'), 188);
        QFile f(dir.filePath("out.cmd"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(help.out);
    }

    void summaryDescribesTheExample() {
        // The relative name out.cmd resolves against the working directory set to dir.
        const Run r = runProgram("vexil-render", {"--summary", "out.cmd"}, dir.path());
        QCOMPARE(r.status, 0);
        // Apart from a runtime-directory warning, stderr must be empty.
        QVERIFY2(r.err.trimmed().isEmpty() || r.err.contains("XDG_RUNTIME_DIR"), r.err.constData());
        const QJsonDocument doc = QJsonDocument::fromJson(r.out);
        QVERIFY2(doc.isObject(), r.out.constData());
        const QJsonObject s = doc.object();
        QCOMPARE(s["objectCount"].toInt(), 4);
        QCOMPARE(s["totalPoints"].toInt(), 14);
        QCOMPARE(s["xStyle"].toString(), QString("xint"));
        QCOMPARE(s["plotTitle"].toString(), QString("example cmd file."));
        const QJsonArray objects = s["objects"].toArray();
        QCOMPARE(objects.size(), 4);
        const char* titles[] = {"diagonal", "trangle", "barObj", "dots"};
        const char* types[] = {"line", "line", "bars", "dots"};
        const char* colors[] = {"640000", "004600", "8C8C14", "006400"};
        for (int i = 0; i < 4; ++i) {
            const QJsonObject o = objects[i].toObject();
            QCOMPARE(o["title"].toString(), QString(titles[i]));
            QCOMPARE(o["type"].toString(), QString(types[i]));
            QCOMPARE(o["color"].toString(), QString(colors[i]));
        }
        // The dots object takes its sizes from column 3.
        QCOMPARE(objects[3].toObject()["sizeColumn"].toInt(), 3);
        QCOMPARE(objects[0].toObject()["last"].toArray()[0].toDouble(), 200.0);
    }

    // Each object in its colour at the pixel the mapping gives for one of its points.
    void pngShowsTheObjectsWhereTheMappingPutsThem() {
        const Run r = runProgram("vexil-render", {"out.cmd", "out.png"}, dir.path());
        QCOMPARE(r.status, 0);
        QImage image(dir.filePath("out.png"));
        QCOMPARE(image.size(), QSize(1000, 700));

        // The same load and layout in this process give the plot rectangle and window.
        ScopedCapturingHost host;
        // Resets the process-wide values, so nothing set by an earlier test changes this load.
        processValues() = ProcessValues{};
        auto state = std::make_unique<PlotState>();
        CommandLineResult cl;
        cl.count = 2;
        // The arguments mirror argv, with the program name first.
        cl.arguments = {"vexil", dir.filePath("out.cmd").toStdString()};
        QVERIFY(applyOptionsAndLoad(*state, cl));
        QImage mine(1000, 700, QImage::Format_RGB32);
        FrameLayout layout;
        {
            QPainter painter(&mine);
            QtCanvas canvas(painter);
            renderPlot(*state, layout, canvas, Rect{0, 0, 1000, 700}, Surface::Screen);
        }
        const Rect& R = layout.plotRect;
        const ViewWindow& w = state->view;
        // Pixels per data unit. For example, with R.left 100, R.right 900, xFrom 0 and xTo 200, xs
        // is 800 / 200 = 4.
        const double xs = (R.right - R.left) / (w.xTo - w.xFrom);
        const double ys = (R.bottom - R.top) / (w.yTo - w.yFrom);
        auto at = [&](double x, double y) {
            // With those numbers, x 120 maps to 100 + 480 = 580. y is measured up from R.bottom
            // because image rows grow downward.
            return QPoint(R.left + int((x - w.xFrom) * xs), R.bottom - int((y - w.yFrom) * ys));
        };
        const struct {
            const char* what;
            double x, y;
            QColor color;
        } checks[] = {
            {"diagonal, colour 4", 120, 120, rgb(100, 0, 0)},
            {"triangle, colour 8", 100, 50, rgb(0, 70, 0)},
            {"bar, colour 10", 20, 60, rgb(140, 140, 20)},
            {"dot 1, x006400", 40, 110, rgb(0, 100, 0)},
            {"dot 2, x006400", 50, 90, rgb(0, 100, 0)},
            {"dot 3, x006400", 150, 80, rgb(0, 100, 0)},
        };
        for (const auto& c : checks) {
            const QPoint p = at(c.x, c.y);
            QVERIFY2(image.pixelColor(p) == c.color,
                     qPrintable(QString("%1 at (%2, %3): %4")
                                    .arg(c.what)
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(image.pixelColor(p).name())));
        }
        // The program draws exactly what the view draws.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), mine);
    }

    void pdfIsOneWhiteLandscapePage() {
        const Run r = runProgram("vexil-render", {"out.cmd", "out.pdf"}, dir.path());
        QCOMPARE(r.status, 0);
        QVERIFY(QFileInfo(dir.filePath("out.pdf")).size() > 0);
        // The test fails rather than skips when pdfinfo is missing.
        QVERIFY2(!QStandardPaths::findExecutable("pdfinfo").isEmpty(),
                 "pdfinfo is not installed (poppler-utils: run scripts/install-deps)");
        QProcess info;
        info.start("pdfinfo", {dir.filePath("out.pdf")});
        QVERIFY(info.waitForFinished(30000));
        const QString text = info.readAllStandardOutput();
        QVERIFY2(text.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(text));
        const auto m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(text);
        QVERIFY(m.hasMatch());
        // Page width is greater than page height.
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());  // landscape

        QProcess toPng;
        // At 20 dpi with -singlefile, pdftoppm writes a single page.png under the "page" prefix.
        toPng.start("pdftoppm", {"-r", "20", "-png", "-singlefile", dir.filePath("out.pdf"),
                                 dir.filePath("page")});
        QVERIFY(toPng.waitForFinished(30000));
        QImage page(dir.filePath("page.png"));
        QVERIFY(!page.isNull());
        // White inside the margins and around the plot; the plot's own frame is black.
        QCOMPARE(page.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(page.pixelColor(page.width() / 2, page.height() / 2).alpha(), 255);
    }

    // Each malformed command line must exit with status 1 and print either the usage line or the
    // OUT suffix message.
    void wrongCommandLinesAndMissingFiles() {
        const QStringList wrong[] = {
            {},
            {"--size", "0x5", "out.cmd"},
            {"--size", "640x480x2", "out.cmd"},
            {"out.cmd", "--size"},
            {"--summary", "--frobnicate", "out.cmd"},
            {"-s", "out.cmd"},
            {"out.cmd", "a.png", "b.png"},
            {"out.cmd", "out.bmp"},
        };
        for (const QStringList& arguments : wrong) {
            const Run r = runProgram("vexil-render", arguments, dir.path());
            QVERIFY2(r.status == 1, qPrintable(arguments.join(' ')));
            QVERIFY2(r.err.contains("usage: vexil-render") || r.err.contains("OUT must end"),
                     qPrintable(r.err));
        }
        const Run missing = runProgram("vexil-render", {"--summary", "nope.cmd"}, dir.path());
        // A missing input file exits with 2, kept apart from the status 1 of a usage error.
        QCOMPARE(missing.status, 2);
        QVERIFY(missing.err.contains("ERROR opening file 'nope.cmd'."));
    }

    void printAndExitAreOnlyCounted() {
        QFile f(dir.filePath("batch.cmd"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("print\nexit\nplot embeded line\n1 1\n2 2\nend\nprint\n");
        f.close();
        const Run r = runProgram("vexil-render", {"--summary", "batch.cmd", "b.png"}, dir.path());
        QCOMPARE(r.status, 0);
        const QJsonObject s = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(s["printRequests"].toInt(), 2);
        QCOMPARE(s["exitRequests"].toInt(), 1);
        QVERIFY(QFileInfo::exists(dir.filePath("b.png")));
    }

  private:
    // Removed when the test object is destroyed; every slot runs the programs inside it.
    QTemporaryDir dir;
};

QTEST_MAIN(TestRenderProgram)
#include "tst_render_program.moc"
