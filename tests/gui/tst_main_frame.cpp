// The main window offscreen: its menus, tool bar, status bar, shortcuts and closing.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "app/session.h"
#include "frame/main_frame.h"
#include "gui/frame_window.h"
#include "gui/no_printers.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/close_on_signals.h"
#include "platform/qt/qt_host.h"
#include "support/on_modal.h"
#include "ui/commands.h"
#include "ui/qt/child_view.h"
#include "ui/qt/max_ceil_floor_dialog.h"
#include "ui/qt/user_menu.h"

namespace {

void writeFile(const QString& path, const std::string& content) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << content;
}

std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The texts of a menu's entries, separators as "-", mnemonics kept.
QStringList entryTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QMenu* topMenu(CMainFrame& frame, const QString& title) {
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == title) return a->menu();
    return nullptr;
}

// A frame served by a Qt host, shown and exposed, as the program runs it.
struct Window : FrameWindow {
    Window() {
        panesToStatusBar();
        show();
        frame.activateWindow();
        frame.view()->setFocus();
    }
};

}  // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
    NoPrinters noPrinters_;  // before the first test asks for printers

  private slots:
    void menusInOrder();
    void oneActionPerCommand();
    void toolBarButtonsAndTips();
    void statusPanes();
    void promptsInTheMessagePane();
    void viewToggles();
    void hideAndShowTheMenuBar();
    void shortcutsWorkWithTheMenuBarHidden();
    void desktopKeysShareTheClassicKeysCommands();
    void undoAndRedoKeysWalkTheViews();
    void f1OpensUsageHelpAndCtrlQExits();
    void closingKeepsTheSavedViews();
    void fileSizeSetsThePlotArea();
    void palettePopupStaysInTheViewMenu();
    void terminationSignalClosesLikeTheCloseButton();
    void everyToolBarButtonHasATipAndAPrompt();
    void statusBarOffersTheHiddenMenuBar();
    void ceilingAndFloorShowInTheirPane();
    void printToFileProposesTheCommandFileName();
};

void TestMainFrame::menusInOrder() {
    Window w;
    QStringList titles;
    for (QAction* a : w.frame.menuBar()->actions())
        titles << a->text();
    // Edit (Undo and Redo of the view) and the View menu's zooms came beside the classic
    // entries, which keep their order.
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Help"}));
    QCOMPARE(entryTexts(topMenu(w.frame, "&File")),
             (QStringList{"Open File...", "Recent &Files", "Reload Command File", "Print...",
                          "&Export View...", "&Stop Loading", "-", "E&xit"}));
    QCOMPARE(entryTexts(topMenu(w.frame, "&Edit")), (QStringList{"Undo", "Redo"}));
    QCOMPARE(
        entryTexts(topMenu(w.frame, "&View")),
        (QStringList{"&Toolbar", "&Status Bar", "Hide Menu Bar", "Colors (1-32)", "MaxCeilFloor...",
                     "&Follow File Changes", "Statistics", "Position on Hover", "&Readable Axes",
                     "&Legend", "-", "Zoom In", "Zoom Out", "Full View"}));
    QCOMPARE(entryTexts(topMenu(w.frame, "&Help")),
             (QStringList{"&About vexil...", "Usage Help..."}));
    QCOMPARE(w.frame.action(kCmdFileOpen)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(w.frame.action(kCmdReload)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(w.frame.action(kCmdFilePrint)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

void TestMainFrame::oneActionPerCommand() {
    Window w;
    // The tool bar's Print button and the File menu's entry are one action.
    QAction* print = w.frame.action(kCmdFilePrint);
    QVERIFY(topMenu(w.frame, "&File")->actions().contains(print));
    QVERIFY(w.frame.toolBar()->actions().contains(print));
    // Two keys for one id make one action with both.
    QCOMPARE(w.frame.action(32942)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Down")),
                                  QKeySequence(Qt::Key_PageDown)}));
    // Every shortcut is bound once: an ambiguous key would do nothing.
    QSet<QString> keys;
    for (QAction* a : w.frame.actions())
        for (const QKeySequence& k : a->shortcuts())
            QVERIFY2(!keys.contains(k.toString()), qPrintable(k.toString()));
}

void TestMainFrame::toolBarButtonsAndTips() {
    Window w;
    QStringList tips;
    QStringList prompts;
    int buttons = 0;
    for (QAction* a : w.frame.toolBar()->actions()) {
        if (a->isSeparator()) {
            tips << "-";
            continue;
        }
        ++buttons;
        auto* button = qobject_cast<QToolButton*>(w.frame.toolBar()->widgetForAction(a));
        QVERIFY(button);
        tips << button->toolTip();
        prompts << a->statusTip();
    }
    QCOMPARE(buttons, 15);
    QCOMPARE(tips, (QStringList{"Reload CMD file.",
                                "-",
                                "Print",
                                "-",
                                "Zoom IN  ( INS key )",
                                "Zoom OUT  ( Del Key )",
                                "Full View  ( Home Key )",
                                "-",
                                "Move Up.",
                                "Move Down",
                                "Move Right",
                                "Move Left",
                                "-",
                                "Change DOT size.",
                                "Change Line Width",
                                "Change Grid  Lines",
                                "Toggle Size Circles",
                                "-",
                                "Raise Plot Top",
                                "Lower Plot Top"}));
    QCOMPARE(prompts.first(), QStringLiteral("Reload Command File"));
    QCOMPARE(prompts.at(12), QStringLiteral("Toggle Size Circles"));
    QVERIFY(w.frame.toolBar()->isMovable());
    QCOMPARE(w.frame.toolBar()->allowedAreas(), Qt::AllToolBarAreas);
    QCOMPARE(w.frame.toolBarArea(w.frame.toolBar()), Qt::TopToolBarArea);
}

void TestMainFrame::statusPanes() {
    Window w;
    QCOMPARE(w.frame.paneText(kPaneMessage), QStringLiteral("Ready"));
    w.frame.setPaneText(kPaneXStep, QStringLiteral("0.5 secs"));
    w.frame.setPaneText(kPaneYStep, QStringLiteral("10"));
    w.frame.setPaneText(4711, QStringLiteral("nowhere"));
    QCOMPARE(w.frame.paneText(kPaneXStep), QStringLiteral("0.5 secs"));
    QCOMPARE(w.frame.paneText(kPaneYStep), QStringLiteral("10"));
    QCOMPARE(w.frame.paneText(kPaneMessage), QStringLiteral("Ready"));
    // The step panes are wide enough for their longest texts.
    auto* xPane = w.frame.statusBar()->findChild<QLabel*>(QStringLiteral("xStepPane"));
    auto* yPane = w.frame.statusBar()->findChild<QLabel*>(QStringLiteral("yStepPane"));
    QVERIFY(xPane && yPane);
    QVERIFY(xPane->width() >= xPane->fontMetrics().horizontalAdvance("99999.99999  secs"));
    QVERIFY(yPane->width() >= yPane->fontMetrics().horizontalAdvance("99999.99999 "));
    QVERIFY(xPane->x() > yPane->x());  // y step first, then x step
    // Offscreen the lock states cannot be told: the lock panes are left out, not shown
    // blank for ever.
    QVERIFY(!w.frame.statusBar()->findChild<QLabel*>(QStringLiteral("capsPane")));
}

void TestMainFrame::promptsInTheMessagePane() {
    Window w;
    QStatusTipEvent tip(QStringLiteral("open file"));
    QApplication::sendEvent(&w.frame, &tip);
    QCOMPARE(w.frame.paneText(kPaneMessage), QStringLiteral("open file"));
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(&w.frame, &left);
    QCOMPARE(w.frame.paneText(kPaneMessage), QStringLiteral("Ready"));
}

void TestMainFrame::viewToggles() {
    Window w;
    QAction* toolBar = w.frame.action(kCmdViewToolBar);
    QAction* statusBar = w.frame.action(kCmdViewStatusBar);
    QVERIFY(toolBar->isChecked() && statusBar->isChecked());
    toolBar->trigger();
    QVERIFY(!w.frame.toolBar()->isVisible());
    QVERIFY(!toolBar->isChecked());
    statusBar->trigger();
    QVERIFY(!w.frame.statusBar()->isVisible());
    QVERIFY(!statusBar->isChecked());
    toolBar->trigger();
    statusBar->trigger();
    QVERIFY(w.frame.toolBar()->isVisible() && w.frame.statusBar()->isVisible());
    QVERIFY(toolBar->isChecked() && statusBar->isChecked());
}

void TestMainFrame::hideAndShowTheMenuBar() {
    Window w;
    QAction* toggle = w.frame.action(kCmdToggleMenuBar);
    for (int round = 0; round < 2; ++round) {
        toggle->trigger();
        QVERIFY(w.frame.menuHidden());
        QVERIFY(!w.frame.menuBar()->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Show Menu Bar"));
        // The way back is offered on the tool bar's context menu, at the top.
        std::unique_ptr<QMenu> popup(w.frame.createPopupMenu());
        QCOMPARE(popup->actions().first(), toggle);
        QTest::keyClick(w.frame.view(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w.frame.menuHidden());
        QVERIFY(w.frame.menuBar()->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Hide Menu Bar"));
        std::unique_ptr<QMenu> shown(w.frame.createPopupMenu());
        QVERIFY(!shown->actions().contains(toggle));
    }
}

void TestMainFrame::shortcutsWorkWithTheMenuBarHidden() {
    Window w;
    const QString cmd = w.path("plot.cmd");
    writeFile(cmd, "plot embeded\n0 0\n10 10\nend\n");
    w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
    QCOMPARE(w.session.state().objectCount, 1);
    w.frame.toggleMainMenu();
    writeFile(cmd, "plot embeded\n0 0\n10 10\nend\nplot embeded\n1 1\nend\n");
    QTest::keyClick(w.frame.view(), Qt::Key_F5);
    QCOMPARE(w.session.state().objectCount, 2);
}

namespace {

// Loads a plot of 0..100 on both axes into the window and shows the view x 20..60, y 30..50.
void loadNavigationPlot(Window& w) {
    const QString cmd = w.path("nav.cmd");
    writeFile(cmd, "plot embeded\n0 0\n100 100\nend\n");
    w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
    w.session.state().view = ViewWindow{20, 30, 60, 50};
}

bool sameView(const ViewWindow& a, const ViewWindow& b) {
    return a.xFrom == b.xFrom && a.xTo == b.xTo && a.yFrom == b.yFrom && a.yTo == b.yTo;
}

}  // namespace

// Ctrl+0, Ctrl++ (Ctrl+=, the keypad's plus) and Ctrl+- do what Home, Insert and Delete do,
// through the same action, whose entry in the View menu shows the keys.
void TestMainFrame::desktopKeysShareTheClassicKeysCommands() {
    Window w;
    loadNavigationPlot(w);
    const ViewWindow start = w.session.state().view;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::Key classicKey;
    };
    const Case cases[] = {
        {Qt::Key_0, Qt::ControlModifier, Qt::Key_Home},
        {Qt::Key_Plus, Qt::ControlModifier, Qt::Key_Insert},
        {Qt::Key_Equal, Qt::ControlModifier, Qt::Key_Insert},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Insert},
        {Qt::Key_Minus, Qt::ControlModifier, Qt::Key_Delete},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Delete},
    };
    for (const Case& c : cases) {
        const QString name = QKeySequence(c.key | c.modifiers).toString();
        w.session.state().view = start;
        QTest::keyClick(w.frame.view(), c.classicKey);
        const ViewWindow classic = w.session.state().view;
        QVERIFY2(!sameView(classic, start), qPrintable(name));
        w.session.state().view = start;
        QTest::keyClick(w.frame.view(), c.key, c.modifiers);
        QVERIFY2(sameView(w.session.state().view, classic), qPrintable(name));
    }
    QCOMPARE(w.frame.action(kCmdFullView)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_Home), QKeySequence("Ctrl+0")}));
    QCOMPARE(w.frame.action(kCmdZoomIn)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_Insert), QKeySequence("Ctrl++"),
                                  QKeySequence("Ctrl+=")}));
    QCOMPARE(w.frame.action(kCmdZoomOut)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_Delete), QKeySequence("Ctrl+-")}));
}

// Ctrl+Z and Alt+Backspace undo a change of the view, Ctrl+Shift+Z and Ctrl+Y redo it; the
// Edit menu's entries are greyed while there is nothing to undo or redo.
void TestMainFrame::undoAndRedoKeysWalkTheViews() {
    Window w;
    loadNavigationPlot(w);
    QAction* undo = w.frame.action(kCmdEditUndo);
    QAction* redo = w.frame.action(kCmdEditRedo);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    const ViewWindow start = w.session.state().view;
    QTest::keyClick(w.frame.view(), Qt::Key_Insert);
    const ViewWindow zoomed = w.session.state().view;
    QTest::keyClick(w.frame.view(), Qt::Key_Left);
    const ViewWindow moved = w.session.state().view;
    QVERIFY(undo->isEnabled());  // at once, not only when the menu opens
    QVERIFY(!redo->isEnabled());

    QTest::keyClick(w.frame.view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameView(w.session.state().view, zoomed));
    QVERIFY(redo->isEnabled());
    QTest::keyClick(w.frame.view(), Qt::Key_Backspace, Qt::AltModifier);
    QVERIFY(sameView(w.session.state().view, start));
    QVERIFY(!undo->isEnabled());
    QTest::keyClick(w.frame.view(), Qt::Key_Z, Qt::ControlModifier);  // greyed: nothing
    QVERIFY(sameView(w.session.state().view, start));
    QTest::keyClick(w.frame.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(sameView(w.session.state().view, zoomed));
    QTest::keyClick(w.frame.view(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(sameView(w.session.state().view, moved));
    QVERIFY(!redo->isEnabled());

    // The user's Reload starts anew.
    QTest::keyClick(w.frame.view(), Qt::Key_F5);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

void TestMainFrame::f1OpensUsageHelpAndCtrlQExits() {
    Window w;
    QString title;
    onModal([&title](QDialog* dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keyClick(w.frame.view(), Qt::Key_F1);
    QCOMPARE(title, QStringLiteral("Usage Help"));
    QCOMPARE(w.frame.action(kCmdUsageHelp)->shortcut(), QKeySequence(Qt::Key_F1));

    // Ctrl+Q exits as File > Exit does: the saved views are written, the window goes.
    w.frame.activateWindow();  // offscreen, the window is not given back its activation
    QTRY_VERIFY(w.frame.isActiveWindow());
    w.session.state().marks[3] = ViewMark{1, 1, 2, 3, 4};
    QTest::keyClick(w.frame.view(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!w.frame.isVisible());
    QVERIFY(w.frame.closed());
    QCOMPARE(QString::fromStdString(readFile(w.path("vexil.ini"))),
             QStringLiteral("3:1.000000:2.000000:3.000000:4.000000\n"));
}

void TestMainFrame::closingKeepsTheSavedViews() {
    Window w;
    const QString ini = w.path("vexil.ini");
    w.session.state().marks[1] = ViewMark{1, 1, 2, 3, 4};
    QVERIFY(w.frame.close());
    QCOMPARE(QString::fromStdString(readFile(ini)),
             QStringLiteral("1:1.000000:2.000000:3.000000:4.000000\n"));
}

void TestMainFrame::fileSizeSetsThePlotArea() {
    Window w;
    const QString cmd = w.path("size.cmd");
    writeFile(cmd, "wxsize 999\nwysize 500\nplot embeded\n0 0\n1 1\nend\n");
    w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
    QTRY_COMPARE(w.frame.view()->size(), QSize(999, 500));
    // The bounds are exclusive, and both sides must be given.
    for (const char* text :
         {"wxsize 1000\nwysize 400\n", "wxsize 600\n", "wxsize 50\nwysize 300\n"}) {
        writeFile(cmd, text);
        w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
        QCOMPARE(w.frame.view()->size(), QSize(999, 500));
    }
    writeFile(cmd, "wxsize 51\nwysize 999\n");
    w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
    QTRY_COMPARE(w.frame.view()->height(), 999);
}

// Also: a dialog open at the signal was left waiting, and the program with it.
void TestMainFrame::terminationSignalClosesLikeTheCloseButton() {
    Window w;
    QVERIFY(w.program.closeOnSignals());
    w.session.state().marks[2] = ViewMark{1, 5, 6, 7, 8};
    // A dialog waiting for its answer does not hold the end up (nobody is there to answer
    // it): the signal closes it as Escape would, then the window.
    QDialog dialog(&w.frame);
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, &dialog, &QDialog::accept);  // left open: fail, don't hang
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QTRY_VERIFY(!w.frame.isVisible());
    QCOMPARE(QString::fromStdString(readFile(w.path("vexil.ini"))),
             QStringLiteral("2:5.000000:6.000000:7.000000:8.000000\n"));
}

void TestMainFrame::palettePopupStaysInTheViewMenu() {
    Window w;
    w.frame.attachColorsMenu();
    w.frame.attachColorsMenu();  // built once
    for (int round = 0; round < 2; ++round) {
        QMenu* view = topMenu(w.frame, "&View");
        QCOMPARE(entryTexts(view),
                 (QStringList{"&Toolbar", "&Status Bar", "Hide Menu Bar", "Colors (1-32)",
                              "MaxCeilFloor...", "&Follow File Changes", "Statistics",
                              "Position on Hover", "&Readable Axes", "&Legend", "-", "Zoom In",
                              "Zoom Out", "Full View"}));
        QMenu* palette = view->actions().at(3)->menu();
        QVERIFY(palette);
        QCOMPARE(palette, static_cast<QMenu*>(w.frame.colorsMenu()));
        QCOMPARE(int(palette->actions().size()), 32);
        w.frame.toggleMainMenu();
        w.frame.toggleMainMenu();
    }
}

// Regression: the two plot-top buttons and Toggle Size Circles had no tip and blanked the
// status bar when the mouse came over them. Every button has a tip and a prompt, and the
// prompt is what the message pane shows while the mouse is over the button.
void TestMainFrame::everyToolBarButtonHasATipAndAPrompt() {
    Window w;
    int buttons = 0;
    for (QAction* a : w.frame.toolBar()->actions()) {
        if (a->isSeparator()) continue;
        ++buttons;
        auto* button = qobject_cast<QToolButton*>(w.frame.toolBar()->widgetForAction(a));
        QVERIFY(button);
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(a->statusTip()));
        QVERIFY2(!a->statusTip().isEmpty(), qPrintable(button->toolTip()));
        const QPointF inside(2, 2);
        QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(w.frame.paneText(kPaneMessage), a->statusTip());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(w.frame.paneText(kPaneMessage), QStringLiteral("Ready"));
    }
    QCOMPARE(buttons, 15);
}

// Regression: with the menu bar (and the tool bar) hidden a right click on the status bar
// offered nothing. It now offers "Show Menu Bar" at the top, the one action of the command;
// while the menu bar shows the status bar has no menu, as before.
void TestMainFrame::statusBarOffersTheHiddenMenuBar() {
    Window w;
    auto* pane = w.frame.statusBar()->findChild<QLabel*>(QStringLiteral("messagePane"));
    QVERIFY(pane);
    const auto rightClick = [pane] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                pane->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(pane, &click);
    };
    rightClick();
    QVERIFY(!QApplication::activePopupWidget());

    w.frame.runCommandId(kCmdViewToolBar);
    w.frame.runCommandId(kCmdToggleMenuBar);
    QVERIFY(w.frame.menuHidden());
    rightClick();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QAction* toggle = w.frame.action(kCmdToggleMenuBar);
    QCOMPARE(popup->actions().first(), toggle);
    QCOMPARE(toggle->text(), QStringLiteral("Show Menu Bar"));
    popup->setActiveAction(toggle);
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!w.frame.menuHidden());
    QVERIFY(w.frame.menuBar()->isVisible());
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// Regression: a ceiling or floor hid points with nothing to show that a filter was on. Their
// pane says so while one is set, after the dialog and after every load, and is hidden (the
// bar as it always was) while neither is.
void TestMainFrame::ceilingAndFloorShowInTheirPane() {
    Window w;
    auto* pane = w.frame.statusBar()->findChild<QLabel*>(QStringLiteral("ceilingFloorPane"));
    QVERIFY(pane);
    QVERIFY(!pane->isVisible());
    const auto enter = [&w](const char* ceiling, const char* floor) {
        onModal([ceiling, floor](QDialog* d) {
            auto* dialog = qobject_cast<DlgMaxCeilFloor*>(d);
            QVERIFY(dialog);
            dialog->ceilingEdit()->setText(QString::fromLatin1(ceiling));
            dialog->floorEdit()->setText(QString::fromLatin1(floor));
            dialog->accept();
        });
        w.frame.runCommandId(kCmdCeilingFloor);
    };
    enter("100", "-999999999");
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->text(), QStringLiteral("Ceil 100"));
    QVERIFY(pane->x() < w.frame.statusBar()->findChild<QLabel*>(QStringLiteral("yStepPane"))->x());
    enter("100", "-5");
    QCOMPARE(pane->text(), QStringLiteral("Ceil 100 Floor -5"));

    // A load keeps them, and says so again; so does Reload.
    const QString cmd = w.path("plot.cmd");
    writeFile(cmd, "plot embeded\n0 0\n200 200\nend\n");
    w.frame.setPaneText(kPaneCeilingFloor, QString());
    w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
    QCOMPARE(pane->text(), QStringLiteral("Ceil 100 Floor -5"));
    QVERIFY(pane->isVisible());
    w.frame.setPaneText(kPaneCeilingFloor, QString());
    w.frame.runCommandId(kCmdReload);
    QCOMPARE(pane->text(), QStringLiteral("Ceil 100 Floor -5"));

    enter("999999999", "-999999999");
    QVERIFY(!pane->isVisible());
    QVERIFY(pane->text().isEmpty());
}

// Regression: Print to File proposed "vexil  Version 1.pdf", the caption cut at the dot of
// its version. It proposes the command file's name with ".pdf", in the file's folder, and
// prints there when accepted.
void TestMainFrame::printToFileProposesTheCommandFileName() {
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    Window w;
    const QString cmd = w.path("day.2.cmd");
    writeFile(cmd, "plot embeded\n0 0\n10 10\nend\n");
    w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
    QString proposed;
    onModal([&proposed](QDialog* d) {
        QVERIFY(qobject_cast<QPrintDialog*>(d));
        auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file);
        proposed = file->text();
        d->accept();
    });
    w.frame.runCommandId(kCmdFilePrint);
    QCOMPARE(proposed, w.path("day.2.pdf"));
    QVERIFY(QFileInfo(w.path("day.2.pdf")).size() > 0);
}

QTEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
