// The plot view driven by keys, the wheel and the mouse, offscreen: the view after each
// input, the cross-hair drawn over the shown pixels and taken off again.

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <map>
#include <memory>
#include <string>

#include "app/load.h"
#include "app/session.h"
#include "frame/main_frame.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "render/plot_frame.h"
#include "ui/command_ids.h"
#include "ui/pointer_tools.h"
#include "ui/qt/child_view.h"

namespace {

// The frame with the ramp loaded, shown, active and painted, its host installed; pane
// texts are kept.
struct Loaded {
    QTemporaryDir dir;
    PlotSession session{dir.filePath(QStringLiteral("vexil.ini")).toStdString()};
    CMainFrame frame{session};
    QtHost host{&frame, frame.view()};
    std::map<int, std::string> panes;

    Loaded() {
        host.setBoxesToStandardError(true);
        host.setPaneTextHandler([this](int id, const std::string& text) { panes[id] = text; });
        setHost(&host);
        frame.resize(900, 700);
        frame.show();
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame)) qFatal("the frame never became active");
        loadCommandFile(frame.state(), LoadRequest{VEXIL_FIXTURES "/gui/ramp.cmd",
                                                   ViewAfterLoad::Full, 0, std::nullopt});
        settle();
    }
    ~Loaded() { setHost(nullptr); }

    CChildView& view() { return *frame.view(); }
    PlotState& state() { return frame.state(); }
    ViewWindow viewWindow() { return state().view; }
    // Waits until the plot has been painted with the current view.
    void settle() {
        if (!QTest::qWaitFor([this] { return !view().plotRepaintPending(); }, 5000))
            qFatal("the plot was never painted");
    }
    QPoint plotPoint(double fx, double fy) {
        const Rect& p = session.interaction().shownLayout.plotRect;
        return {p.left + int(fx * p.width()), p.top + int(fy * p.height())};
    }
    // What the window shows: the back buffer is copied to it as it is (a grab would paint the
    // plot again).
    QImage shown() { return view().backBuffer().copy(view().rect()); }
};

void sendWheel(QWidget& w, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, w.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &event);
}

bool sameView(const ViewWindow& a, const ViewWindow& b) {
    return qFuzzyCompare(a.xFrom + 1e6, b.xFrom + 1e6) && qFuzzyCompare(a.xTo + 1e6, b.xTo + 1e6) &&
           qFuzzyCompare(a.yFrom + 1e6, b.yFrom + 1e6) && qFuzzyCompare(a.yTo + 1e6, b.yTo + 1e6);
}

}  // namespace

class TestNavigationView : public QObject {
    Q_OBJECT

  private slots:
    void keysZoomAndMove();
    void markKeys();
    void wheelZoomsOncePerNotch();
    void crossHairLeavesThePixelsAsTheyWere();
    void positionOnHoverDrawsNothing();
    void pressIgnoredWhileARepaintIsPending();
    void bandZoomsAndCancels();
    void dragsPan();
    void doubleClickCentres();
    void copyPutsTheXOnTheClipboard();
    void paintShowsTheGridSteps();
};

void TestNavigationView::keysZoomAndMove() {
    Loaded l;
    const ViewWindow full = l.viewWindow();
    const double w = full.xTo - full.xFrom, h = full.yTo - full.yFrom;

    QTest::keyClick(&l.view(), Qt::Key_Insert);
    ViewWindow v = l.viewWindow();
    QVERIFY(qFuzzyCompare(v.xFrom, full.xFrom + 0.1 * w));
    QVERIFY(qFuzzyCompare(v.yTo, full.yTo - 0.1 * h));
    l.settle();

    const ViewWindow zoomed = l.viewWindow();
    QTest::keyClick(&l.view(), Qt::Key_Left, Qt::ControlModifier);
    v = l.viewWindow();
    QVERIFY(qFuzzyCompare(v.xFrom, full.xFrom) &&
            qFuzzyCompare(v.xTo - v.xFrom, zoomed.xTo - zoomed.xFrom));
    QTest::keyClick(&l.view(), Qt::Key_PageUp);
    const ViewWindow up = l.viewWindow();
    QVERIFY(qFuzzyCompare(up.yTo, full.yTo));
    QTest::keyClick(&l.view(), Qt::Key_Insert, Qt::ShiftModifier);
    QVERIFY(l.viewWindow().yTo < full.yTo);
    QCOMPARE(l.viewWindow().yFrom, up.yFrom);

    QTest::keyClick(&l.view(), Qt::Key_Home);
    QVERIFY(sameView(l.viewWindow(), full));
    l.settle();
}

void TestNavigationView::markKeys() {
    Loaded l;
    QTest::keyClick(&l.view(), Qt::Key_Insert);
    QTest::keyClick(&l.view(), Qt::Key_Insert);
    const ViewWindow zoomed = l.viewWindow();
    QTest::keyClicks(&l.view(), "ma");  // lower case: the key, not the letter, counts
    QTest::keyClick(&l.view(), Qt::Key_Home);
    QTest::keyClick(&l.view(), Qt::Key_Apostrophe);
    QTest::keyClick(&l.view(), Qt::Key_A, Qt::ShiftModifier);
    QVERIFY(sameView(l.viewWindow(), zoomed));
    QVERIFY(l.state().marks['A' - '0'].set);

    // M twice stores mark M.
    QTest::keyClick(&l.view(), Qt::Key_M);
    QTest::keyClick(&l.view(), Qt::Key_M);
    QVERIFY(l.state().marks['M' - '0'].set);
}

void TestNavigationView::wheelZoomsOncePerNotch() {
    Loaded l;
    const ViewWindow full = l.viewWindow();
    const double w = full.xTo - full.xFrom, h = full.yTo - full.yFrom;
    const QPoint at = l.plotPoint(0.5, 0.5);

    // A touchpad's small steps: three of 40 are one notch.
    sendWheel(l.view(), at, 40, Qt::NoModifier);
    sendWheel(l.view(), at, 40, Qt::NoModifier);
    QVERIFY(sameView(l.viewWindow(), full));
    sendWheel(l.view(), at, 40, Qt::NoModifier);
    QVERIFY(qFuzzyCompare(l.viewWindow().xFrom, full.xFrom + 0.1 * w));
    QVERIFY(qFuzzyCompare(l.viewWindow().yFrom, full.yFrom + 0.1 * h));

    // Ctrl: x only; Shift over Ctrl: the top only.
    const ViewWindow before = l.viewWindow();
    sendWheel(l.view(), at, 120, Qt::ControlModifier);
    QCOMPARE(l.viewWindow().yFrom, before.yFrom);
    QVERIFY(l.viewWindow().xFrom > before.xFrom);
    const ViewWindow beforeShift = l.viewWindow();
    sendWheel(l.view(), at, -120, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(l.viewWindow().xFrom, beforeShift.xFrom);
    QCOMPARE(l.viewWindow().yFrom, beforeShift.yFrom);
    QVERIFY(l.viewWindow().yTo > beforeShift.yTo);
}

void TestNavigationView::crossHairLeavesThePixelsAsTheyWere() {
    Loaded l;
    const QImage before = l.shown();
    const int renders = l.view().plotRenders();
    const QPoint press = l.plotPoint(0.5, 0.5);

    QTest::mousePress(&l.view(), Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(l.session.interaction().pointer.pointerMode, kPointerCrossHair);
    QVERIFY(l.panes[kPaneMessage].rfind(" X: ", 0) == 0);
    QTRY_VERIFY(l.shown() != before);
    const QImage during = l.shown();
    const QPoint off = press + QPoint(7, 0);  // on the horizontal line, off the vertical
    QCOMPARE(during.pixel(off) & 0xFFFFFF, ~before.pixel(off) & 0xFFFFFF);

    QTest::mouseMove(&l.view(), press + QPoint(40, 30));
    QCOMPARE(l.session.interaction().pointer.vLineRect.left, press.x() + 40);
    QCOMPARE(l.session.interaction().pointer.hLineRect.top, press.y() + 30);
    QTest::mouseMove(&l.view(), QPoint(-50, -50));  // outside: the lines stop at the edges
    QTest::mouseMove(&l.view(), press + QPoint(-20, 10));
    QTest::mouseRelease(&l.view(), Qt::LeftButton, Qt::NoModifier, press + QPoint(-20, 10));
    QCOMPARE(l.panes[kPaneMessage], std::string("Ready"));
    QTRY_COMPARE(l.shown(), before);
    QCOMPARE(l.view().plotRenders(), renders);
}

// View > Position on Hover: moves with no button held show the position, and nothing is drawn.
void TestNavigationView::positionOnHoverDrawsNothing() {
    Loaded l;
    QAction* hover = l.frame.action(kCmdPositionOnHover);
    QVERIFY(hover && hover->isCheckable() && !hover->isChecked());
    const QImage before = l.shown();
    const int renders = l.view().plotRenders();
    const QPoint at = l.plotPoint(0.5, 0.5);

    QTest::mouseMove(&l.view(), at);
    QVERIFY(l.panes[kPaneMessage].rfind(" X: ", 0) != 0);  // off by default
    hover->trigger();
    QVERIFY(hover->isChecked());
    QTest::mouseMove(&l.view(), at + QPoint(3, 2));
    const std::string text = l.panes[kPaneMessage];
    QCOMPARE(text, positionReadout(l.state(), l.session.interaction().shownLayout, at.x() + 3,
                                   at.y() + 2));
    QVERIFY(text.rfind(" X: ", 0) == 0 && text.find("    Y: ") != std::string::npos);
    QCOMPARE(l.shown(), before);
    QCOMPARE(l.view().plotRenders(), renders);

    QTest::mouseMove(&l.view(), QPoint(1, 1));  // over the margin, off the plot
    QCOMPARE(l.panes[kPaneMessage], std::string("Ready"));
    QTest::mouseMove(&l.view(), at);
    QVERIFY(l.panes[kPaneMessage].rfind(" X: ", 0) == 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&l.view(), &leave);
    QCOMPARE(l.panes[kPaneMessage], std::string("Ready"));

    // The held button still draws its cross-hair with its differences.
    QTest::mousePress(&l.view(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(l.panes[kPaneMessage].find("  :  ") != std::string::npos);
    QTRY_VERIFY(l.shown() != before);
    QTest::mouseRelease(&l.view(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(l.panes[kPaneMessage], std::string("Ready"));
    QTRY_COMPARE(l.shown(), before);
    hover->trigger();
    QVERIFY(!hover->isChecked());
}

void TestNavigationView::pressIgnoredWhileARepaintIsPending() {
    Loaded l;
    l.view().invalidatePlot();
    QTest::mousePress(&l.view(), Qt::LeftButton, Qt::NoModifier, l.plotPoint(0.5, 0.5));
    QCOMPARE(l.session.interaction().pointer.pointerMode, kPointerIdle);
    QTest::mouseRelease(&l.view(), Qt::LeftButton, Qt::NoModifier, l.plotPoint(0.5, 0.5));
    l.settle();
}

void TestNavigationView::bandZoomsAndCancels() {
    Loaded l;
    const ViewWindow full = l.viewWindow();
    const QImage before = l.shown();

    // Escape, and the right button, cancel: nothing changes and the band is gone.
    QTest::mousePress(&l.view(), Qt::LeftButton, Qt::ControlModifier, l.plotPoint(0.2, 0.2));
    QTest::mouseMove(&l.view(), l.plotPoint(0.6, 0.7));
    QCOMPARE(l.session.interaction().pointer.pointerMode, kPointerBand);
    QCOMPARE(l.session.interaction().pointer.bandRect.right, l.plotPoint(0.6, 0.7).x() + 1);
    QTest::keyClick(&l.view(), Qt::Key_Escape);
    QTest::mouseRelease(&l.view(), Qt::LeftButton, Qt::ControlModifier, l.plotPoint(0.6, 0.7));
    QVERIFY(sameView(l.viewWindow(), full));
    QTRY_COMPARE(l.shown(), before);

    // QTest sends no move to where the pointer already is: other corners this time.
    QTest::mousePress(&l.view(), Qt::LeftButton, Qt::ControlModifier, l.plotPoint(0.3, 0.3));
    QTest::mouseMove(&l.view(), l.plotPoint(0.7, 0.6));
    QTest::mousePress(&l.view(), Qt::RightButton, Qt::ControlModifier, l.plotPoint(0.7, 0.6));
    QCOMPARE(l.session.interaction().pointer.pointerMode, kPointerIdle);
    QTest::mouseRelease(&l.view(), Qt::RightButton, Qt::ControlModifier, l.plotPoint(0.7, 0.6));
    QTest::mouseRelease(&l.view(), Qt::LeftButton, Qt::ControlModifier, l.plotPoint(0.7, 0.6));
    QVERIFY(sameView(l.viewWindow(), full));
    QTRY_COMPARE(l.shown(), before);

    // Dragged up and left: the view is what lay under the band.
    const Rect p = l.session.interaction().shownLayout.plotRect;  // a paint may lay it out anew
    const QPoint a = l.plotPoint(0.6, 0.7), b = l.plotPoint(0.2, 0.2);
    const double w = full.xTo - full.xFrom, h = full.yTo - full.yFrom;
    QTest::mousePress(&l.view(), Qt::LeftButton, Qt::ControlModifier, a);
    QTest::mouseMove(&l.view(), b);
    QTest::mouseRelease(&l.view(), Qt::LeftButton, Qt::ControlModifier, b);
    const ViewWindow v = l.viewWindow();
    QVERIFY(qFuzzyCompare(v.xFrom, full.xFrom + double(b.x() - p.left) / p.width() * w));
    QVERIFY(qFuzzyCompare(v.xTo, full.xFrom + double(a.x() - p.left) / p.width() * w));
    QVERIFY(qFuzzyCompare(v.yTo, full.yTo - double(b.y() - p.top) / p.height() * h));
    QVERIFY(qFuzzyCompare(v.yFrom, full.yTo - double(a.y() - p.top) / p.height() * h));
    l.settle();
}

void TestNavigationView::dragsPan() {
    Loaded l;
    QTest::keyClick(&l.view(), Qt::Key_Insert);
    l.settle();
    // Alt + left drags 50 pixels left: the view slides 50 pixels' worth toward larger x; the
    // middle button drags it back. (Each on its own row: QTest sends no move to where the
    // pointer already is.)
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int dx, row;
    } drags[] = {{Qt::LeftButton, Qt::AltModifier, -50, 0}, {Qt::MiddleButton, {}, 50, 20}};
    for (const auto& d : drags) {
        const ViewWindow start = l.viewWindow();
        const Rect p = l.session.interaction().shownLayout.plotRect;  // a paint may lay it out anew
        const QPoint from = l.plotPoint(0.5, 0.5) + QPoint(0, d.row);
        QTest::mousePress(&l.view(), d.button, d.modifiers, from);
        QCOMPARE(l.session.interaction().pointer.pointerMode, kPointerPan);
        QTest::mouseMove(&l.view(), from + QPoint(d.dx, 0));
        l.settle();
        QTest::mouseRelease(&l.view(), d.button, d.modifiers, from + QPoint(d.dx, 0));
        const double w = start.xTo - start.xFrom;
        QVERIFY(qFuzzyCompare(l.viewWindow().xFrom, start.xFrom - d.dx * w / p.width()));
        QCOMPARE(l.viewWindow().yFrom, start.yFrom);
        QCOMPARE(l.session.interaction().pointer.pointerMode, kPointerIdle);
    }
}

void TestNavigationView::doubleClickCentres() {
    Loaded l;
    QTest::keyClick(&l.view(), Qt::Key_Insert);
    QTest::keyClick(&l.view(), Qt::Key_Insert);
    l.settle();
    const ViewWindow start = l.viewWindow();
    const Rect p = l.session.interaction().shownLayout.plotRect;  // a paint may lay it out anew
    const QPoint at = l.plotPoint(0.6, 0.4);
    const double x = start.xFrom + double(at.x() - p.left) / p.width() * (start.xTo - start.xFrom);
    QTest::mouseDClick(&l.view(), Qt::LeftButton, Qt::NoModifier, at);
    const ViewWindow v = l.viewWindow();
    QVERIFY(qFuzzyCompare((v.xFrom + v.xTo) / 2, x));
    QVERIFY(qFuzzyCompare(v.xTo - v.xFrom, start.xTo - start.xFrom));
    l.settle();
}

void TestNavigationView::copyPutsTheXOnTheClipboard() {
    Loaded l;
    const Rect p = l.session.interaction().shownLayout.plotRect;  // a paint may lay it out anew
    // A move sent straight to the view: after a double click QTest may hold back its next
    // synthetic move.
    QMouseEvent move(QEvent::MouseMove, QPointF(p.left, p.top + 10),
                     QPointF(l.view().mapToGlobal(QPoint(p.left, p.top + 10))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&l.view(), &move);
    QCOMPARE(l.session.interaction().pointer.lastMouseX, p.left);
    QTest::keyClick(&l.view(), Qt::Key_C, Qt::ControlModifier);
    char expected[32];
    std::snprintf(expected, sizeof expected, "^%3.3f", l.viewWindow().xFrom);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(expected).left(9));
}

QTEST_MAIN(TestNavigationView)
// The screen's paint is what shows the grid steps (a drawing only returns them): after a
// zoom, the panes show the steps of the new view once it is painted.
void TestNavigationView::paintShowsTheGridSteps() {
    Loaded l;
    const auto yStep = [&l] {
        const ViewWindow v = l.viewWindow();
        return yStepText((v.yTo - v.yFrom) / l.state().yGridLines);
    };
    QCOMPARE(l.panes[kPaneYStep], yStep());
    const std::string xBefore = l.panes[kPaneXStep];
    QVERIFY(!xBefore.empty());
    QTest::keyClick(&l.view(), Qt::Key_Insert);
    l.settle();
    QCOMPARE(l.panes[kPaneYStep], yStep());
    QVERIFY(l.panes[kPaneXStep] != xBefore);
}

#include "tst_navigation_view.moc"
