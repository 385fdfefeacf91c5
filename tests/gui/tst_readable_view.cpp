// The plot view in the readable style on a screen of device-pixel ratio 2 (offscreen, scaled):
// the back buffer then has the screen's pixels and the window shows them one for one; the
// default look keeps its buffer of one pixel a view pixel.

#include <QApplication>
#include <QtTest>
#include <cstdlib>
#include <string>

#include "app/qt/window_program.h"
#include "model/plot_state.h"

class TestReadableView : public QObject {
    Q_OBJECT

  private slots:
    void bufferFollowsTheScreensRatioOnlyWhenReadable() {
        WindowProgram program{std::string()};
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        CChildView& view = *program.frame.view();
        QCOMPARE(view.devicePixelRatioF(), 2.0);
        const std::string file = std::string(VEXIL_FIXTURES) + "/gui/ramp.cmd";
        QCOMPARE(program.session.load(file, ViewAfterLoad::Full, 0), LoadOutcome::Loaded);
        QVERIFY(QTest::qWaitFor([&] { return view.plotRenders() > 0; }, 5000));

        // The default look: one buffer pixel a view pixel, as it always drew.
        QVERIFY(QTest::qWaitFor([&] { return view.backBuffer().devicePixelRatio() == 1; }));
        QCOMPARE(view.backBuffer().width(), view.width());

        program.session.setReadableAxes(true);
        QVERIFY(QTest::qWaitFor([&] { return view.backBuffer().devicePixelRatio() == 2; }, 5000));
        QCOMPARE(view.backBuffer().width(), 2 * view.width());
        QCOMPARE(view.backBuffer().height(), 2 * view.height());
        // The window shows the buffer's pixels one for one.
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(2 * view.width(), 2 * view.height()));
        QVERIFY(shown == view.backBuffer()
                             .copy(0, 0, 2 * view.width(), 2 * view.height())
                             .convertToFormat(QImage::Format_RGB32));

        program.session.setReadableAxes(false);
        QVERIFY(QTest::qWaitFor([&] { return view.backBuffer().devicePixelRatio() == 1; }, 5000));
        QCOMPARE(view.backBuffer().width(), view.width());
    }
};

int main(int argc, char** argv) {
    // A screen of two device pixels a pixel each way.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestReadableView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readable_view.moc"
