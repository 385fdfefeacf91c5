#include "frame/main_frame.h"

#include "model/plot_state.h"
#include "ui/qt/child_view.h"

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

}  // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), state_(std::make_unique<PlotState>()) {
    setWindowTitle(QStringLiteral("vexil  Version 1.21"));
    view_ = new CChildView(*state_, this);
    setCentralWidget(view_);
    createMenuBar();
    createToolBar();
    createStatusBar();
    resize(kDefaultWidth, kDefaultHeight);
    view_->setFocus();
}

CMainFrame::~CMainFrame() {
    // The view refers to the state: it goes first.
    delete view_;
    view_ = nullptr;
}

void CMainFrame::createMenuBar() {
    // Nothing yet: the window has no menu bar so far.
}

void CMainFrame::createToolBar() {
    // Nothing yet: the window has no tool bar so far.
}

void CMainFrame::createStatusBar() {
    // Nothing yet: the window has no status bar so far.
}
