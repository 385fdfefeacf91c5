#include "ui/qt/child_view.h"

#include <QFileDialog>
#include <QPaintEvent>
#include <QPainter>

#include "app/command_line.h"
#include "app/load.h"
#include "model/plot_state.h"
#include "platform/qt/qt_canvas.h"
#include "render/render_plot.h"

CChildView::CChildView(PlotState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Every paint covers every pixel from the back buffer: no erase beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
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

void CChildView::onFileOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open File"), QString::fromStdString(state_.commandFileName));
    if (path.isEmpty()) return;  // cancelled: nothing changes
    loadCommandFile(state_,
                    LoadRequest{path.toStdString(), 1, 0, commandLineOptions().titleOption});
}

void CChildView::onReload() {
    if (state_.commandFileName.empty()) return;
    // The result is not used: `exit` and `usage` do not end the program on a reload.
    loadCommandFile(state_,
                    LoadRequest{state_.commandFileName, 0, 0, commandLineOptions().titleOption});
}

void CChildView::onFilePrint() {
    printPlot(state_, false, window()->windowTitle().toStdString());
}
