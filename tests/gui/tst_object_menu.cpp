// The plot view's context menu as built from the plot state: object entries in their colours,
// submenus of 35, and the four commands, each entry carrying its own command id; in the
// window, led by the way back to a hidden menu bar.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>
#include <fstream>
#include <memory>

#include "gui/frame_window.h"
#include "model/plot_state.h"
#include "support/on_modal.h"
#include "ui/commands.h"
#include "ui/object_list.h"
#include "ui/qt/object_menu.h"
#include "ui/qt/user_menu.h"

namespace {

std::unique_ptr<PlotState> stateWith(int objects) {
    auto state = std::make_unique<PlotState>();
    state->objectCount = objects;
    for (int i = 0; i < objects; ++i) {
        state->object(i).title = "obj" + std::to_string(i);
        state->object(i).color = makeColor(i % 256, 100, 200);
    }
    return state;
}

// The ids of a menu's entries in order: -1 for a separator, -2 for a submenu.
QList<int> idsOf(const QMenu& menu) {
    QList<int> ids;
    for (QAction* a : menu.actions())
        ids << (a->isSeparator() ? -1 : a->menu() ? -2 : CUserMenu::entryId(a));
    return ids;
}

// A right click on the plot view at (x, y); the menu it opens is driven from a timer.
void rightClickPlot(CChildView* view, int x, int y) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(x, y),
                            view->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(view, &click);
}

// A popup's entries: "-" for a separator, the text of an action of the window, the command id
// of an entry of the menu's own.
QStringList entriesOf(const QMenu* menu, const CMainFrame& frame) {
    QStringList entries;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            entries << QStringLiteral("-");
        else if (frame.actions().contains(a))
            entries << a->text();
        else
            entries << QString::number(CUserMenu::entryId(a));
    }
    return entries;
}

}  // namespace

class TestObjectMenu : public QObject {
    Q_OBJECT

  private slots:
    void noObjectsLeaveTheSeparatorAndTheCommands() {
        auto state = stateWith(0);
        CUserMenu menu;
        fillObjectMenu(menu, *state);
        QCOMPARE(idsOf(menu), (QList<int>{-1, 32762, 32761, 32766, 32765}));
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions[1]->text(), QStringLiteral("Hide All Objects"));
        QCOMPARE(actions[2]->text(), QStringLiteral("Show All Objects"));
        QCOMPARE(actions[3]->text(), QStringLiteral("Full Select List..."));
        QCOMPARE(actions[4]->text(), QStringLiteral("Add Object..."));
    }

    void fortyObjectsGiveThirtyFourEntriesAndOneSubmenu() {
        auto state = stateWith(40);
        CUserMenu menu;
        fillObjectMenu(menu, *state);
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions.size(), 34 + 1 + 1 + 4);
        for (int i = 0; i < 34; ++i) {
            QCOMPARE(CUserMenu::entryId(actions[i]), objectCommandId(i));
            QVERIFY(menu.isOwnerDrawn(actions[i]));
        }
        QCOMPARE(menu.lookOf(actions[7]).color, makeColor(7, 100, 200));
        QCOMPARE(menu.lookOf(actions[7]).text, std::string("obj7"));
        QMenu* sub = actions[34]->menu();
        QVERIFY(sub);
        QCOMPARE(sub->title(), QStringLiteral("34 -> 39"));
        QCOMPARE(idsOf(*sub),
                 (QList<int>{objectCommandId(34), objectCommandId(35), objectCommandId(36),
                             objectCommandId(37), objectCommandId(38), objectCommandId(39)}));
    }

    // Every one of 500 objects has an entry drawn like the others, and the last one names
    // object 499, not another command.
    void fiveHundredObjectsAllHaveWorkingEntries() {
        auto state = stateWith(500);
        state->object(499).visible = 0;
        CUserMenu menu;
        fillObjectMenu(menu, *state);
        QList<int> seen;
        QStringList titles;
        for (QAction* a : menu.actions()) {
            if (QMenu* sub = a->menu()) {
                titles << sub->title();
                auto* userSub = qobject_cast<CUserMenu*>(sub);
                QVERIFY(userSub);
                for (QAction* e : sub->actions()) {
                    QVERIFY(userSub->isOwnerDrawn(e));
                    seen << objectIndexOfCommand(CUserMenu::entryId(e));
                }
                if (sub->title() == QStringLiteral("476 -> 499")) {
                    QAction* last = sub->actions().last();
                    QCOMPARE(userSub->lookOf(last).text, std::string("obj499  off"));
                }
            } else if (!a->isSeparator() && objectIndexOfCommand(CUserMenu::entryId(a)) >= 0) {
                seen << objectIndexOfCommand(CUserMenu::entryId(a));
            }
        }
        QCOMPARE(seen.size(), 500);
        for (int i = 0; i < 500; ++i)
            QCOMPARE(seen[i], i);
        QCOMPARE(titles.size(), 14);
        QCOMPARE(titles.first(), QStringLiteral("21 -> 55"));
        QCOMPARE(titles.last(), QStringLiteral("476 -> 499"));
    }

    // Regression: with the tool bar and the menu bar both hidden, no right click offered the
    // menu bar back (only Ctrl+Shift+M, named in the hidden menu). The plot's menu now leads
    // with "Show Menu Bar" while the menu bar is hidden, and is as before while it shows.
    void hiddenMenuBarIsOfferedAtTheTopOfThePlotMenu() {
        FrameWindow w;
        const QString cmd = w.path("two.cmd");
        std::ofstream(cmd.toStdString()) << "plot embeded\n0 0\n1 1\nend\nplot embeded\n2 2\nend\n";
        w.session.load(cmd.toStdString(), ViewAfterLoad::Full);
        w.show();
        w.frame.runCommandId(kCmdViewToolBar);
        w.frame.runCommandId(kCmdToggleMenuBar);
        QVERIFY(!w.frame.toolBar()->isVisible());
        QVERIFY(w.frame.menuHidden());

        const QString obj0 = QString::number(objectCommandId(0));
        const QString obj1 = QString::number(objectCommandId(1));
        const QStringList commands{"-", "32762", "32761", "32766", "32765"};
        QStringList seen;
        onPopup([&](QMenu* menu) {
            seen = entriesOf(menu, w.frame);
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        rightClickPlot(w.frame.view(), 50, 50);
        QCOMPARE(seen, QStringList({"Show Menu Bar", "-", obj0, obj1}) + commands);
        QVERIFY(!w.frame.menuHidden());
        QVERIFY(w.frame.menuBar()->isVisible());
        // Choosing it did nothing else: both objects are still shown.
        QVERIFY(w.session.state().object(0).visible && w.session.state().object(1).visible);

        onPopup([&](QMenu* menu) {
            seen = entriesOf(menu, w.frame);
            menu->close();
        });
        rightClickPlot(w.frame.view(), 50, 50);
        QCOMPARE(seen, QStringList({obj0, obj1}) + commands);
        QVERIFY(!w.frame.menuHidden());
    }
};

QTEST_MAIN(TestObjectMenu)
#include "tst_object_menu.moc"
