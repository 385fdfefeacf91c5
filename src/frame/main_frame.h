#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class PlotSession;
struct PlotState;
class CChildView;
class QtDialogs;
class ViewInput;

// The one top-level window: menu bar, tool bar, status bar and the plot view as its central
// widget. It shows the session it is given (owned by main) and carries out the commands of
// the command table: every command goes to the view's handler first, and only an id the
// view does not handle is carried out by the window itself. Closing it keeps the saved views
// and ends the program.
class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(PlotSession& session, QWidget* parent = nullptr);
    ~CMainFrame() override;

    PlotSession& session() { return session_; }
    PlotState& state();
    CChildView* view() const { return view_; }
    QToolBar* toolBar() const { return toolBar_; }

    // The one action of a command id, shared by menu, tool bar and shortcut; nullptr for an
    // id with none.
    QAction* action(int commandId) const;

    // Carries out a command as the menu, a button or a key would.
    void runCommandId(int commandId);

    // Writes a status-bar pane: 0 the message pane, 32776 the x step, 32777 the y step.
    // An id that names no pane does nothing.
    void setPaneText(int paneId, const QString& text);
    QString paneText(int paneId) const;

    // The menu bar is taken away and given back by the command "Hide Menu Bar" and its
    // shortcut; the accelerators keep working while it is hidden.
    void toggleMainMenu();
    bool menuHidden() const { return menuHidden_; }

    // The check marks and enabled states as they are now (before a menu opens).
    void updateCommandStates();

    // The context menu of the tool bar and status bar: the bar toggles, and while the menu
    // bar is hidden the entry that shows it again, at the top.
    QMenu* createPopupMenu() override;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createActions();
    void createMenuBar();
    void createToolBar();
    void createStatusBar();
    // The commands the window carries out itself: Exit, the bar toggles, the menu bar.
    void runFrameCommand(int commandId);

    PlotSession& session_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<ViewInput> input_;
    CChildView* view_ = nullptr;  // owned as the central widget
    QToolBar* toolBar_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* yStepPane_ = nullptr;
    QLabel* xStepPane_ = nullptr;
    std::map<int, QAction*> actions_;
    bool menuHidden_ = false;
};
