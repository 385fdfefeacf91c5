#include "ui/qt/child_view.h"

#include <QFileDialog>

#include "cmdfile/load.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/image_invert.h"
#include "platform/qt/qt_canvas.h"
#include "render/overlay.h"
#include "render/render_plot.h"
#include "ui/navigation.h"
#include "ui/navigation_commands.h"
#include "ui/qt/navigation_actions.h"

namespace {

// Label fonts on the screen are bounded by this many pixels (a printed page allows more).
constexpr int kScreenMaxFontHeight = 19;

}  // namespace

// Inverts pixels of the back buffer, which holds what is shown, and has the window show
// them at the next paint without drawing the plot again.
class CChildView::BufferInverter : public PixelInverter {
  public:
    // showChanges false: inside a paint, which shows the whole buffer anyway.
    BufferInverter(CChildView& view, bool showChanges) : view_(view), show_(showChanges) {}

    void invertRect(const Rect& r) override {
        const QRect area = invertImageRect(
            view_.backBuffer_,
            QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) & view_.rect());
        if (show_ && !area.isEmpty()) {
            view_.overlayDirty_ += area;
            view_.update(area);
        }
    }

  private:
    CChildView& view_;
    bool show_;
};

CChildView::CChildView(PlotState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Every paint covers every pixel from the back buffer: no erase beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Moves with no button held feed the size readout and the position Copy reads.
    setMouseTracking(true);
    addNavigationActions(*this);
}

void CChildView::invalidatePlot() {
    plotRepaintPending_ = true;
    update();
}

bool CChildView::ensureBackBuffer(const QRect& client) {
    if (client.isEmpty()) return false;
    if (bufferWidth_ >= client.width() && bufferHeight_ >= client.height()) return true;
    // Grown beyond the buffer: a new one of the client's size, as on the first paint.
    backBuffer_ = QImage(client.width(), client.height(), QImage::Format_RGB32);
    bufferWidth_ = client.width();
    bufferHeight_ = client.height();
    ++bufferAllocations_;
    return true;
}

void CChildView::paintEvent(QPaintEvent* event) {
    const QRect client = rect();
    state_.maxFontHeight = kScreenMaxFontHeight;
    const int allocations = bufferAllocations_;
    if (!ensureBackBuffer(client)) return;
    // A paint asked for only by the cross-hair or band shows the buffer as it is; any other
    // paint (a changed plot, an expose, a resize) draws the plot again.
    const bool overlayOnly = !plotRepaintPending_ && allocations == bufferAllocations_ &&
                             (event->region() - overlayDirty_).isEmpty();
    overlayDirty_ = QRegion();
    if (!overlayOnly) {
        {
            QPainter bufferPainter(&backBuffer_);
            QtCanvas canvas(bufferPainter);
            const Rect area{client.left(), client.top(), client.left() + client.width(),
                            client.top() + client.height()};
            renderPlot(state_, canvas, area);
        }
        plotRepaintPending_ = false;
        ++plotRenders_;
        // The fresh plot lacks a running cross-hair or band: draw it again so that its
        // erasing finds it.
        BufferInverter inverter(*this, false);
        redrawPointerOverlay(pointer_, inverter);
    }
    // The client area is copied; the window clips it to the region being painted.
    QPainter windowPainter(this);
    windowPainter.drawImage(client.topLeft(), backBuffer_, client);
}

void CChildView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        BufferInverter inverter(*this, true);
        if (cancelBand(pointer_, inverter)) {
            pointerButton_ = Qt::NoButton;
            return;
        }
    }
    // Keys of text are their Unicode value; function keys lie far above.
    const int character = key < 0x110000 ? key : 0;
    const int virtualKey = markVirtualKey(character, int(event->nativeScanCode()));
    if (virtualKey != 0 && markKey(state_, markKeys_, virtualKey)) return;
    // The bare modifiers are the view's too: they must not reach the window's defaults.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) return;
    QWidget::keyPressEvent(event);
}

void CChildView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Some systems turn Shift + wheel into a sideways scroll: it is still this wheel.
    const int delta = angle.y() != 0 ? angle.y() : (shift ? angle.x() : 0);
    wheelZoom(state_, wheel_, delta, shift, event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void CChildView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    BufferInverter inverter(*this, true);
    if (event->button() == Qt::RightButton && cancelBand(pointer_, inverter)) {
        pointerButton_ = Qt::NoButton;
        return;
    }
    if (pointer_.pointerMode != kPointerIdle) return;  // one tool at a time
    int mode;
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier)) {
        mode = kPointerBand;
    } else if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        // The lines are drawn over what is shown: over a plot about to change they would be
        // drawn over the wrong picture.
        if (plotRepaintPending_) return;
        const bool alt = event->modifiers().testFlag(Qt::AltModifier);
        mode = event->button() == Qt::MiddleButton || alt ? kPointerPan : kPointerCrossHair;
    } else {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus();
    pointerButton_ = event->button();
    startPointer(state_, pointer_, inverter, mode, at.x(), at.y());
}

void CChildView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    BufferInverter inverter(*this, true);
    movePointer(state_, pointer_, inverter, at.x(), at.y());
}

void CChildView::mouseReleaseEvent(QMouseEvent* event) {
    if (pointer_.pointerMode == kPointerIdle || event->button() != pointerButton_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    BufferInverter inverter(*this, true);
    pointerButton_ = Qt::NoButton;
    releasePointer(state_, pointer_, inverter, at.x(), at.y());
}

void CChildView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    centreAt(state_, at.x(), at.y());
}

void CChildView::onCopy() {
    host().setClipboardText(copyXText(state_, pointer_.lastMouseX));
}

void CChildView::onNavigationCommand(int commandId) {
    runNavigationCommand(state_, commandId);
}

void CChildView::onFileOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open File"), QString::fromStdString(state_.commandFileName));
    if (path.isEmpty()) return;  // cancelled: nothing changes
    loadCommandFile(state_, path.toStdString(), 1);
}

void CChildView::onReload() {
    if (state_.commandFileName.empty()) return;
    // The result is not used: `exit` and `usage` do not end the program on a reload.
    loadCommandFile(state_, state_.commandFileName, 0);
}

void CChildView::onFilePrint() {
    printPlot(state_, false, window()->windowTitle().toStdString());
    update();  // the printed page left its layout in the state; the next paint restores it
}
