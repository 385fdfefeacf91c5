#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;
class PlotSession;
struct PlotState;
class CChildView;
class CUserMenu;
class StatisticsPanel;
class FileWatch;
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
    QMenu* recentMenu() const { return recentMenu_; }
    // The statistics panel (View > Statistics) and the dock that holds it, beside the plot;
    // hidden until the command shows it.
    StatisticsPanel* statisticsPanel() const { return statisticsPanel_; }
    QDockWidget* statisticsDock() const { return statisticsDock_; }

    // The one action of a command id, shared by menu, tool bar and shortcut; nullptr for an
    // id with none.
    QAction* action(int commandId) const;

    // Carries out a command as the menu, a button or a key would.
    void runCommandId(int commandId);

    // Writes a status-bar pane: 0 the message pane, 32776 the x step, 32777 the y step,
    // kPaneCeilingFloor the ceiling/floor pane, which shows only while its text is not empty.
    // An id that names no pane does nothing.
    void setPaneText(int paneId, const QString& text);
    QString paneText(int paneId) const;

    // The menu bar is taken away and given back by the command "Hide Menu Bar" and its
    // shortcut; the accelerators keep working while it is hidden.
    void toggleMainMenu();
    bool menuHidden() const { return menuHidden_; }

    // Puts the palette popup "Colors (1-32)" into the View menu in place of its entry.
    // Start-up calls it once, after the load, before showing; later calls do nothing.
    void attachColorsMenu();
    CUserMenu* colorsMenu() const { return colorsMenu_; }

    // While a load shows its progress the view shows its last picture, and a request to
    // close stops the load and waits for it to end (the state is half loaded until then).
    void setLoading(bool on);
    // Whether the window was closed (its saved views kept): by a close that went through, or
    // by one asked for during the start-up load, which the window never showed after.
    bool closed() const { return closed_; }
    // Stop Loading (Escape during a load): the load ends at its next block as if its files
    // ended there; the points read so far stay and are drawn, and the message pane says
    // "Loading stopped". Does nothing when no load runs.
    void stopLoading();

    // Bytes came on a stream of the session that stays open; thread-safe (the stream's
    // thread calls it): the take-up runs on the window's thread, as a live reload.
    void streamArrived();
    FileWatch* fileWatch() const { return fileWatch_; }
    // Whether a reload set off by a change must wait: a dialog or menu is open, a pointer
    // tool (drag) runs, or a load is under way.
    bool busyForReload() const;

    // The check marks and enabled states as they are now (before a menu opens).
    void updateCommandStates();
    // Undo and Redo enabled as the view's history allows (after each change of it).
    void updateUndoStates();

    // The context menu of the tool bar and status bar: the bar toggles, and while the menu
    // bar is hidden the entry that shows it again, at the top. The status bar offers it only
    // while the menu bar is hidden; the plot view's own menu then starts with that entry too.
    QMenu* createPopupMenu() override;

  protected:
    bool event(QEvent* event) override;
    // Files dropped on the window open as Open File opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void createActions();
    void createMenuBar();
    void createToolBar();
    void createStatusBar();
    void createStatisticsDock();
    // Shows or hides the statistics dock as the session's choice says.
    void showStatisticsAsChosen();
    // Fills File > Recent Files from the session's list as it is now.
    void fillRecentMenu();
    // The commands the window carries out itself: Exit, the bar toggles, the menu bar.
    void runFrameCommand(int commandId);
    // After each change of the session (PlotSession::onChanged: a load of any kind ended):
    // the entries greyed during it come back, and a close asked for during it is carried out.
    // The one place a deferred close happens.
    void afterSessionChanged();
    // Whether a close was asked for during a load; clears the request.
    bool takePendingClose();

    PlotSession& session_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<ViewInput> input_;
    CChildView* view_ = nullptr;  // owned as the central widget
    QToolBar* toolBar_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    CUserMenu* colorsMenu_ = nullptr;  // owned as a child of the window
    QLabel* messagePane_ = nullptr;
    QLabel* yStepPane_ = nullptr;
    QLabel* xStepPane_ = nullptr;
    QLabel* ceilingFloorPane_ = nullptr;
    FileWatch* fileWatch_ = nullptr;              // owned as a child of the window
    QDockWidget* statisticsDock_ = nullptr;       // owned as a child of the window
    StatisticsPanel* statisticsPanel_ = nullptr;  // owned by the dock
    std::map<int, QAction*> actions_;
    bool menuHidden_ = false;
    bool loading_ = false;
    bool closePending_ = false;
    bool statesForLoad_ = false;  // the entries' states were last set during a load
    bool closed_ = false;
    int changeListener_ = 0;
};
