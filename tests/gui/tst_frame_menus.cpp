// The owner-drawn palette popup, the Help dialogs and the pictures as the main window
// carries them.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "app/session.h"
#include "frame/main_frame.h"
#include "gui/frame_window.h"
#include "input/color.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "support/on_modal.h"
#include "ui/commands.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/child_view.h"
#include "ui/qt/usage_help_dialog.h"
#include "ui/qt/user_menu.h"

namespace {

// Checks the main window's menus and tool bar as a shown frame window carries them: the palette
// submenu under View, the Help commands and the tool bar pictures. Each test builds a Window,
// which attaches the colors menu before showing itself. viewMenu and colorsMenu then find the
// menus by their exact action text, so a renamed entry makes them return null and the test fail.
// The Help commands run by command id while onModal acts on the dialog each one opens, so the
// modal run returns instead of waiting for a user.
struct Window : FrameWindow {
    Window() {
        frame.attachColorsMenu();  // as start-up does, after the load and before the show
        show();
    }
};

// Matches the text with its ampersand mnemonic; null when the menu bar holds no such entry.
QMenu* viewMenu(CMainFrame& frame) {
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == QStringLiteral("&View")) return a->menu();
    return nullptr;
}

// Null when the View menu or its palette entry is missing, or when that entry's submenu is not a
// CUserMenu.
CUserMenu* colorsMenu(CMainFrame& frame) {
    QMenu* view = viewMenu(frame);
    if (!view) return nullptr;
    for (QAction* a : view->actions())
        if (a->text() == QStringLiteral("Colors (1-32)"))
            return qobject_cast<CUserMenu*>(a->menu());
    return nullptr;
}

}  // namespace

class TestFrameMenus : public QObject {
    Q_OBJECT

  private slots:
    void paletteStaysInTheViewMenuAfterHideAndShow() {
        Window w;
        CUserMenu* colors = colorsMenu(w.frame);
        QVERIFY(colors);
        QCOMPARE(colors->actions().size(), 32);
        // The action at index 2 must show paletteColors[3], so the actions run one place behind
        // the palette table.
        QCOMPARE(colors->lookOf(colors->actions().at(2)).color, paletteColors[3]);
        // Hiding and showing the main menu three times must leave the very same submenu object,
        // compared by pointer, with all 32 entries.
        for (int i = 0; i < 3; ++i) {
            w.frame.toggleMainMenu();
            w.frame.toggleMainMenu();
        }
        QCOMPARE(colorsMenu(w.frame), colors);
        QCOMPARE(colors->actions().size(), 32);
    }

    void helpCommandsOpenTheirDialogs() {
        Window w;
        bool sawAbout = false;
        // The callback records the dialog's type and presses Escape to close it, which lets
        // runCommandId return.
        onModal([&sawAbout](QDialog* d) {
            sawAbout = qobject_cast<AboutDialog*>(d) != nullptr;
            QTest::keyClick(d, Qt::Key_Escape);
        });
        w.frame.runCommandId(kCmdAppAbout);
        QVERIFY(sawAbout);

        bool sawUsage = false;
        onModal([&sawUsage](QDialog* d) {
            sawUsage = qobject_cast<UsageHelpDialog*>(d) != nullptr;
            // Escape goes to the focused widget, or to the dialog itself when nothing has focus.
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        });
        w.frame.runCommandId(kCmdUsageHelp);
        QVERIFY(sawUsage);
        // Once both dialogs are closed, no modal widget may remain open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void everyToolBarButtonHasAPicture() {
        Window w;
        int buttons = 0;
        // Separators are skipped. Each other action must render a 16-pixel pixmap, and its tool
        // tip names the one that fails.
        for (QAction* a : w.frame.toolBar()->actions()) {
            if (a->isSeparator()) continue;
            ++buttons;
            QVERIFY2(!a->icon().pixmap(16, 16).isNull(), qPrintable(a->toolTip()));
        }
        QCOMPARE(buttons, 15);
    }
};

QTEST_MAIN(TestFrameMenus)
#include "tst_frame_menus.moc"
