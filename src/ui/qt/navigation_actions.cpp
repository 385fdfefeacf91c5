/*
 * Attaches keyboard shortcuts to the plot view. Each row of kKeyRows becomes a QAction owned by
 * the view whose trigger calls onNavigationCommand with the row's id, and Ctrl+C triggers onCopy.
 */
#include "ui/qt/navigation_actions.h"

#include <QAction>
#include <QKeySequence>

#include "ui/navigation_commands.h"
#include "ui/qt/child_view.h"

namespace {

struct KeyRow {
    int commandId;
    QKeyCombination keys;
};

// Alt on an arrow key gives the base command id + 1, and Ctrl gives + 2. PageUp shares Ctrl+Up's
// id and PageDown shares Ctrl+Down's, so for example both Ctrl+Left and nothing else map to
// kCmdMoveLeft + 2.
const KeyRow kKeyRows[] = {
    {kCmdFullView, Qt::Key_Home},
    {kCmdZoomIn, Qt::Key_Insert},
    {kCmdZoomOut, Qt::Key_Delete},
    {kCmdZoomXIn, Qt::CTRL | Qt::Key_Insert},
    {kCmdZoomXOut, Qt::CTRL | Qt::Key_Delete},
    {kCmdZoomYTopIn, Qt::SHIFT | Qt::Key_Insert},
    {kCmdZoomYTopOut, Qt::SHIFT | Qt::Key_Delete},
    {kCmdMoveLeft, Qt::Key_Left},
    {kCmdMoveLeft + 1, Qt::ALT | Qt::Key_Left},
    {kCmdMoveLeft + 2, Qt::CTRL | Qt::Key_Left},
    {kCmdMoveRight, Qt::Key_Right},
    {kCmdMoveRight + 1, Qt::ALT | Qt::Key_Right},
    {kCmdMoveRight + 2, Qt::CTRL | Qt::Key_Right},
    {kCmdMoveUp, Qt::Key_Up},
    {kCmdMoveUp + 1, Qt::ALT | Qt::Key_Up},
    {kCmdMoveUp + 2, Qt::CTRL | Qt::Key_Up},
    {kCmdMoveUp + 2, Qt::Key_PageUp},
    {kCmdMoveDown, Qt::Key_Down},
    {kCmdMoveDown + 1, Qt::ALT | Qt::Key_Down},
    {kCmdMoveDown + 2, Qt::CTRL | Qt::Key_Down},
    {kCmdMoveDown + 2, Qt::Key_PageDown},
};

}  // namespace

void addNavigationActions(CChildView& view) {
    for (const KeyRow& row : kKeyRows) {
        // Parented to the view, so it is deleted with it.
        auto* action = new QAction(&view);
        action->setShortcut(QKeySequence(row.keys));
        // Fires whenever the view's window is active, not only while the view has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = row.commandId;
        // id is captured by value, and the view is the connection's context, so the connection
        // ends when the view is destroyed.
        QObject::connect(action, &QAction::triggered, &view,
                         [&view, id] { view.onNavigationCommand(id); });
        // A QAction's shortcut only works once the action is added to a widget.
        view.addAction(action);
    }
    auto* copy = new QAction(&view);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(copy, &QAction::triggered, &view, &CChildView::onCopy);
    view.addAction(copy);
}
