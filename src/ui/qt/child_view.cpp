#include "ui/qt/child_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/session.h"
#include "model/plot_state.h"
#include "platform/qt/qt_canvas.h"
#include "render/render_plot.h"
#include "ui/qt/input_translation.h"
#include "ui/view_input.h"

namespace {

// Label fonts on the screen are bounded by this many pixels (a printed page allows more).
constexpr int kScreenMaxFontHeight = 19;

}  // namespace

CChildView::CChildView(PlotSession& session, ViewInput& input, QWidget* parent)
    : QWidget(parent), state_(session.state()), input_(input) {
    // Every paint covers every pixel from the back buffer: no erase beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves with no button held feed the readouts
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

void CChildView::paintEvent(QPaintEvent*) {
    const QRect client = rect();
    if (frozen_) {
        // The last picture as it was, and the window colour where it does not reach.
        QPainter windowPainter(this);
        windowPainter.fillRect(client, palette().window());
        if (bufferWidth_ > 0) windowPainter.drawImage(QPoint(0, 0), backBuffer_);
        return;
    }
    state_.maxFontHeight = kScreenMaxFontHeight;
    if (!ensureBackBuffer(client)) return;
    {
        QPainter bufferPainter(&backBuffer_);
        QtCanvas canvas(bufferPainter);
        const Rect area{client.left(), client.top(), client.left() + client.width(),
                        client.top() + client.height()};
        renderPlot(state_, canvas, area);
    }
    // The whole client area is copied, whatever part of it was invalid.
    QPainter windowPainter(this);
    windowPainter.drawImage(client.topLeft(), backBuffer_, client);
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

void CChildView::mouseReleaseEvent(QMouseEvent* event) {
    input_.mouseReleased(toMouseEvent(*event));
}

void CChildView::mouseDoubleClickEvent(QMouseEvent* event) {
    input_.doubleClicked(toMouseEvent(*event));
}

void CChildView::contextMenuEvent(QContextMenuEvent* event) {
    if (!input_.contextMenu(toContextMenuEvent(*event, *this))) event->ignore();
}
