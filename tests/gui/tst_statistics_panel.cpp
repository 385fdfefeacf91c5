// View > Statistics: the panel shows one row per shown object and follows the view.

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTableWidget>
#include <QtTest>
#include <string>

#include "app/load.h"
#include "frame/main_frame.h"
#include "frame_window.h"
#include "input/color.h"
#include "model/plot_state.h"
#include "ui/command_ids.h"
#include "ui/qt/statistics_panel.h"

namespace {

// The panel's row as "title|count|min|max|mean".
QString rowText(const QTableWidget& table, int row) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* item = table.item(row, c);
        cells << (item ? item->text() : QString());
    }
    return cells.join(QLatin1Char('|'));
}

}  // namespace

class TestStatisticsPanel : public QObject {
    Q_OBJECT

  private slots:
    void followsAZoomAndTheShownObjects();
    void followsALiveReload();
};

void TestStatisticsPanel::followsAZoomAndTheShownObjects() {
    FrameWindow w;
    CMainFrame& frame = w.frame;
    frame.resize(900, 700);
    w.show();
    loadCommandFile(frame.state(), LoadRequest{VEXIL_FIXTURES "/gui/squares.cmd",
                                               ViewAfterLoad::Full, 0, std::nullopt});
    QVERIFY(QTest::qWaitFor([&] { return !frame.view()->plotRepaintPending(); }, 5000));

    // Hidden by default, it computes nothing.
    StatisticsPanel& panel = *frame.statisticsPanel();
    QVERIFY(frame.statisticsDock()->isHidden());
    QCOMPARE(panel.refreshes(), 0);

    frame.runCommandId(kCmdViewStatistics);
    QVERIFY(QTest::qWaitFor([&] { return panel.isVisible(); }, 5000));
    QVERIFY(frame.action(kCmdViewStatistics)->isChecked());
    QCOMPARE(panel.rowCount(), 2);
    QCOMPARE(rowText(panel, 0), QStringLiteral("squares|11|0|100|35"));
    QCOMPARE(rowText(panel, 1), QStringLiteral("flat|2|7|7|7"));
    const Color four = paletteColors[4];  // the object's colour: "line 4"
    QCOMPARE(panel.item(0, 0)->foreground().color(),
             QColor(colorRed(four), colorGreen(four), colorBlue(four)));

    // Insert zooms in by a tenth of the width at each side: x 0.98..9.01.
    QTest::keyClick(frame.view(), Qt::Key_Insert);
    QVERIFY(QTest::qWaitFor([&] { return rowText(panel, 0).startsWith("squares|9|"); }, 5000));
    QCOMPARE(rowText(panel, 0), QStringLiteral("squares|9|1|81|32"));
    QCOMPARE(rowText(panel, 1), QStringLiteral("flat|0|||"));  // nothing of it in view

    // A hidden object has no row.
    frame.state().object(1).visible = 0;
    frame.view()->invalidatePlot();
    QVERIFY(QTest::qWaitFor([&] { return panel.rowCount() == 1; }, 5000));

    // Switched off, it follows no more.
    frame.runCommandId(kCmdViewStatistics);
    QVERIFY(frame.statisticsDock()->isHidden());
    QVERIFY(!frame.action(kCmdViewStatistics)->isChecked());
    const int refreshes = panel.refreshes();
    QTest::keyClick(frame.view(), Qt::Key_Home);
    QVERIFY(QTest::qWaitFor([&] { return !frame.view()->plotRepaintPending(); }, 5000));
    QCOMPARE(panel.refreshes(), refreshes);
}

// A data file rewritten while followed: the reload's numbers show without any input.
void TestStatisticsPanel::followsALiveReload() {
    FrameWindow w;
    w.panesToStatusBar();
    w.show();
    const auto write = [&](const char* name, const char* text) {
        QFile file(w.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("d.dat", "0 1\n1 2\n2 6\n");
    write("p.cmd", "plot d.dat t d\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(w.dir.path());  // the command file names its data file relative to it
    w.session.load(w.path("p.cmd").toStdString(), ViewAfterLoad::Full, 0);
    w.frame.runCommandId(kCmdViewStatistics);
    StatisticsPanel& panel = *w.frame.statisticsPanel();
    QVERIFY(
        QTest::qWaitFor([&] { return rowText(panel, 0) == QStringLiteral("d|3|1|6|3"); }, 5000));
    write("d.dat", "0 1\n1 2\n2 6\n3 11\n");
    QVERIFY2(
        QTest::qWaitFor([&] { return rowText(panel, 0) == QStringLiteral("d|4|1|11|5"); }, 5000),
        qPrintable(rowText(panel, 0)));
}

QTEST_MAIN(TestStatisticsPanel)
#include "tst_statistics_panel.moc"
