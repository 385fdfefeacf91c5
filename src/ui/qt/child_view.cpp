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
    if (!ensureBackBuffer(client)) return;
    {
        QPainter bufferPainter(&backBuffer_);
        QtCanvas canvas(bufferPainter);
        const Rect area{client.left(), client.top(), client.left() + client.width(),
                        client.top() + client.height()};
        renderPlot(state_, layout_, canvas, area, Surface::Screen);
    }
    // The whole client area is copied, whatever part of it was invalid.
    QPainter windowPainter(this);
    windowPainter.drawImage(client.topLeft(), backBuffer_, client);
}

void CChildView::keyPressEvent(QKeyEvent* event) {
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
    if (!input_.contextMenu(Point{event->pos().x(), event->pos().y()})) event->ignore();
}
