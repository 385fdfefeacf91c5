#include "ui/qt/child_view.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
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
#include "ui/command_target.h"
#include "ui/interaction.h"
#include "ui/pointer_tools.h"
#include "ui/qt/input_translation.h"
#include "ui/view_input.h"

// The shown plot as the pointer tools see it: they invert pixels of the back buffer, which
// holds what is shown, and the window shows them at the next paint without drawing the plot
// again.
class CChildView::Shown : public ShownPlot {
  public:
    explicit Shown(CChildView& view) : view_(view) {}

    void invertRect(const Rect& r) override {
        const QRect logical =
            QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) & view_.rect();
        const int ratio = view_.bufferRatio_;
        QRect area = invertImageRect(view_.backBuffer_,
                                     QRect(logical.topLeft() * ratio, logical.size() * ratio));
        if (ratio != 1) area = logical;
        if (show_ && !area.isEmpty()) {
            view_.overlayDirty_ += area;
            view_.update(area);
        }
    }
    bool repaintPending() const override { return view_.plotRepaintPending_; }

    // Inside a paint, which shows the whole buffer anyway, nothing needs updating.
    bool show_ = true;

  private:
    CChildView& view_;
};

CChildView::CChildView(CommandTarget& session, ViewInput& input, QWidget* parent)
    : QWidget(parent),
      session_(session),
      state_(session.state()),
      input_(input),
      shown_(std::make_unique<Shown>(*this)) {
    session_.interaction().shown = shown_.get();
    // Names by which tests and assistive tools find the view.
    setObjectName(QStringLiteral("plotView"));
    setAccessibleName(QStringLiteral("Plot"));
    // Every paint covers every pixel from the back buffer: no erase beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves with no button held feed the readouts
}

CChildView::~CChildView() {
    if (session_.interaction().shown == shown_.get()) session_.interaction().shown = nullptr;
}

void CChildView::invalidatePlot() {
    plotRepaintPending_ = true;
    update();
}

bool CChildView::ensureBackBuffer(const QRect& client) {
    if (client.isEmpty()) return false;
    // The readable style draws at the screen's device pixels, its pens and fonts scaled by the
    // painter; the default look keeps one buffer pixel a screen pixel, as it always drew.
    const int ratio = session_.plotStyle().readable
                          ? std::max(1, static_cast<int>(std::lround(devicePixelRatioF())))
                          : 1;
    if (ratio == bufferRatio_ && bufferWidth_ >= client.width() && bufferHeight_ >= client.height())
        return true;
    // Grown beyond the buffer: a new one of the client's size, as on the first paint.
    backBuffer_ = QImage(client.width() * ratio, client.height() * ratio, QImage::Format_RGB32);
    backBuffer_.setDevicePixelRatio(ratio);
    bufferRatio_ = ratio;
    bufferWidth_ = client.width();
    bufferHeight_ = client.height();
    ++bufferAllocations_;
    return true;
}

void CChildView::paintEvent(QPaintEvent* event) {
    const QRect client = rect();
    if (frozen_) {
        // The last picture as it was, and the window colour where it does not reach.
        QPainter windowPainter(this);
        windowPainter.fillRect(client, palette().window());
        if (bufferWidth_ > 0) windowPainter.drawImage(QPoint(0, 0), backBuffer_);
        return;
    }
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
            const std::optional<FrameSteps> steps =
                renderPlot(state_, layout_, canvas, area, Surface::Screen, session_.plotStyle());
            // Only the screen's drawing speaks for the step panes and places the pointer.
            if (steps) {
                host().setPaneText(kPaneXStep, steps->x);
                host().setPaneText(kPaneYStep, steps->y);
            }
            ShownLayout& shown = session_.interaction().shownLayout;
            shown.plotRect = layout_.plotRect;
            shown.topMargin = layout_.topMargin;
        }
        plotRepaintPending_ = false;
        ++plotRenders_;
        emit plotDrawn();
        // The fresh plot lacks a running cross-hair or band: draw it again so that its
        // erasing finds it.
        shown_->show_ = false;
        redrawPointerOverlay(session_.interaction().pointer, *shown_);
        shown_->show_ = true;
    }
    // The client area is copied; the window clips it to the region being painted.
    QPainter windowPainter(this);
    if (bufferRatio_ == 1) {
        windowPainter.drawImage(client.topLeft(), backBuffer_, client);
    } else {
        windowPainter.drawImage(
            QRectF(client), backBuffer_,
            QRectF(client.x() * bufferRatio_, client.y() * bufferRatio_,
                   client.width() * bufferRatio_, client.height() * bufferRatio_));
    }
}

void CChildView::keyPressEvent(QKeyEvent* event) {
    if (isContextMenuKey(*event)) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
        contextMenuEvent(&request);
        return;
    }
    if (!input_.keyPressed(toKeyEvent(*event))) QWidget::keyPressEvent(event);
}

void CChildView::wheelEvent(QWheelEvent* event) {
    input_.wheel(toWheelEvent(*event));
}

void CChildView::mousePressEvent(QMouseEvent* event) {
    input_.mousePressed(toMouseEvent(*event));
}

void CChildView::mouseMoveEvent(QMouseEvent* event) {
    input_.mouseMoved(toMouseEvent(*event));
}

void CChildView::leaveEvent(QEvent* event) {
    input_.mouseLeft();
    QWidget::leaveEvent(event);
}

void CChildView::mouseReleaseEvent(QMouseEvent* event) {
    input_.mouseReleased(toMouseEvent(*event));
}

void CChildView::mouseDoubleClickEvent(QMouseEvent* event) {
    input_.doubleClicked(toMouseEvent(*event));
}

void CChildView::contextMenuEvent(QContextMenuEvent* event) {
    if (!input_.contextMenu(toContextMenuEvent(*event, *this))) event->ignore();
}
