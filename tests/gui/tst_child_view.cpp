// The main frame with its plot view, offscreen, and the Qt host that serves them.

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "frame/main_frame.h"
#include "gui/no_printers.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "support/scripted_dialogs.h"
#include "ui/qt/child_view.h"
#include "ui/view_input.h"

namespace {

// The background an empty plot shows before anything sets it, and the colour of the view's
// outline, as the tests below find them on screen.
constexpr QRgb kDefaultBackground = qRgb(240, 240, 240);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// What a message box looked like when it came up.
struct SeenBox {
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    // How many buttons the box had; buttonText is the first one's label.
    int buttons = 0;
    QString buttonText;
};

// Polls for the modal message box, notes what it shows and clicks its one button.
void answerNextBox(SeenBox& seen) {
    // The box is modal, so the call that shows it blocks. A timer polling from inside the box's
    // event loop is what can see and close it. It has no parent and deletes itself once it has
    // answered, so it must be armed before the box is asked for.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is up and visible, keep polling every 10 ms.
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        seen.seen = true;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        const QList<QAbstractButton*> buttons = box->buttons();
        seen.buttons = int(buttons.size());
        if (!buttons.isEmpty()) {
            seen.buttonText = buttons.first()->text();
            // Clicking the first button closes the box and lets the blocked call return.
            buttons.first()->click();
        }
    });
    timer->start();
}

// The frame, shown and exposed, with its view painted at least once.
struct ShownFrame {
    PlotSession session;
    CMainFrame frame{session};
    ShownFrame() {
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame)) qFatal("the main frame was never exposed");
        // Waits up to 5 s for the first paint, which is when the view allocates its back buffer.
        if (!QTest::qWaitFor([this] { return frame.view()->bufferAllocations() > 0; }, 5000))
            qFatal("the plot view was never painted");
    }
    CChildView& view() { return *frame.view(); }
};

}  // namespace

class TestChildView : public QObject {
    Q_OBJECT
    NoPrinters noPrinters_;  // before the first test asks for printers

  private slots:
    void frameDefaults();
    void emptyPlotIsBackgroundWithBlackOutline();
    void backgroundFollowsTheState();
    void bufferIsReusedGrownAndNeverShrunk();
    void emptyClientAreaPaintsNothing();
    void paintBoundsTheScreenFont();
    void closingTheFrameEndsTheProgram();

    void hostBoxes_data();
    void hostBoxes();
    void hostCaptionAndPaneText();
    void hostWaitCursorNests();
    void hostRepaintsTheView();
    void hostResizesKeepingPosition();
    void hostModifiersAndClipboard();
    void hostPrintingWithoutAPrinterNeverWaits();
    void printDialogCancelledPrintsNothing();
    void hostOutlivesItsWindows();
};

void TestChildView::frameDefaults() {
    PlotSession session;
    CMainFrame frame(session);
    QCOMPARE(frame.windowTitle(), QStringLiteral("vexil  Version 1.21"));
    QCOMPARE(frame.size(), QSize(800, 600));
    QCOMPARE(frame.centralWidget(), static_cast<QWidget*>(frame.view()));
    QCOMPARE(&frame.view()->state(), &frame.state());
    // No paint yet, so no back buffer: both sizes read -1.
    QCOMPARE(frame.view()->bufferWidth(), -1);
    QCOMPARE(frame.view()->bufferHeight(), -1);
}

void TestChildView::emptyPlotIsBackgroundWithBlackOutline() {
    ShownFrame shown;
    CChildView& view = shown.view();
    const QImage shot = view.grab().toImage();
    const int w = view.width(), h = view.height();
    QCOMPARE(shot.size(), QSize(w, h));
    QCOMPARE(shot.pixel(w / 2, h / 2), kDefaultBackground);
    QCOMPARE(shot.pixel(1, 1), kDefaultBackground);
    QCOMPARE(shot.pixel(w - 2, h - 2), kDefaultBackground);
    // The four corners and the middle of each side are black, so the outline runs along the view's
    // outermost pixels; (1, 1) and (w-2, h-2), just inside it, are background.
    for (const QPoint& edge :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0),
          QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
        QCOMPARE(shot.pixel(edge), kBlack);
    // The back buffer holds the same background as the screen.
    QCOMPARE(view.backBuffer().pixel(w / 2, h / 2), kDefaultBackground);
}

void TestChildView::backgroundFollowsTheState() {
    ShownFrame shown;
    CChildView& view = shown.view();
    // Blue in the high byte: a swapped conversion would show red.
    shown.frame.state().backgroundColor = makeColor(10, 20, 200);
    view.repaint();
    QCOMPARE(view.grab().toImage().pixel(view.width() / 2, view.height() / 2), qRgb(10, 20, 200));
}

void TestChildView::bufferIsReusedGrownAndNeverShrunk() {
    ShownFrame shown;
    CChildView& view = shown.view();
    QCOMPARE(view.bufferWidth(), view.width());
    QCOMPARE(view.bufferHeight(), view.height());
    // Every later count is relative to the allocations made by the first paints.
    const int allocations = view.bufferAllocations();

    // Repainting at the same size reuses the buffer.
    view.repaint();
    view.repaint();
    QCOMPARE(view.bufferAllocations(), allocations);

    const QSize first = view.size();
    // A larger window needs one new buffer, sized exactly to the view: 150 wider and 100 taller.
    shown.frame.resize(shown.frame.width() + 150, shown.frame.height() + 100);
    // The resize reaches the view through the event loop, so poll for it.
    QTRY_COMPARE(view.size(), first + QSize(150, 100));
    view.repaint();
    QCOMPARE(view.bufferAllocations(), allocations + 1);
    QCOMPARE(view.bufferWidth(), first.width() + 150);
    QCOMPARE(view.bufferHeight(), first.height() + 100);

    // Smaller in both: the larger buffer stays, and the outline follows the window.
    shown.frame.resize(500, 400);
    QTRY_VERIFY(view.width() < first.width() && view.height() < first.height());
    view.repaint();
    // Shrinking allocates nothing and keeps the buffer's larger size.
    QCOMPARE(view.bufferAllocations(), allocations + 1);
    QCOMPARE(view.bufferWidth(), first.width() + 150);
    QCOMPARE(view.bufferHeight(), first.height() + 100);
    QImage shot = view.grab().toImage();
    // The outline is drawn at the view's new edge, not at the buffer's edge.
    QCOMPARE(shot.pixel(view.width() - 1, view.height() - 1), kBlack);
    QCOMPARE(shot.pixel(view.width() - 2, view.height() - 2), kDefaultBackground);

    // Taller than the buffer but narrower: it grows again.
    const int wider = view.bufferWidth();
    // Adding the buffer's height to the frame's makes the view taller than the buffer, while a
    // width of 500 keeps it narrower than before.
    shown.frame.resize(500, shown.frame.height() + view.bufferHeight());
    QTRY_VERIFY(view.height() > first.height() + 100);
    view.repaint();
    // A buffer too small in either direction is replaced by one sized to the view, so its width
    // drops below the earlier one.
    QCOMPARE(view.bufferAllocations(), allocations + 2);
    QCOMPARE(view.bufferHeight(), view.height());
    QVERIFY(view.bufferWidth() < wider);
    shot = view.grab().toImage();
    QCOMPARE(shot.pixel(view.width() / 2, view.height() - 1), kBlack);
}

void TestChildView::emptyClientAreaPaintsNothing() {
    PlotSession session;
    ScriptedDialogs dialogs;
    ViewInput input(session, dialogs);
    CChildView view(session, input);
    // Empty, zero-width or zero-height areas return false and allocate nothing.
    QVERIFY(!view.ensureBackBuffer(QRect()));
    QVERIFY(!view.ensureBackBuffer(QRect(0, 0, 0, 50)));
    QVERIFY(!view.ensureBackBuffer(QRect(0, 0, 50, 0)));
    QCOMPARE(view.bufferAllocations(), 0);
    QCOMPARE(view.bufferWidth(), -1);
    QVERIFY(view.ensureBackBuffer(QRect(0, 0, 30, 20)));
    // An empty area after a real one still returns false, but the buffer already made is kept.
    QVERIFY(!view.ensureBackBuffer(QRect()));
    QCOMPARE(view.bufferAllocations(), 1);
    QCOMPARE(view.bufferWidth(), 30);
}

void TestChildView::paintBoundsTheScreenFont() {
    ShownFrame shown;
    shown.view().repaint();
    // After a paint the layout's cap on font height is 19, and the font height chosen stays within
    // it.
    QCOMPARE(shown.view().layout().maxFontHeight, 19);
    QVERIFY(shown.view().layout().fontHeight <= 19);
}

// The application's event loop ends when the frame is closed (a second timer stops a loop
// that would not end, so that a fault fails here instead of hanging).
void TestChildView::closingTheFrameEndsTheProgram() {
    ShownFrame shown;
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // Zero delay: the close runs only once exec below has started the loop.
    QTimer::singleShot(0, &shown.frame, [&shown] { shown.frame.close(); });
    QTimer guard;
    guard.setSingleShot(true);
    // If closing fails to end the loop, the guard ends it after 10 s with 2, which the comparison
    // with 0 turns into a failure.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!shown.frame.isVisible());
    // The loop ended through the last window closing, and that signal came exactly once.
    QCOMPARE(lastClosed.count(), 1);
}

void TestChildView::hostBoxes_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("text");
    // Each row gives the box kind (true: warning, false: plain) and its text: a multi-line
    // message, a short plain one, and one with a percent sign, tags and a non-ASCII letter, which
    // must all reach the box unchanged.
    QTest::newRow("warning") << true
                             << QStringLiteral(
                                    "Invalid time entry:  12 \nFile: 'plot.cmd'  Line 7\n");
    QTest::newRow("plain") << false << QStringLiteral("Nothing to print.");
    QTest::newRow("percent and markup kept") << true << QStringLiteral("50% <b>x</b> 'ü'");
}

void TestChildView::hostBoxes() {
    QFETCH(bool, warning);
    QFETCH(QString, text);
    ShownFrame shown;
    QtHost host(&shown.frame, shown.frame.view());
    SeenBox seen;
    answerNextBox(seen);
    // The host takes UTF-8 text as a std::string; the box must show it decoded back to the same
    // QString.
    const std::string utf8 = text.toStdString();
    if (warning)
        host.warningBox(utf8);
    else
        host.plainBox(utf8);
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    QCOMPARE(seen.title, QStringLiteral("vexil"));
    QCOMPARE(seen.text, text);
    // Texts quote files and tokens: shown as they stand, never as markup.
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.buttons, 1);
    // remove('&') drops a mnemonic marker the platform may add to the label.
    QCOMPARE(seen.buttonText.remove('&'), QStringLiteral("OK"));
}

void TestChildView::hostCaptionAndPaneText() {
    PlotSession session;
    CMainFrame frame(session);
    QtHost host(&frame, frame.view());
    // The caption arrives as UTF-8 bytes and must show decoded in the title.
    host.setCaption(
        "/data/m\xC3\xBC"
        "ller.cmd  3 Objects");
    QCOMPARE(frame.windowTitle(), QStringLiteral("/data/müller.cmd  3 Objects"));

    host.setPaneText(kPaneXStep, "nowhere yet");  // no handler: nothing happens
    std::vector<std::pair<int, std::string>> panes;
    // The handler records each pane id and text it is given.
    host.setPaneTextHandler([&](int id, const std::string& t) { panes.emplace_back(id, t); });
    host.setPaneText(kPaneXStep, "0.5");
    host.setPaneText(kPaneMessage, "x 1 y 2");
    // Two, not three: the text set before any handler was installed is never delivered later.
    QCOMPARE(int(panes.size()), 2);
    QCOMPARE(panes[0].first, int(kPaneXStep));
    QCOMPARE(panes[0].second, std::string("0.5"));
    QCOMPARE(panes[1].first, int(kPaneMessage));
}

void TestChildView::hostWaitCursorNests() {
    // There are no windows here; the wait cursor is the application's override cursor, which this
    // test checks directly.
    QtHost host(nullptr, nullptr);
    QVERIFY(!QGuiApplication::overrideCursor());
    host.beginWaitCursor();
    host.beginWaitCursor();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two begins need two ends; after the first end the wait cursor stays.
    host.endWaitCursor();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.endWaitCursor();
    QVERIFY(!QGuiApplication::overrideCursor());

    // An end too many leaves somebody else's cursor alone.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // With its own count at zero the host restores nothing, so the cross cursor set outside it
    // survives.
    host.endWaitCursor();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();

    // A host that goes while the cursor waits takes its cursor with it.
    {
        QtHost leaving(nullptr, nullptr);
        leaving.beginWaitCursor();
        QVERIFY(QGuiApplication::overrideCursor());
    }
    // The leaving host's destructor removed its wait cursor.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestChildView::hostRepaintsTheView() {
    ShownFrame shown;
    QtHost host(&shown.frame, shown.frame.view());
    CChildView& view = shown.view();
    const QPoint middle(view.width() / 2, view.height() / 2);
    shown.frame.state().backgroundColor = makeColor(0, 128, 255);
    // Polls because the repaint may arrive later through the event loop; once it has, the back
    // buffer shows the new colour.
    host.repaintView();
    QTRY_COMPARE(view.backBuffer().pixel(middle), qRgb(0, 128, 255));
}

void TestChildView::hostResizesKeepingPosition() {
    ShownFrame shown;
    QtHost host(&shown.frame, shown.frame.view());
    const QPoint position = shown.frame.pos();
    // The size given is the view's, not the frame's, and the frame's position must stay where it
    // was.
    host.resizeMainWindow(640, 480);
    QTRY_COMPARE(shown.frame.view()->size(), QSize(640, 480));
    QCOMPARE(shown.frame.pos(), position);
    host.resizeMainWindow(0, -5);  // nonsense sizes give the smallest window, not a failure
    QTRY_VERIFY(shown.frame.width() < 640);
}

void TestChildView::hostModifiersAndClipboard() {
    ShownFrame shown;
    QtHost host(&shown.frame, shown.frame.view());
    QVERIFY(!host.shiftDown() && !host.controlDown() && !host.altDown());
    QWindow* window = shown.frame.windowHandle();
    // Each key event carries the modifier state the host must report; polling allows for delivery
    // through the event loop.
    QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    QTRY_VERIFY(host.shiftDown());
    QVERIFY(!host.controlDown());
    QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
    QTRY_VERIFY(!host.shiftDown());
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier | Qt::AltModifier);
    QTRY_VERIFY(host.controlDown() && host.altDown());
    QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);

    // Text set through the host reaches the system clipboard as given.
    host.setClipboardText("/12:34:56");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/12:34:56"));
}

// Direct printing asks nothing: with no printer set up it reports at once that the job
// could not start, instead of waiting on a dialog nobody can answer.
void TestChildView::hostPrintingWithoutAPrinterNeverWaits() {
    // Holds only because NoPrinters pointed the print system at a server that never exists.
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    QtHost host(nullptr, nullptr);
    int pages = 0;
    const PageDrawer drawer = [&](Canvas&, int, int) { ++pages; };
    // The first argument, true, asks for direct printing; the page drawer must never be called.
    QCOMPARE(host.printPage(true, "vexil", "", drawer), PrintStatus::CouldNotStart);
    QCOMPARE(pages, 0);
}

// From the menu the print dialog comes up; cancelling it prints nothing and says nothing.
void TestChildView::printDialogCancelledPrintsNothing() {
    QtHost host(nullptr, nullptr);
    bool sawDialog = false;
    // The same polling as answerNextBox, but for any modal dialog: the print dialog is rejected,
    // as a user's Cancel would do.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &sawDialog] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        sawDialog = true;
        dialog->reject();
    });
    timer->start();
    int pages = 0;
    const PageDrawer drawer = [&](Canvas&, int, int) { ++pages; };
    // false goes through the dialog; its rejection gives Cancelled and no page.
    QCOMPARE(host.printPage(false, "vexil", "", drawer), PrintStatus::Cancelled);
    QVERIFY(sawDialog);
    QCOMPARE(pages, 0);
}

void TestChildView::hostOutlivesItsWindows() {
    PlotSession session;
    auto frame = std::make_unique<CMainFrame>(session);
    QtHost host(frame.get(), frame->view());
    // The frame and its view are destroyed while the host still points at them; every call below
    // must still return normally.
    frame.reset();
    host.setCaption("gone");
    host.repaintView();
    host.resizeMainWindow(300, 200);
    // A box with no main window still comes up, on its own.
    SeenBox seen;
    answerNextBox(seen);
    // With no main window the box has no parent, but it is still shown and answered.
    host.warningBox("no window");
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("vexil"));
}

// Makes the QApplication every test needs, then runs the slots in order.
QTEST_MAIN(TestChildView)
#include "tst_child_view.moc"
