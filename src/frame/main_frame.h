#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
struct PlotState;
class CChildView;

// The one top-level window: it owns the plot state and shows it in the plot view, its
// central widget. Closing it ends the program.
class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    PlotState& state() { return *state_; }
    CChildView* view() const { return view_; }
    QAction* openAction() const { return openAction_; }
    QAction* reloadAction() const { return reloadAction_; }
    QAction* printAction() const { return printAction_; }

  private:
    // The menu bar with its accelerators and the colours popup.
    void createMenuBar();
    // The tool bar, docked at the top.
    void createToolBar();
    // The status bar: the message pane and the grid-step panes.
    void createStatusBar();

    std::unique_ptr<PlotState> state_;
    CChildView* view_ = nullptr;  // owned as the central widget
    QAction* openAction_ = nullptr;
    QAction* reloadAction_ = nullptr;
    QAction* printAction_ = nullptr;
};
