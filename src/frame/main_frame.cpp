#include "frame/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <string>
#include <vector>

#include "app/recent_files.h"
#include "app/session.h"
#include "frame/colors_menu.h"
#include "frame/file_watch.h"
#include "frame/load_progress.h"
#include "frame/lock_key_panes.h"
#include "frame/stale_reread.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/close_on_signals.h"
#include "platform/qt/paths.h"
#include "ui/commands.h"
#include "ui/file_drop.h"
#include "ui/qt/child_view.h"
#include "ui/qt/icons.h"
#include "ui/qt/input_translation.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/statistics_panel.h"
#include "ui/qt/user_menu.h"
#include "ui/view_input.h"
#include "util/version.h"

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// The idle text of the message pane.
const char* const kReady = "Ready";
// The step panes are as wide as these texts.
const char* const kYStepWidthText = "99999.99999 ";
const char* const kXStepWidthText = "99999.99999  secs";

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

// The local files among the URLs of a drag, in their order, as the bytes of their paths.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(localPathOf(url));
    return paths;
}

}  // namespace

CMainFrame::CMainFrame(PlotSession& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      dialogs_(std::make_unique<QtDialogs>(this)),
      input_(std::make_unique<ViewInput>(session, *dialogs_)) {
    setWindowTitle(fromUtf8(kVersionString));
    setWindowIcon(applicationIcon());
    view_ = new CChildView(session_, *input_, this);
    setCentralWidget(view_);
    dialogs_->setMenuOwner(view_);
    // With the menu bar hidden the plot's context menu leads with the way back.
    dialogs_->setMenuLead(
        [this]() -> QAction* { return menuHidden_ ? action(kCmdToggleMenuBar) : nullptr; });
    createActions();
    createMenuBar();
    createToolBar();
    createStatusBar();
    createStatisticsDock();
    resize(kDefaultWidth, kDefaultHeight);
    setAcceptDrops(true);
    view_->setFocus();
    showLoadProgressIn(*this);
    // The watch subscribes to the session's changes before the window: it follows the files of
    // a load before a close asked for during it is carried out.
    fileWatch_ = new FileWatch(
        session_, [this] { return busyForReload(); }, [this] { session_.reloadAfterChange(); },
        this);
    new StaleReread(
        session_, [this] { return busyForReload(); }, [this] { session_.reloadAfterChange(); },
        this);
    changeListener_ = session_.onChanged([this] { afterSessionChanged(); });
    // Undo and Redo follow the history at once: a greyed action's keys do nothing.
    session_.interaction().viewHistory.setListener([this] { updateUndoStates(); });
}

CMainFrame::~CMainFrame() {
    session_.removeChangeListener(changeListener_);
    session_.interaction().viewHistory.setListener(nullptr);
    session_.setProgressListener({});
    // The view refers to the input and the state: it goes first.
    delete view_;
    view_ = nullptr;
}

PlotState& CMainFrame::state() {
    return session_.state();
}

QAction* CMainFrame::action(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::createActions() {
    for (const CommandRow& row : commandRows()) {
        if (row.lastId != row.id) continue;  // a range: entries made by the menu that shows them
        auto* a = new QAction(fromUtf8(row.menuText), this);
        a->setStatusTip(fromUtf8(row.prompt));
        // An empty tip would fall back to the entry's text: a button without a tip shows none.
        a->setToolTip(fromUtf8(row.toolTip));
        QList<QKeySequence> shortcuts;
        for (const KeyChord& key : row.keys)
            if (key.key != kKeyNone) shortcuts.append(toKeySequence(key));
        a->setShortcuts(shortcuts);
        // Window-wide: the keys work with the menu bar hidden and whatever has the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        if (row.checked) a->setCheckable(true);
        if (*row.icon) a->setIcon(vexilIcon(row.icon));
        const int id = row.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommandId(id); });
        addAction(a);
        actions_[id] = a;
    }
    action(kCmdViewToolBar)->setCheckable(true);
    action(kCmdViewStatusBar)->setCheckable(true);
    updateCommandStates();
}

void CMainFrame::createMenuBar() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(action(kCmdFileOpen));
    recentMenu_ = file->addMenu(QStringLiteral("Recent &Files"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &CMainFrame::fillRecentMenu);
    fillRecentMenu();
    file->addAction(action(kCmdReload));
    file->addAction(action(kCmdFilePrint));
    file->addAction(action(kCmdExportView));
    file->addAction(action(kCmdStopLoading));
    file->addSeparator();
    file->addAction(action(kCmdAppExit));

    // Undo and Redo of the view, greyed while there is nothing to undo or redo.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(action(kCmdEditUndo));
    edit->addAction(action(kCmdEditRedo));

    viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu_->addAction(action(kCmdViewToolBar));
    viewMenu_->addAction(action(kCmdViewStatusBar));
    viewMenu_->addAction(action(kCmdToggleMenuBar));
    // The entry that the palette popup takes the place of at start-up.
    viewMenu_->addAction(action(kCmdColorsMenu));
    viewMenu_->addAction(action(kCmdCeilingFloor));
    viewMenu_->addAction(action(kCmdFollowChanges));
    viewMenu_->addAction(action(kCmdViewStatistics));
    viewMenu_->addAction(action(kCmdPositionOnHover));
    viewMenu_->addAction(action(kCmdViewReadableAxes));
    viewMenu_->addAction(action(kCmdViewLegend));
    viewMenu_->addSeparator();
    viewMenu_->addAction(action(kCmdZoomIn));
    viewMenu_->addAction(action(kCmdZoomOut));
    viewMenu_->addAction(action(kCmdFullView));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(action(kCmdAppAbout));
    help->addAction(action(kCmdUsageHelp));

    for (QMenu* menu : {file, edit, viewMenu_, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
}

void CMainFrame::fillRecentMenu() {
    recentMenu_->clear();
    const std::vector<std::string>& files = session_.recentFiles();
    if (files.empty()) {
        recentMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        QAction* a = recentMenu_->addAction(QString::fromStdString(recentMenuText(i, files[i])));
        a->setEnabled(recentFileExists(files[i]));  // a missing file is greyed
        const int id = kCmdRecentFileFirst + static_cast<int>(i);
        connect(a, &QAction::triggered, this, [this, id] { runCommandId(id); });
    }
    recentMenu_->addSeparator();
    recentMenu_->addAction(action(kCmdClearRecentFiles));
}

void CMainFrame::createToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setAccessibleName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : toolBarLayout()) {
        if (id == kCmdNone)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    // The bar and its panes are named for tests and assistive tools: a pane's text changes.
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setAccessibleName(QStringLiteral("Status Bar"));
    messagePane_ = new QLabel(fromUtf8(kReady), bar);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    messagePane_->setAccessibleName(QStringLiteral("Message"));
    messagePane_->setAccessibleDescription(messagePane_->text());
    bar->addWidget(messagePane_, 1);
    // Shown only while a y ceiling or floor is set: the default bar looks as it always did.
    ceilingFloorPane_ = new QLabel(bar);
    ceilingFloorPane_->setObjectName(QStringLiteral("ceilingFloorPane"));
    ceilingFloorPane_->setAccessibleName(QStringLiteral("Ceiling and Floor"));
    ceilingFloorPane_->setFrameShape(QFrame::Panel);
    ceilingFloorPane_->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(ceilingFloorPane_);
    ceilingFloorPane_->hide();
    const QFontMetrics metrics(bar->font());
    const auto stepPane = [&](const char* name, const char* accessibleName, const char* widthText) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QString::fromLatin1(name));
        pane->setAccessibleName(QString::fromLatin1(accessibleName));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMinimumWidth(metrics.horizontalAdvance(fromUtf8(widthText)) +
                              2 * pane->frameWidth() + 4);
        bar->addPermanentWidget(pane);
        return pane;
    };
    yStepPane_ = stepPane("yStepPane", "Y Step", kYStepWidthText);
    xStepPane_ = stepPane("xStepPane", "X Step", kXStepWidthText);
    new LockKeyPanes(bar);  // owned by the bar
}

void CMainFrame::createStatisticsDock() {
    statisticsDock_ = new QDockWidget(QStringLiteral("Statistics"), this);
    statisticsDock_->setObjectName(QStringLiteral("statisticsDock"));
    statisticsDock_->setAccessibleName(QStringLiteral("Statistics Panel"));
    statisticsPanel_ = new StatisticsPanel(session_, statisticsDock_);
    statisticsDock_->setWidget(statisticsPanel_);
    addDockWidget(Qt::RightDockWidgetArea, statisticsDock_);
    statisticsDock_->hide();
    // Closed by its own button: the menu's check mark follows. Hidden only for a moment (the
    // window minimised) it stays chosen.
    connect(statisticsDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible && statisticsDock_->isHidden() && session_.showStatistics()) {
            session_.setShowStatistics(false);
            updateCommandStates();
        }
    });
    // Queued: the view's paint is not made longer by the panel's.
    connect(view_, &CChildView::plotDrawn, statisticsPanel_, &StatisticsPanel::refresh,
            Qt::QueuedConnection);
}

void CMainFrame::showStatisticsAsChosen() {
    if (statisticsDock_->isHidden() == session_.showStatistics())
        statisticsDock_->setVisible(session_.showStatistics());
}

void CMainFrame::setPaneText(int paneId, const QString& text) {
    switch (paneId) {
        case kPaneMessage:
            messagePane_->setText(text);
            // Its accessible name is the pane's; what it says is told to assistive tools here.
            messagePane_->setAccessibleDescription(text);
            break;
        case kPaneYStep:
            yStepPane_->setText(text);
            break;
        case kPaneXStep:
            xStepPane_->setText(text);
            break;
        case kPaneCeilingFloor:
            ceilingFloorPane_->setText(text);
            ceilingFloorPane_->setVisible(!text.isEmpty());
            break;
        default:
            return;  // names no pane
    }
}

QString CMainFrame::paneText(int paneId) const {
    switch (paneId) {
        case kPaneMessage:
            return messagePane_->text();
        case kPaneYStep:
            return yStepPane_->text();
        case kPaneXStep:
            return xStepPane_->text();
        case kPaneCeilingFloor:
            return ceilingFloorPane_->text();
        default:
            return QString();
    }
}

void CMainFrame::runCommandId(int commandId) {
    if (loading_) {  // picked from a menu during a load: only stopping it or closing
        if (commandId == kCmdStopLoading) stopLoading();
        if (commandId == kCmdAppExit) close();
        return;
    }
    // A command that loaded ends in afterSessionChanged.
    if (!runCommand(session_, *dialogs_, commandId)) runFrameCommand(commandId);
    if (commandId == kCmdViewStatistics) {
        showStatisticsAsChosen();
        updateCommandStates();
    }
}

void CMainFrame::afterSessionChanged() {
    if (statesForLoad_) updateCommandStates();
    showStatisticsAsChosen();  // chosen in an earlier run: shown with the first plot
    statisticsPanel_->refresh();
    if (!takePendingClose()) return;
    if (isVisible()) {
        close();
        return;
    }
    // Asked to close (a signal) during the start-up load, before the window was shown: the
    // load was stopped, and the views are kept as a close keeps them, with no one at the screen.
    session_.close(CloseWay::Unattended);
    closed_ = true;
}

void CMainFrame::stopLoading() {
    if (!session_.loadRunning()) return;
    session_.stopLoad();
    setPaneText(kPaneMessage, QStringLiteral("Loading stopped"));
}

void CMainFrame::streamArrived() {
    QMetaObject::invokeMethod(
        this, [this] { fileWatch_->streamGrew(); }, Qt::QueuedConnection);
}

bool CMainFrame::busyForReload() const {
    return loading_ || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           session_.interaction().pointerButton != MouseButton::None;
}

void CMainFrame::attachColorsMenu() {
    if (colorsMenu_) return;  // built once
    colorsMenu_ = createColorsMenu(this);
    QAction* entry = action(kCmdColorsMenu);
    QAction* popup = colorsMenu_->menuAction();
    popup->setText(entry->text());
    viewMenu_->insertAction(entry, popup);
    viewMenu_->removeAction(entry);
}

void CMainFrame::setLoading(bool on) {
    loading_ = on;
    view_->setFrozen(on);
}

bool CMainFrame::takePendingClose() {
    const bool pending = closePending_;
    closePending_ = false;
    return pending;
}

void CMainFrame::runFrameCommand(int commandId) {
    switch (commandId) {
        case kCmdAppExit:
            close();
            break;
        case kCmdStopLoading:
            stopLoading();
            break;
        case kCmdViewToolBar:
            toolBar_->setVisible(!toolBar_->isVisible());
            break;
        case kCmdViewStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            break;
        case kCmdToggleMenuBar:
        case kCmdShowMenuBar:
            toggleMainMenu();
            break;
        default:
            break;  // nobody's: nothing happens
    }
    updateCommandStates();
}

void CMainFrame::toggleMainMenu() {
    menuHidden_ = !menuHidden_;
    menuBar()->setVisible(!menuHidden_);
    updateCommandStates();
}

void CMainFrame::updateCommandStates() {
    // During a load (a menu opened while it runs) only Stop Loading and Exit can be picked.
    statesForLoad_ = session_.loadRunning();
    for (const auto& [id, a] : actions_) {
        const bool enabled = statesForLoad_ ? id == kCmdStopLoading || id == kCmdAppExit
                                            : id != kCmdStopLoading && ::isEnabled(session_, id);
        a->setEnabled(enabled);
        if (a->isCheckable()) a->setChecked(::isChecked(session_, id));
    }
    // The window's own check marks and texts.
    action(kCmdViewToolBar)->setChecked(toolBar_ ? !toolBar_->isHidden() : true);
    action(kCmdViewStatusBar)->setChecked(!statusBar()->isHidden());
    action(kCmdToggleMenuBar)
        ->setText(menuHidden_ ? QStringLiteral("Show Menu Bar") : QStringLiteral("Hide Menu Bar"));
}

void CMainFrame::updateUndoStates() {
    if (statesForLoad_) return;  // a load's greyed entries come back when it ends
    for (int id : {kCmdEditUndo, kCmdEditRedo})
        action(id)->setEnabled(::isEnabled(session_, id));
}

bool CMainFrame::event(QEvent* event) {
    // The message pane shows a highlighted entry's prompt, and "Ready" once it is left.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        messagePane_->setText(tip.isEmpty() ? fromUtf8(kReady) : tip);
        return true;
    }
    return QMainWindow::event(event);
}

QMenu* CMainFrame::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu) menu = new QMenu(this);
    // The way back to a hidden menu bar: right-click the tool bar or the status bar.
    if (menuHidden_) {
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
        menu->insertAction(first, action(kCmdToggleMenuBar));
        menu->insertSeparator(first);
    }
    return menu;
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    QMainWindow::contextMenuEvent(event);  // the tool bar's menu
    if (event->isAccepted() || !menuHidden_) return;
    QWidget* under = childAt(event->pos());
    if (!under || !(under == statusBar() || statusBar()->isAncestorOf(under))) return;
    QMenu* popup = createPopupMenu();
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popup(event->globalPos());
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!loading_ && !localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = localFiles(event->mimeData());
    if (loading_ || paths.empty()) return;
    event->acceptProposedAction();
    openDroppedFiles(session_, paths);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Half loaded (a signal may come while a box of the load waits, outside the progress
    // pump): stop the load and close once it has ended.
    if (loading_ || session_.loadRunning()) {
        closePending_ = true;
        session_.stopLoad();
        event->ignore();
        return;
    }
    // Every way of closing the window keeps the saved views first.
    session_.close(terminationRequested() ? CloseWay::Unattended : CloseWay::ByUser);
    closed_ = true;
    QMainWindow::closeEvent(event);
}
