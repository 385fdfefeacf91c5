#include "frame/main_frame.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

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
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    openAction_ = file->addAction(QStringLiteral("Open File..."));
    openAction_->setShortcut(QKeySequence::Open);
    openAction_->setStatusTip(QStringLiteral("open file"));
    connect(openAction_, &QAction::triggered, view_, &CChildView::onFileOpen);

    reloadAction_ = file->addAction(QStringLiteral("Reload Command File"));
    reloadAction_->setShortcut(QKeySequence(Qt::Key_F5));
    reloadAction_->setStatusTip(QStringLiteral("Reload CMD file."));
    connect(reloadAction_, &QAction::triggered, view_, &CChildView::onReload);

    printAction_ = file->addAction(QStringLiteral("Print..."));
    printAction_->setShortcut(QKeySequence::Print);
    printAction_->setStatusTip(QStringLiteral("Print the current view."));
    connect(printAction_, &QAction::triggered, view_, &CChildView::onFilePrint);

    file->addSeparator();
    QAction* exitAction = file->addAction(QStringLiteral("E&xit"));
    exitAction->setStatusTip(QStringLiteral("Quit the application"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
}

void CMainFrame::createToolBar() {
    // Nothing yet: the window has no tool bar so far.
}

void CMainFrame::createStatusBar() {
    // Nothing yet: the window has no status bar so far.
}
